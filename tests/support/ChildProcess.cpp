/*
 * Runs a program to its end and collects its exit status and output. Arguments and environment are
 * laid out as null-terminated pointer arrays, the child is spawned with both output streams sent
 * to files, and these are read back once it has ended. Unlike a pipe, a file needs no reader while
 * the parent waits, so long output cannot stall the child.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ostringstream text;
  text << std::ifstream(file, std::ios::binary).rdbuf();
  return text.str();
}

// This process's environment with `changes` applied.
std::vector<std::string> Environment(const std::vector<std::string>& changes) {
  std::vector<std::string> entries;
  for (char** e = environ; *e; ++e) entries.emplace_back(*e);
  for (const std::string& change : changes) {
    // Keeps the '=' in the prefix, so a change to "PATH=x" removes the old "PATH=" entry but
    // leaves "PATHS=y" alone.
    const std::string name = change.substr(0, change.find('=') + 1);
    std::erase_if(entries, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
    entries.push_back(change);
  }
  return entries;
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const TempDir& scratch, const std::vector<std::string>& environment) {
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into the strings held by words, which must stay unchanged until the spawn.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables = Environment(environment);
  std::vector<char*> envp;
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  const auto outFile = scratch.path() / "stdout.txt";
  const auto errFile = scratch.path() / "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  ProcessResult result;
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal skips this and keeps the default of -1.
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out = ReadAll(outFile);
  result.err = ReadAll(errFile);
  return result;
}
