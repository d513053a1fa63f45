/*
 * Makes the preferences store's SQLite file unreadable, unwritable, locked or out of space, and
 * checks that the old save survives, that values stay usable in memory and that saving resumes by
 * itself. The usual path is to write a known save, apply the obstacle, open a store and change
 * values, lift the obstacle, wait until the store reports health, and reopen it to see what
 * reached the disk. Captured log lines are counted along the way, since a failure should be
 * reported once per change of state and not once per attempt. The final test instead ties flushes
 * to engine frames.
 */
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Collects every log line written while it lives (the store's writer thread logs too).
class LogLines {
 public:
  size_t Count() const {
    std::lock_guard lock(mutex_);
    return lines_.size();
  }
  size_t CountContaining(const std::string& text) const {
    std::lock_guard lock(mutex_);
    size_t count = 0;
    // The comparison adds 0 or 1, so a line counts once however often the text occurs in it.
    for (const std::string& line : lines_) count += line.find(text) != std::string::npos;
    return count;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  // Must stay the last member: it is then constructed after the mutex and the lines its callback
  // uses, and destroyed before them.
  Log::Capture capture_{[this](std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
  }};
};

// Gives an empty string when the file cannot be opened, so callers must make it readable first.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Looks for a save that was set aside under a new name. The folder must exist and be readable, or
// the iterator throws.
bool HasBrokenFile(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("prefs.sqlite.broken-")) return true;
  }
  return false;
}

