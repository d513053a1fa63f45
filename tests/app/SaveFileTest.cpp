#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

// The save as the real game finds it at its start: files it may not read, odd files, tables of
// other versions.
namespace {

using Clock = std::chrono::steady_clock;

std::string ReadAll(const fs::path& file) {
  std::ostringstream text;
  text << std::ifstream(file, std::ios::binary).rdbuf();
  return text.str();
}

void RunSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
  sqlite3_free(error);
  sqlite3_close(db);
}

// Every row as "key|type|value" lines, in key order.
std::string Rows(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string rows;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_exec(
        db, "SELECT key, type, value FROM prefs ORDER BY key",
        [](void* out, int, char** values, char**) {
          auto& text = *static_cast<std::string*>(out);
          text.append(values[0]).append("|").append(values[1]).append("|");
          text.append(values[2] ? values[2] : "NULL").append("\n");
          return 0;
        },
        &rows, nullptr);
  }
  sqlite3_close(db);
  return rows;
}

std::string Value(const fs::path& file, const std::string& key) {
  const std::string rows = "\n" + Rows(file);
  const size_t start = rows.find("\n" + key + "|");
  if (start == std::string::npos) return "";
  const size_t value = rows.find('|', start + key.size() + 2) + 1;
  return rows.substr(value, rows.find('\n', value) - value);
}

bool HasBrokenFile(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("prefs.sqlite.broken-")) return true;
  }
  return false;
}

// The game running headless in the garage until it is told to quit. Permission bits bind it
// even when the tests run as root.
class RunningGame {
 public:
  RunningGame(const fs::path& dataDir, const TempDir& scratch) : log_(scratch.path() / "game.log") {
    const std::string dir = dataDir.string();  // nothing may allocate in the child
    pid_ = ::fork();
    if (pid_ != 0) return;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) ::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
    const int out = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::execl(PARKING_EXECUTABLE, PARKING_EXECUTABLE, "--headless", "--scene", "Garage", "--data-dir",
            dir.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ~RunningGame() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  RunningGame(const RunningGame&) = delete;
  RunningGame& operator=(const RunningGame&) = delete;

  // Whether a log line containing `text` appears within a generous time.
  bool Logs(const std::string& text) const {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
    while (ReadAll(log_).find(text) == std::string::npos) {
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  // Whether it reaches its frames, where a quit request is honoured with a save (before, the
  // signal would end it at once): it then catches SIGTERM.
  bool Plays() const {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
    while (!CatchesQuitRequests()) {
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  // Asks it to quit as the system would; its exit status, or -1 when it would not quit.
  int Quit() {
    ::kill(pid_, SIGTERM);
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string log() const { return ReadAll(log_); }

 private:
  bool CatchesQuitRequests() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with("SigCgt:")) {
        return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
      }
    }
    return false;
  }

  fs::path log_;
  pid_t pid_ = -1;
  bool exited_ = false;
};

class SaveFileTest : public ::testing::Test {
 protected:
  // A save well into the game: the first start's values, then progress and a setting of the
  // player's own.
  void MakeSave(const fs::path& folder) {
    const ProcessResult first = RunProcess(
        PARKING_EXECUTABLE,
        {"--headless", "--scene", "Garage", "--frames", "30", "--data-dir", folder.string()},
        scratch);
    ASSERT_EQ(first.status, 0) << first.err;
    RunSql(folder / "prefs.sqlite",
           "UPDATE prefs SET value = 20 WHERE key = 'LevelNum';"
           "INSERT OR REPLACE INTO prefs VALUES('Coins', 'int', 54321);"
           "UPDATE prefs SET value = 30 WHERE key = 'LevelXP';"
           "UPDATE prefs SET value = 70 WHERE key = 'LevelXPtoUp';"
           "UPDATE prefs SET value = 1 WHERE key = 'QualitySettings';");
  }

  // The save after one ordinary run of the garage that reads it.
  std::string RowsAfterAnOrdinaryRun(const fs::path& save) {
    const fs::path folder = scratch.path() / "ordinary";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(save, folder / "prefs.sqlite");
    const ProcessResult run = RunProcess(
        PARKING_EXECUTABLE,
        {"--headless", "--scene", "Garage", "--frames", "30", "--data-dir", folder.string()},
        scratch);
    EXPECT_EQ(run.status, 0) << run.err;
    return Rows(folder / "prefs.sqlite");
  }

  TempDir scratch;
};

struct Outage {
  const char* name;
  std::function<fs::path(const fs::path& file)> target;  // what is made unreadable
};

TEST_F(SaveFileTest, ASaveUnreadableAtTheStartIsReadWhenItCanBeAndKeepsEveryValue) {
  for (const Outage& outage :
       {Outage{"the file", [](const fs::path& f) { return f; }},
        Outage{"its folder", [](const fs::path& f) { return f.parent_path(); }}}) {
    SCOPED_TRACE(outage.name);
    const fs::path folder = scratch.path() / "player";
    fs::remove_all(folder);
    MakeSave(folder);
    const fs::path file = folder / "prefs.sqlite";
    const std::string expected = RowsAfterAnOrdinaryRun(file);
    ASSERT_NE(expected.find("LevelNum|int|20\n"), std::string::npos) << expected;

    const fs::path target = outage.target(file);
    const fs::perms usual = fs::status(target).permissions();
    fs::permissions(target, fs::perms::none, fs::perm_options::replace);
    RunningGame game(folder, scratch);
    EXPECT_TRUE(game.Logs("cannot save to"));
    fs::permissions(target, usual, fs::perm_options::replace);
    EXPECT_TRUE(game.Logs("works again"));
    EXPECT_TRUE(game.Plays());
    EXPECT_EQ(game.Quit(), 0) << game.log();

    EXPECT_EQ(Value(file, "LevelNum"), "20");
    EXPECT_EQ(Value(file, "Coins"), "54321");
    EXPECT_EQ(Rows(file), expected);
    EXPECT_FALSE(HasBrokenFile(folder));
  }
}

TEST_F(SaveFileTest, ASaveOfANewerVersionIsPlayedAndKeptWithWhatItAdded) {
  const fs::path folder = scratch.path() / "player";
  MakeSave(folder);
  const fs::path file = folder / "prefs.sqlite";
  RunSql(file,
         "ALTER TABLE prefs ADD COLUMN updated INTEGER DEFAULT 0;"
         "PRAGMA ignore_check_constraints = ON;"
         "INSERT INTO prefs(key, type, value) VALUES('Future', 'bool', 1);"
         "PRAGMA user_version = 7;");
  const ProcessResult run = RunProcess(
      PARKING_EXECUTABLE,
      {"--headless", "--scene", "Garage", "--frames", "30", "--data-dir", folder.string()},
      scratch);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(HasBrokenFile(folder));
  EXPECT_EQ(Value(file, "LevelNum"), "20");
  EXPECT_EQ(Value(file, "Coins"), "54321");
  EXPECT_EQ(Value(file, "Future"), "1");
  EXPECT_EQ(run.err.find("cannot save"), std::string::npos) << run.err;
}

}  // namespace
