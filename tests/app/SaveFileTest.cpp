#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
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

using Rows = std::map<std::string, std::string>;

// Every row's type and value ("int 20"), by key.
Rows RowsOf(const fs::path& file) {
  sqlite3* db = nullptr;
  Rows rows;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_exec(
        db, "SELECT key, type || ' ' || value FROM prefs",
        [](void* out, int, char** values, char**) {
          (*static_cast<Rows*>(out))[values[0]] = values[1] ? values[1] : "NULL";
          return 0;
        },
        &rows, nullptr);
  }
  sqlite3_close(db);
  return rows;
}

std::string Value(const fs::path& file, const std::string& key) {
  return RowsOf(file)[key];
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
    std::ofstream(log_, std::ios::trunc);      // emptied here, so that no earlier run's lines count
    pid_ = ::fork();
    if (pid_ != 0) return;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) ::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
    const int out = ::open(log_.c_str(), O_WRONLY | O_APPEND);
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
           "UPDATE prefs SET value = 1 WHERE key = 'QualitySettings';"
           "UPDATE prefs SET value = 5 WHERE key = 'countads';");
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
    Rows saved = RowsOf(file);

    const fs::path target = outage.target(file);
    const fs::perms usual = fs::status(target).permissions();
    fs::permissions(target, fs::perms::none, fs::perm_options::replace);
    RunningGame game(folder, scratch);
    EXPECT_TRUE(game.Logs("cannot save to"));
    fs::permissions(target, usual, fs::perm_options::replace);
    EXPECT_TRUE(game.Logs("works again"));
    EXPECT_TRUE(game.Plays());
    EXPECT_TRUE(game.Logs("goes on with its values")) << game.log();
    EXPECT_EQ(game.Quit(), 0) << game.log();

    // The garage starts again on the save once it is read, and its visit counts the adverts
    // afresh, as every visit does.
    saved["countads"] = "int 0";
    Rows now = RowsOf(file);
    EXPECT_EQ(now["LevelNum"], "int 20");
    EXPECT_EQ(now["Coins"], "int 54321");
    // Every row of the save as it was: the game only adds keys it lacks (such as the promotion
    // text the garage caches a while after its start).
    for (const auto& [key, row] : saved) EXPECT_EQ(now[key], row) << key;
    EXPECT_FALSE(HasBrokenFile(folder));
  }
}

// A new player's folder that cannot be read at first may hold a save: first start waits for it.
TEST_F(SaveFileTest, ANewSaveStartsOnceItsFolderCanBeRead) {
  const fs::path folder = scratch.path() / "player";
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::none, fs::perm_options::replace);
  RunningGame game(folder, scratch);
  EXPECT_TRUE(game.Logs("cannot save to"));
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
  EXPECT_TRUE(game.Plays());
  EXPECT_TRUE(game.Logs("goes on with its values"));
  EXPECT_EQ(game.Quit(), 0) << game.log();
  EXPECT_EQ(Value(folder / "prefs.sqlite", "FirstRun"), "int 3");
  EXPECT_EQ(Value(folder / "prefs.sqlite", "LevelNum"), "int 1");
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
  EXPECT_EQ(Value(file, "LevelNum"), "int 20");
  EXPECT_EQ(Value(file, "Coins"), "int 54321");
  EXPECT_EQ(Value(file, "Future"), "bool 1");
  EXPECT_EQ(run.err.find("cannot save"), std::string::npos) << run.err;
}

// Opening a FIFO waits for a writer: the game must start, play and quit without one.
TEST_F(SaveFileTest, AFifoAtTheSavesPathNeverHoldsUpTheGame) {
  const fs::path folder = scratch.path() / "player";
  fs::create_directories(folder);
  ASSERT_EQ(::mkfifo((folder / "prefs.sqlite").c_str(), 0600), 0);
  RunningGame game(folder, scratch);
  EXPECT_TRUE(game.Plays());
  EXPECT_EQ(game.Quit(), 0);
  const std::string log = game.log();
  EXPECT_NE(log.find("prefs.sqlite is not a regular file"), std::string::npos) << log;
  EXPECT_EQ(log.find("Prefs:", log.find("Prefs:") + 1), std::string::npos) << log;
  EXPECT_EQ(fs::symlink_status(folder / "prefs.sqlite").type(), fs::file_type::fifo);
}

}  // namespace