// The writer retries on its own schedule; this waits (generously) until it has succeeded.
bool BecomesHealthy(const Prefs& prefs) {
  // 6000 waits of 10 ms allow about a minute. Health is read once more after the loop, so a
  // recovery during the last wait still counts.
  for (int i = 0; i < 6000 && prefs.health() != SaveHealth::Saving; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return prefs.health() == SaveHealth::Saving;
}

// Permission bits bind this thread, and the threads it starts, even when the tests run as root:
// without this a read-only file would still be writable to them.
class PermissionsApply {
 public:
  // Create this before the store, because a thread inherits the capabilities its creator has at
  // that moment and the writer thread must start with the reduced set.
  PermissionsApply() {
    ::syscall(SYS_capget, &header_, saved_);
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    // Version 3 splits the capabilities over two 32-bit words: the quotient picks the word and the
    // remainder the bit. Numbers 1 and 2 both fall in word 0 and clear mask 6. Only the effective
    // set shrinks; the permitted set stays, which lets the destructor put the saved state back.
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
      reduced[cap / 32].effective &= ~(1u << (cap % 32));
    }
    ::syscall(SYS_capset, &header_, reduced);
  }
  ~PermissionsApply() { ::syscall(SYS_capset, &header_, saved_); }
  PermissionsApply(const PermissionsApply&) = delete;
  PermissionsApply& operator=(const PermissionsApply&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
};

// Another process's connection to the store, holding its write lock while it lives.
class WriteLock {
 public:
  explicit WriteLock(const fs::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first write.
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~WriteLock() { Release(); }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

  // May be called early by a test and again by the destructor; the null handle makes the second
  // call do nothing.
  void Release() {
    if (!db_) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

class PrefsFailureTest : public ::testing::Test {
 protected:
  // No flush is requested: the store's destructor writes the values, so the save is on disk when
  // this returns.
  void SaveProgress() {
    Prefs prefs(folder);
    prefs.SetInt("Coins", 1500);
    prefs.SetString("Car", "red");
  }
  // A key the store lacks reads as 0, so a level of 0 means that no level was ever saved.
  void ExpectProgressAnd(int32_t level) {
    Prefs reopened(folder);
    EXPECT_EQ(reopened.GetInt("Coins"), 1500);
    EXPECT_EQ(reopened.GetString("Car"), "red");
    EXPECT_EQ(reopened.GetInt("LevelNum"), level);
  }

  TempDir dir;
  // Tests that loop over several cases point folder and file at each case's own directory before
  // they call the helpers above.
  fs::path folder = dir.path();
  fs::path file = folder / "prefs.sqlite";
};

// A save the game may not touch for a while: taken away, then given back.
struct Restriction {
  const char* name;
  std::function<void(const fs::path& file)> apply;
  std::function<void(const fs::path& file)> lift;
  // Whether a store opened under the restriction still sees the old values; the expected values,
  // flush counts and log counts follow from it.
  bool valuesReadable;
};

std::vector<Restriction> Restrictions() {
  // The returned functions outlive this call, so they capture this helper and the permission sets
  // by value.
  auto mode = [](const fs::path& target, fs::perms perms) {
    fs::permissions(target, perms, fs::perm_options::replace);
  };
  const fs::perms usual = fs::perms::owner_read | fs::perms::owner_write;
  const fs::perms folderUsual = fs::perms::owner_all;
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  // A folder needs its execute bit to be entered; without it the file inside would be out of reach
  // and not merely protected.
  const fs::perms folderReadOnly = readOnly | fs::perms::owner_exec;
  return {
      {"a read-only file", [=](const fs::path& f) { mode(f, readOnly); },
       [=](const fs::path& f) { mode(f, usual); }, true},
      // The file is writable but its shared-memory companion cannot be made.
      {"a read-only folder", [=](const fs::path& f) { mode(f.parent_path(), folderReadOnly); },
       [=](const fs::path& f) { mode(f.parent_path(), folderUsual); }, true},
      {"an unreadable file", [=](const fs::path& f) { mode(f, fs::perms::none); },
       [=](const fs::path& f) { mode(f, usual); }, false},
  };
}

TEST_F(PrefsFailureTest, ASaveThatCannotBeTouchedIsKeptAndSavingResumesWhenItCanBe) {
  for (const Restriction& restriction : Restrictions()) {
    SCOPED_TRACE(restriction.name);
    TempDir caseDir;
    // A subfolder, so that restricting the file's parent does not touch the temporary directory
    // itself.
    folder = caseDir.path() / "player";
    file = folder / "prefs.sqlite";
    SaveProgress();
    const std::string original = ReadBytes(file);
    LogLines log;
    {
      PermissionsApply permissions;
      restriction.apply(file);
      Prefs prefs(folder);
      EXPECT_EQ(prefs.health(), SaveHealth::Failing);
      EXPECT_EQ(prefs.GetInt("Coins"), restriction.valuesReadable ? 1500 : 0);
      EXPECT_EQ(prefs.WasRead(), restriction.valuesReadable);
      prefs.SetInt("LevelNum", 4);
      prefs.Flush();
      prefs.WaitForWriter();
      // Served from memory, although the flush just before it could not reach the disk.
      EXPECT_EQ(prefs.GetInt("LevelNum"), 4);
      EXPECT_EQ(prefs.health(), SaveHealth::Failing);
      // Lifted before the bytes are compared, since an unreadable file would yield none.
      restriction.lift(file);
      EXPECT_EQ(ReadBytes(file), original) << "the save was changed";
      EXPECT_FALSE(HasBrokenFile(folder));
      EXPECT_TRUE(BecomesHealthy(prefs));
      // A save not read yet holds its writes back until it is.
      EXPECT_EQ(prefs.CompletedFlushes(), restriction.valuesReadable ? 1u : 0u);
    }
    // Counted after the store has closed, so lines from closing are included: one for the failure
    // and one for the recovery, plus one more when the values could only be read late.
    EXPECT_EQ(log.CountContaining("cannot save to"), 1u);
    EXPECT_EQ(log.CountContaining("works again"), 1u);
    EXPECT_EQ(log.CountContaining("at last"), restriction.valuesReadable ? 0u : 1u);
    EXPECT_EQ(log.Count(), restriction.valuesReadable ? 2u : 3u);
    ExpectProgressAnd(4);
  }
}

// Restrictions under which nothing of the save can be read at the start.
std::vector<Restriction> UnreadableSaves() {
  auto mode = [](const fs::path& target, fs::perms perms) {
    fs::permissions(target, perms, fs::perm_options::replace);
  };
  return {
      {"an unreadable file", [=](const fs::path& f) { mode(f, fs::perms::none); },
       [=](const fs::path& f) { mode(f, fs::perms::owner_read | fs::perms::owner_write); }, false},
      {"an unreadable folder", [=](const fs::path& f) { mode(f.parent_path(), fs::perms::none); },
       [=](const fs::path& f) { mode(f.parent_path(), fs::perms::owner_all); }, false},
  };
}

// What the game writes on a save it could not read (first-start values, defaults) rests on
// nothing: once the file can be read, its values win and only keys it lacks are added.
TEST_F(PrefsFailureTest, WhatWasWrittenBeforeTheSaveCouldBeReadNeverBeatsIt) {
  for (const Restriction& restriction : UnreadableSaves()) {
    SCOPED_TRACE(restriction.name);
    TempDir caseDir;
    folder = caseDir.path() / "player";
    file = folder / "prefs.sqlite";
    SaveProgress();
    {
      PermissionsApply permissions;
      restriction.apply(file);
      Prefs prefs(folder);
      EXPECT_FALSE(prefs.WasRead());
      // Coins and Car exist in the save, LevelNum does not. After the late read the first two
      // return to 1500 and "red", while level 2 is kept as an addition.
      prefs.SetInt("Coins", 0);
      prefs.SetString("Car", "blue");
      prefs.SetInt("LevelNum", 2);
      prefs.Flush();
      prefs.WaitForWriter();
      EXPECT_EQ(prefs.GetString("Car"), "blue");
      restriction.lift(file);
      EXPECT_TRUE(BecomesHealthy(prefs));
      prefs.WaitForWriter();
      EXPECT_TRUE(prefs.WasRead());
      EXPECT_EQ(prefs.GetInt("Coins"), 1500);
      EXPECT_EQ(prefs.GetString("Car"), "red");
      EXPECT_EQ(prefs.GetInt("LevelNum"), 2);
    }
    ExpectProgressAnd(2);
  }
}

// Things at the save's path that are not files: refused before they are opened (a FIFO would
// block the start for ever), and kept as they are.
TEST_F(PrefsFailureTest, WhatIsNoRegularFileAtTheSavesPathIsRefusedWithoutWaiting) {
  const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> oddities = {
      {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
      {"a device", [](const fs::path& f) { fs::create_symlink("/dev/null", f); }},
      {"a FIFO as its journal",
       [](const fs::path& f) {
         { Prefs create(f.parent_path()); }
         // The store is created first so that only its companion is odd. Any real companion must
         // go, because mkfifo fails on a name that exists.
         fs::remove(f.string() + "-wal");
         ASSERT_EQ(::mkfifo((f.string() + "-wal").c_str(), 0600), 0);
       }},
      {"a FIFO as its rollback journal",
       [](const fs::path& f) {
         { Prefs create(f.parent_path()); }
         ASSERT_EQ(::mkfifo((f.string() + "-journal").c_str(), 0600), 0);
       }},
  };
  for (const auto& [name, make] : oddities) {
    SCOPED_TRACE(name);
    TempDir caseDir;
    file = caseDir.path() / "prefs.sqlite";
    make(file);
    // Does not follow links: the device case is a symlink, and the check at the end must see that
    // the link itself is still there.
    const fs::file_type made = fs::symlink_status(file).type();
    LogLines log;
    {
      Prefs prefs(caseDir.path());
      EXPECT_EQ(prefs.health(), SaveHealth::Failing);
      EXPECT_FALSE(prefs.WasRead());
      prefs.SetInt("Coins", 3);
      EXPECT_EQ(prefs.GetInt("Coins"), 3);
    }
    EXPECT_EQ(log.CountContaining("is not a regular file"), 1u);
    // The store has closed with Coins unsaved by now, so a total of 1 also shows that closing
    // added no line.
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_EQ(fs::symlink_status(file).type(), made);
  }
}

// A small file system of its own that the test can fill; only root can mount one.
class SmallDisk {
 public:
  explicit SmallDisk(const fs::path& mountPoint) : mountPoint_(mountPoint) {
    fs::create_directories(mountPoint_);
    // A failed mount is only remembered, so that the test can skip itself.
    mounted_ = ::mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, "size=256k") == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount(mountPoint_.c_str());
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  void Fill() {
    std::ofstream filler(Filler(), std::ios::binary);
    const std::string block(4096, 'f');
    // Flushing every block brings a full disk to light in the stream's state at once. With 256 KiB
    // in all, at most 64 blocks of 4096 bytes fit.
    while (filler.write(block.data(), block.size()) && filler.flush()) {
    }
  }
  void Free() { fs::remove(Filler()); }

 private:
  fs::path Filler() const { return mountPoint_ / "filler"; }

  fs::path mountPoint_;
  bool mounted_ = false;
};

TEST_F(PrefsFailureTest, AFullDiskKeepsTheSaveAndSavingResumesWhenSpaceReturns) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
  folder = dir.path() / "disk";
  file = folder / "prefs.sqlite";
  // Declared in the test body, so it is unmounted before the fixture removes the directory around
  // it; every store on it must be closed by then.
  SmallDisk disk(folder);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small disk here";
  SaveProgress();
  LogLines log;
  {
    Prefs prefs(folder);
    // Filled only once the store is open, so that the commit runs out of space and not the
    // opening.
    disk.Fill();
    prefs.SetInt("LevelNum", 9);
    prefs.SetString("Notes", std::string(64 * 1024, 'n'));  // needs pages the disk no longer has
    prefs.Flush();
    prefs.WaitForWriter();
    EXPECT_EQ(prefs.health(), SaveHealth::Failing);
    {
      Prefs meanwhile(folder);  // a second look while the disk is full: nothing is set aside
      EXPECT_EQ(meanwhile.GetInt("Coins"), 1500);
    }
    EXPECT_FALSE(HasBrokenFile(folder));
    disk.Free();
    EXPECT_TRUE(BecomesHealthy(prefs));
  }
  EXPECT_EQ(log.CountContaining("cannot save to"), 1u);
  EXPECT_EQ(log.CountContaining("works again"), 1u);
  ExpectProgressAnd(9);
}

TEST_F(PrefsFailureTest, AStreamOfFailingFlushesLogsOncePerChangeOfState) {
  SaveProgress();
  LogLines log;
  {
    // Locked before the store opens, so none of the 300 flushes can commit.
    WriteLock other(file);
    Prefs prefs(folder);
    for (int32_t level = 1; level <= 300; ++level) {
      prefs.SetInt("LevelNum", level);
      prefs.Flush();
      prefs.WaitForWriter();
    }
    EXPECT_EQ(prefs.health(), SaveHealth::Failing);
    EXPECT_EQ(prefs.CompletedFlushes(), 0u);
    EXPECT_EQ(log.Count(), 1u);
    other.Release();
    EXPECT_TRUE(BecomesHealthy(prefs));  // without another flush
    // The failed flushes do not queue up: one commit carries the merged changes, and its level is
    // the last one, 300.
    EXPECT_EQ(prefs.CompletedFlushes(), 1u);
    EXPECT_EQ(log.Count(), 2u);
  }
  ExpectProgressAnd(300);
}

TEST_F(PrefsFailureTest, ClosingWaitsForALockReleasedSoon) {
  SaveProgress();
  LogLines log;
  WriteLock other(file);
  // Lives outside the block because the store's destructor, at the block's end, has to run while
  // this thread still sleeps.
  std::thread releaser;
  {
    Prefs prefs(folder);
    prefs.SetInt("LevelNum", 6);  // only the destructor flushes this
    releaser = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::seconds(2));
      other.Release();
    });
  }
  // Joined before the lock goes out of scope, as the thread uses it, and because destroying a
  // joinable thread ends the program.
  releaser.join();
  EXPECT_EQ(log.CountContaining("gave up"), 0u);
  EXPECT_EQ(log.CountContaining("works again"), 1u);
  ExpectProgressAnd(6);
}

TEST_F(PrefsFailureTest, ClosingGivesUpOnALockHeldTooLongAndSaysWhatWasLost) {
  SaveProgress();
  LogLines log;
  {
    // Declared before the store and so destroyed after it: the lock is held for the whole of the
    // store's closing.
    WriteLock other(file);
    Prefs prefs(folder);
    prefs.SetInt("LevelNum", 6);
    prefs.SetInt("Coins", 1700);
  }
  EXPECT_EQ(log.CountContaining("cannot save to"), 1u);
  EXPECT_EQ(log.CountContaining("gave up"), 1u);
  EXPECT_EQ(log.CountContaining("2 changes were lost"), 1u);
  // Both changes are gone: Coins is back at 1500 instead of 1700, and the level was never stored.
  ExpectProgressAnd(0);
}

TEST_F(PrefsFailureTest, WritesOfOneFrameLandInOneCommitAtTheEndOfTheFrame) {
  Prefs prefs(folder);
  // The engine is never handed the store, so this is how its tick reaches the store to end the
  // frame.
  Prefs::SetCurrent(&prefs);
  TempDir assets;
  Engine engine{assets.path()};
  for (int32_t purchase = 1; purchase <= 3; ++purchase) {
    prefs.SetInt("CarFuel", 50 * purchase);
    prefs.FlushAtEndOfFrame();
    prefs.FlushAtEndOfFrame();  // asking twice is still one flush
    prefs.SetInt("Coins", 1000 - 150 * purchase);
    prefs.WaitForWriter();
    // Waiting first gives a premature commit the chance to show. For purchase 2 the count must
    // still be 1 here, and 2 after the tick.
    EXPECT_EQ(prefs.CompletedFlushes(), static_cast<uint64_t>(purchase - 1));
    engine.Tick(1.0 / 60.0);
    prefs.WaitForWriter();
    EXPECT_EQ(prefs.CompletedFlushes(), static_cast<uint64_t>(purchase));
  }
  engine.Tick(1.0 / 60.0);  // a frame without a request writes nothing
  prefs.WaitForWriter();
  EXPECT_EQ(prefs.CompletedFlushes(), 3u);
  // Cleared while the store still exists, so that no pointer to this local outlives the test.
  Prefs::SetCurrent(nullptr);
}

}  // namespace
