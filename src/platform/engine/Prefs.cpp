#include "platform/engine/Prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>

#include "platform/engine/Log.h"

namespace fs = std::filesystem;

namespace {

using Value = Prefs::Value;
using ValueMap = std::map<std::string, Value, std::less<>>;

constexpr const char* kFileName = "prefs.sqlite";
constexpr const char* kTableBody =
    "prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN "
    "('int','float','string')), value NOT NULL)";
// The file format this version writes (PRAGMA user_version). A newer version's file is read and
// written for the columns this one knows and keeps its number.
constexpr int kFormatVersion = 1;
// Another process holding the file (a second copy of the game) gets this long to let go.
constexpr int kBusyTimeoutMs = 1000;
// While saving fails the writer retries on its own, from this pause doubling up to the longest.
using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kFirstRetry{250};
constexpr std::chrono::milliseconds kLongestRetry{8000};
// How long closing the store waits for another process to let go of the file.
constexpr std::chrono::seconds kExitWait{5};

Prefs* currentPrefs = nullptr;

// The changes of one flush: they reach the disk together or not at all.
struct Batch {
  bool deleteAll = false;  // empty the store before the writes
  ValueMap writes;
  std::string copyBeforeDelete;  // file name for a copy of the store taken before emptying it

  bool Empty() const { return !deleteAll && writes.empty(); }
};

// `newer` on top of `older`, as if both had been one flush.
Batch Combined(Batch older, Batch newer) {
  if (newer.deleteAll) {
    if (newer.copyBeforeDelete.empty()) newer.copyBeforeDelete = std::move(older.copyBeforeDelete);
    return newer;
  }
  newer.writes.merge(older.writes);  // keeps newer's value where both have the key
  newer.deleteAll = older.deleteAll;
  newer.copyBeforeDelete = std::move(older.copyBeforeDelete);
  return newer;
}

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

// A failed SQLite step: its result code and what the library said.
struct Problem {
  int code;
  std::string text;
};
using Outcome = std::optional<Problem>;  // empty when the step went well

Problem ProblemOf(sqlite3* db, int code) {
  return {code, sqlite3_errmsg(db)};
}

// One prepared statement. Outside data (keys, values) is always bound, never spliced into SQL.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql)
      : db_(db), prepareCode_(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr)) {}
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  sqlite3_stmt* get() const { return stmt_; }
  Outcome PrepareProblem() const {
    if (prepareCode_ == SQLITE_OK) return std::nullopt;
    return ProblemOf(db_, prepareCode_);
  }

  // Steps to the next row; false at the end or on an error (see `Finished`).
  bool NextRow() {
    stepCode_ = sqlite3_step(stmt_);
    return stepCode_ == SQLITE_ROW;
  }
  // After NextRow() returned false: whether the statement ran to its end.
  Outcome Finished() const {
    if (stepCode_ == SQLITE_DONE) return std::nullopt;
    return ProblemOf(db_, stepCode_);
  }
  // Runs to the end, skipping any rows, and readies the statement for the next bindings.
  Outcome Run() {
    if (auto problem = PrepareProblem()) return problem;
    while (NextRow()) {
    }
    Outcome outcome = Finished();
    sqlite3_reset(stmt_);
    return outcome;
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  int prepareCode_;
  int stepCode_ = SQLITE_DONE;
};

Outcome Execute(sqlite3* db, const char* sql) {
  return Statement(db, sql).Run();
}

// The first column of the first row, as text ("" when there is none).
std::pair<std::string, Outcome> FirstText(sqlite3* db, const char* sql) {
  Statement statement(db, sql);
  if (auto problem = statement.PrepareProblem()) return {"", problem};
  if (!statement.NextRow()) return {"", statement.Finished()};
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
  return {text ? text : "", std::nullopt};
}

// What the integrity check says of rows that break a rule of their table (a row of a type only a
// newer version knows): data the file holds as it should, not damage.
bool IsRuleOfARow(std::string_view finding) {
  return finding.starts_with("CHECK constraint failed in ") ||
         finding.starts_with("NULL value in ");
}

Outcome CheckIntegrity(sqlite3* db) {
  Statement check(db, "PRAGMA quick_check");
  if (auto problem = check.PrepareProblem()) return problem;
  while (check.NextRow()) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    const std::string finding = text ? text : "";
    if (finding != "ok" && !IsRuleOfARow(finding)) {
      return Problem{SQLITE_CORRUPT, "integrity check failed: " + finding};
    }
  }
  return check.Finished();
}

// The save is a table with the columns key, type and value, whatever else it has (a newer
// version's columns, comments). One without them is another program's: left alone, not read.
Outcome CheckSchema(sqlite3* db) {
  auto [columns, problem] = FirstText(db, "SELECT count(*) FROM pragma_table_info('prefs')");
  if (problem) return problem;
  auto [ours, oursProblem] = FirstText(db,
                                       "SELECT count(*) FROM pragma_table_info('prefs') "
                                       "WHERE lower(name) IN ('key', 'type', 'value')");
  if (oursProblem) return oursProblem;
  if (columns != "0" && ours != "3") {
    return Problem{SQLITE_ERROR, "its table prefs has no columns key, type and value"};
  }
  return std::nullopt;
}

int FormatVersion(sqlite3* db) {
  return std::atoi(FirstText(db, "PRAGMA user_version").first.c_str());
}

std::optional<Value> DecodeInt(sqlite3_stmt* row, int column) {
  if (sqlite3_column_type(row, column) != SQLITE_INTEGER) return std::nullopt;
  const sqlite3_int64 value = sqlite3_column_int64(row, column);
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

std::optional<Value> DecodeFloat(sqlite3_stmt* row, int column) {
  if (sqlite3_column_type(row, column) != SQLITE_FLOAT) return std::nullopt;
  const double value = sqlite3_column_double(row, column);
  if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
    return std::nullopt;
  }
  return static_cast<float>(value);
}

std::optional<Value> DecodeString(sqlite3_stmt* row, int column) {
  if (sqlite3_column_type(row, column) != SQLITE_TEXT) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, column)));
}

bool IsKnownType(std::string_view type) {
  return type == "int" || type == "float" || type == "string";
}

std::optional<Value> Decode(std::string_view type, sqlite3_stmt* row, int column) {
  if (type == "int") return DecodeInt(row, column);
  if (type == "float") return DecodeFloat(row, column);
  if (type == "string") return DecodeString(row, column);
  return std::nullopt;
}

std::string ColumnText(sqlite3_stmt* row, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
  return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, column)));
}

// Reads every row; a row whose value does not fit its type is left out with a log line.
Outcome LoadRows(sqlite3* db, ValueMap& values) {
  Statement rows(db, "SELECT key, type, value FROM prefs");
  if (auto problem = rows.PrepareProblem()) return problem;
  while (rows.NextRow()) {
    // Keys are text: a key of other bytes is another row than the text of the same bytes.
    if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT) {
      Log::Write("Prefs: ignored a stored key that is not text");
      continue;
    }
    std::string key = ColumnText(rows.get(), 0);
    const std::string type = ColumnText(rows.get(), 1);
    if (auto value = Decode(type, rows.get(), 2)) {
      values.insert_or_assign(std::move(key), std::move(*value));
    } else if (!IsKnownType(type)) {
      Log::Write("Prefs: left stored key \"" + key +
                 "\" as it is: this version does not know its type " + type);
    } else {
      Log::Write("Prefs: ignored stored key \"" + key + "\": its value is not a valid " + type);
    }
  }
  return rows.Finished();
}

// Whatever only reads the file; a file set aside keeps the bytes it had.
Outcome CheckFile(sqlite3* db) {
  if (auto problem = CheckIntegrity(db)) return problem;
  return CheckSchema(db);
}

// Checks come first and only read, so that a file set aside keeps the bytes it had.
Outcome PrepareStore(sqlite3* db, ValueMap* values) {
  if (auto problem = CheckFile(db)) return problem;
  if (auto problem = Execute(db, "PRAGMA journal_mode=WAL")) return problem;
  if (auto problem = Execute(db, "PRAGMA synchronous=FULL")) return problem;
  const std::string create = std::string("CREATE TABLE IF NOT EXISTS ").append(kTableBody);
  if (auto problem = Execute(db, create.c_str())) return problem;
  if (sqlite3_db_readonly(db, "main") == 1)
    return Problem{SQLITE_READONLY, "the file is read-only"};
  if (FormatVersion(db) < kFormatVersion) {
    const std::string stamp = "PRAGMA user_version = " + std::to_string(kFormatVersion);
    if (auto problem = Execute(db, stamp.c_str())) return problem;
  }
  return values ? LoadRows(db, *values) : std::nullopt;
}

struct Opened {
  Db db;            // null when the file could not be used
  Outcome problem;  // empty when `db` is ready
};

Opened Connect(const std::string& name, int flags) {
  sqlite3* raw = nullptr;
  const int code = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  Db db(raw);
  if (code != SQLITE_OK) return {nullptr, ProblemOf(db.get(), code)};
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  return {std::move(db), std::nullopt};
}

fs::path WithSuffix(const fs::path& file, const char* suffix) {
  return file.string() + suffix;
}

// A FIFO, a folder or a device where the store or its journal belongs is no save: refused before
// anything opens it, since opening a FIFO waits for a writer for ever.
Outcome CheckRegular(const fs::path& file) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    const fs::path name = WithSuffix(file, suffix);
    std::error_code error;
    const fs::file_status status = fs::status(name, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
      return Problem{SQLITE_CANTOPEN, name.filename().string() + " is not a regular file"};
    }
  }
  return std::nullopt;
}

// Whether this process may write the file, or make it when it is not there yet. Asked before
// SQLite opens it: SQLite would fall back to reading, and the shared-memory file it then makes
// takes the store's read-only mode and keeps it read-only after the store is writable again.
Outcome CheckWritable(const fs::path& file) {
  if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT) {
    return std::nullopt;
  }
  return Problem{SQLITE_READONLY, std::string("cannot write the file: ") + std::strerror(errno)};
}

// Ready for writing, with its rows in `values` when given.
Opened OpenForWriting(const fs::path& file, ValueMap* values) {
  Opened opened{nullptr, CheckRegular(file)};
  if (!opened.problem) opened.problem = CheckWritable(file);
  if (!opened.problem) opened = Connect(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (!opened.problem) opened.problem = PrepareStore(opened.db.get(), values);
  if (opened.problem) {
    if (values) values->clear();
    opened.db.reset();
  }
  return opened;
}

// A file name as an SQLite URI path.
std::string UriPath(const fs::path& file) {
  std::string uri = "file:";
  for (const char c : file.string()) {
    if (c == '%' || c == '?' || c == '#') {
      constexpr const char* kHex = "0123456789ABCDEF";
      uri += {'%', kHex[(c >> 4) & 0xf], kHex[c & 0xf]};
    } else {
      uri += c;
    }
  }
  return uri;
}

// Reads without making any file beside it: as unchanging when its journal holds nothing, which
// also works in a folder we may not write.
Opened OpenForReading(const fs::path& file) {
  if (auto problem = CheckRegular(file)) return {nullptr, problem};
  std::error_code error;
  const bool journalEmpty = fs::file_size(WithSuffix(file, "-wal"), error) == 0 || error;
  const std::string uri = UriPath(file) + (journalEmpty ? "?immutable=1" : "");
  return Connect(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

// The rows of a file that cannot be written, so that the game plays on with the player's values;
// false when they could not be read.
bool ReadWhatWeCan(const fs::path& file, ValueMap& values) {
  Opened opened = OpenForReading(file);
  if (opened.problem || CheckFile(opened.db.get()) || LoadRows(opened.db.get(), values)) {
    values.clear();
    return false;
  }
  return true;
}

// Known not to be there: an empty save, as good as read.
bool IsAbsent(const fs::path& file) {
  std::error_code error;
  return fs::symlink_status(file, error).type() == fs::file_type::not_found;
}

bool IsLock(const Problem& problem) {
  const int primary = problem.code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool SaysBrokenFile(const Problem& problem) {
  const int primary = problem.code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A second look through a read-only connection: a passing read error must never cost the player
// the save, and neither may a folder or a file we are not allowed to touch.
bool ConfirmedBroken(const fs::path& file) {
  Opened opened = OpenForReading(file);
  if (opened.problem) return false;
  const Outcome problem = CheckFile(opened.db.get());
  return problem && SaysBrokenFile(*problem);
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// `base`, or `base-1`, `base-2`... so that no earlier broken file is ever overwritten.
fs::path UnusedName(const fs::path& base) {
  fs::path name = base;
  for (int n = 1; fs::exists(name); ++n) name = base.string() + "-" + std::to_string(n);
  return name;
}

// Moves the store and its journal files aside, keeping the player's data for inspection.
std::optional<fs::path> SetAside(const fs::path& file) {
  const fs::path target = UnusedName(WithSuffix(file, (".broken-" + UtcStamp()).c_str()));
  std::error_code error;
  fs::rename(file, target, error);
  if (error) return std::nullopt;
  for (const char* journal : {"-wal", "-shm"}) {
    if (fs::exists(WithSuffix(file, journal))) {
      fs::rename(WithSuffix(file, journal), WithSuffix(target, journal), error);
    }
  }
  return target;
}

Outcome BindRow(sqlite3_stmt* statement, const std::string& key, const Value& value) {
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  struct Binder {
    sqlite3_stmt* s;
    int operator()(int32_t v) const {
      sqlite3_bind_text(s, 2, "int", -1, SQLITE_STATIC);
      return sqlite3_bind_int(s, 3, v);
    }
    int operator()(float v) const {
      sqlite3_bind_text(s, 2, "float", -1, SQLITE_STATIC);
      return sqlite3_bind_double(s, 3, v);
    }
    int operator()(const std::string& v) const {
      sqlite3_bind_text(s, 2, "string", -1, SQLITE_STATIC);
      return sqlite3_bind_text(s, 3, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
    }
  };
  const int code = std::visit(Binder{statement}, value);
  if (code == SQLITE_OK) return std::nullopt;
  return ProblemOf(sqlite3_db_handle(statement), code);
}

// An update where the key is stored, so that the columns of a newer version keep their values,
// and an insert where it is not.
Outcome WriteRows(sqlite3* db, const ValueMap& writes) {
  Statement update(db, "UPDATE prefs SET type = ?2, value = ?3 WHERE key = ?1");
  Statement insert(db, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)");
  if (auto problem = update.PrepareProblem()) return problem;
  if (auto problem = insert.PrepareProblem()) return problem;
  for (const auto& [key, value] : writes) {
    if (auto problem = BindRow(update.get(), key, value)) return problem;
    if (auto problem = update.Run()) return problem;
    if (sqlite3_changes(db) > 0) continue;
    if (auto problem = BindRow(insert.get(), key, value)) return problem;
    if (auto problem = insert.Run()) return problem;
  }
  return std::nullopt;
}

// A consistent copy of the whole store in a new file (outside any transaction).
Outcome CopyStore(sqlite3* db, const fs::path& target) {
  std::error_code ignored;  // what is there is our own copy that failed half-way (a full disk)
  fs::remove(target, ignored);
  Statement vacuum(db, "VACUUM INTO ?1");
  if (auto problem = vacuum.PrepareProblem()) return problem;
  const std::string name = target.string();
  sqlite3_bind_text(vacuum.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
  return vacuum.Run();
}

Outcome WriteBatch(sqlite3* db, const Batch& batch) {
  if (auto problem = Execute(db, "BEGIN IMMEDIATE")) return problem;
  if (batch.deleteAll) {
    if (auto problem = Execute(db, "DELETE FROM prefs")) return problem;
  }
  if (auto problem = WriteRows(db, batch.writes)) return problem;
  return Execute(db, "COMMIT");
}

// One transaction: all of the batch is on disk afterwards, or none of it.
Outcome Commit(sqlite3* db, const Batch& batch) {
  Outcome problem = WriteBatch(db, batch);
  if (problem && !sqlite3_get_autocommit(db)) Execute(db, "ROLLBACK");
  return problem;
}

}  // namespace

struct Prefs::Impl {
  explicit Impl(const fs::path& folder) : file(folder / kFileName) {
    std::error_code ignored;  // a folder that cannot be made shows up as an open failure
    fs::create_directories(folder, ignored);
    Open();
    writer = std::thread([this] { WriterLoop(); });
  }

  ~Impl() {
    TakeInFileValues();
    Flush();
    {
      std::lock_guard lock(mutex);
      stop = true;
      exitDeadline = Clock::now() + kExitWait;
      retryAt = Clock::now();  // a failing save tries once more at once
    }
    wake.notify_one();
    writer.join();
  }

  void Open() {
    Opened opened = OpenForWriting(file, &values);
    writerHasRead = true;
    if (!opened.problem) {
      db = std::move(opened.db);
    } else if (SaysBrokenFile(*opened.problem) && ConfirmedBroken(file)) {
      SetAsideAndStartFresh(*opened.problem);
    } else {
      read = writerHasRead = ReadWhatWeCan(file, values) || IsAbsent(file);
      ReportFailure(*opened.problem);
      ScheduleRetry();
    }
  }

  void SetAsideAndStartFresh(const Problem& problem) {
    const std::optional<fs::path> aside = SetAside(file);
    read = writerHasRead = aside.has_value();
    Opened fresh;
    if (aside) {
      Log::Write("Prefs: " + file.string() + " could not be read (" + problem.text +
                 "); moved it to " + aside->filename().string() + " and started a fresh store");
      fresh = OpenForWriting(file, &values);
    } else {
      fresh.problem = Problem{problem.code, problem.text + "; it cannot be moved aside either"};
    }
    if (fresh.problem) {
      ReportFailure(*fresh.problem);
      ScheduleRetry();
    }
    db = std::move(fresh.db);
  }

  template <class T>
  T Read(std::string_view key, T defaultValue) const {
    const auto found = values.find(key);
    if (found == values.end()) return defaultValue;
    const T* value = std::get_if<T>(&found->second);
    return value ? *value : defaultValue;
  }

  // Before the file is read, what the game writes rests on values it could not see (first-start
  // values, defaults, sums from zero): it waits in memory and never reaches the disk on its own.
  void Write(std::string_view key, const Value& value) {
    values.insert_or_assign(std::string(key), value);
    Batch& target = read ? pending : changedWhileUnread;
    target.writes.insert_or_assign(std::string(key), value);
  }

  void DeleteAll() {
    values.clear();
    if (!read) changedWhileUnread = Batch{.deleteAll = true, .writes = {}, .copyBeforeDelete = {}};
    pending = Batch{.deleteAll = true, .writes = {}, .copyBeforeDelete = {}};
  }

  // What was written before the wipe goes to disk first, so that the copy holds all of it.
  void DeleteAllKeepingCopy() {
    Flush();
    DeleteAll();
    pending.copyBeforeDelete = UnusedName(WithSuffix(file, (".wiped-" + UtcStamp()).c_str()));
  }

  // The copy is taken once, before the first attempt to empty the store; a wipe whose copy
  // failed does not go ahead, so nothing is lost for good.
  Outcome KeepCopyFor(Batch& batch) const {
    if (batch.copyBeforeDelete.empty()) return std::nullopt;
    if (auto problem = CopyStore(db.get(), batch.copyBeforeDelete)) return problem;
    Log::Write("Prefs: kept a copy of the store as " +
               fs::path(batch.copyBeforeDelete).filename().string() + " before deleting every key");
    batch.copyBeforeDelete.clear();
    return std::nullopt;
  }

  void Flush() {
    {
      std::lock_guard lock(mutex);
      if (pending.Empty()) return;
      if (retrying) {
        // The writer's next attempt takes these along, on its own schedule.
        failed = Combined(std::move(failed), std::exchange(pending, Batch{}));
        return;
      }
      queue.push_back(std::exchange(pending, Batch{}));
    }
    wake.notify_one();
  }

  void EndFrame() {
    if (std::exchange(flushAtEndOfFrame, false)) Flush();
    TakeInFileValues();
  }

  void WaitForWriter() {
    {
      std::unique_lock lock(mutex);
      idle.wait(lock, [this] { return queue.empty() && !busy; });
    }
    TakeInFileValues();
  }

  // Once the writer has read the file that could not be read at first: its values win; what was
  // written meanwhile is kept for the keys it does not hold (or all of it after a wipe).
  void TakeInFileValues() {
    if (read || !fileValuesReady.load(std::memory_order_acquire)) return;
    {
      std::lock_guard lock(mutex);
      values = std::move(fileValues);
    }
    if (changedWhileUnread.deleteAll) values.clear();
    read = true;
    Log::Write("Prefs: read " + file.string() + " at last; the game goes on with its values");
    const Batch held = std::exchange(changedWhileUnread, Batch{});
    for (const auto& [key, value] : held.writes) {
      if (!values.contains(key)) Write(key, value);
    }
  }

  // Commits queued batches in order, one transaction each. While saving fails, everything not
  // saved yet is one batch that the writer retries with growing pauses, without waiting for a
  // flush; at the end it keeps trying until the exit deadline.
  void WriterLoop() {
    std::unique_lock lock(mutex);
    while (WaitForWork(lock)) {
      Batch batch = TakeWork();
      busy = true;
      lock.unlock();
      const Outcome problem = Save(batch);
      problem ? ReportFailure(*problem) : ReportSuccess();
      lock.lock();
      busy = false;
      problem ? KeepForRetry(std::move(batch), *problem) : CountCommitted(batch);
      idle.notify_all();
    }
    if (retrying && !failed.Empty()) LogLoss();
  }

  // Waits for something to do; false once the writer is done.
  bool WaitForWork(std::unique_lock<std::mutex>& lock) {
    if (!retrying) {
      wake.wait(lock, [this] { return stop || !queue.empty(); });
      return !queue.empty();
    }
    if (stop && (failed.Empty() || Clock::now() >= exitDeadline)) return false;
    const bool stopping = stop;
    wake.wait_until(lock, retryAt, [&] { return stop != stopping; });
    return true;
  }

  Batch TakeWork() {
    if (retrying) return std::exchange(failed, Batch{});
    Batch batch = std::move(queue.front());
    queue.pop_front();
    return batch;
  }

  // On the writer thread. A connection that failed is dropped: a read-only one, or one after an
  // I/O error, does not recover by itself, so the next attempt opens the file afresh.
  Outcome Save(Batch& batch) {
    if (!db) {
      ValueMap rows;
      Opened opened = OpenForWriting(file, writerHasRead ? nullptr : &rows);
      if (!writerHasRead && (!opened.problem || ReadWhatWeCan(file, rows) || IsAbsent(file))) {
        HandOverFileValues(std::move(rows));
      }
      if (opened.problem) return opened.problem;
      db = std::move(opened.db);
    }
    Outcome problem = KeepCopyFor(batch);
    if (!problem && !batch.Empty()) problem = Commit(db.get(), batch);
    if (problem) db.reset();
    return problem;
  }

  // On the writer thread, before anything is committed on top of what it read.
  void HandOverFileValues(ValueMap rows) {
    writerHasRead = true;
    std::lock_guard lock(mutex);
    fileValues = std::move(rows);
    fileValuesReady.store(true, std::memory_order_release);
  }

  // Under `mutex`. Flushes that came during the attempt, and any still queued, are newer.
  void KeepForRetry(Batch batch, const Problem& problem) {
    failed = Combined(std::move(batch), std::exchange(failed, Batch{}));
    for (Batch& queued : queue) failed = Combined(std::move(failed), std::move(queued));
    queue.clear();
    // At exit only a lock, which another process lets go of soon, is worth waiting for.
    if (stop && !IsLock(problem)) exitDeadline = Clock::now();
    ScheduleRetry();
  }

  // Under `mutex`.
  void CountCommitted(const Batch& batch) {
    if (!batch.Empty()) completed.fetch_add(1, std::memory_order_release);
    if (!retrying) return;
    retrying = false;
    retryDelay = kFirstRetry;
    if (!failed.Empty()) queue.push_back(std::exchange(failed, Batch{}));
  }

  // Under `mutex` (or before the writer starts).
  void ScheduleRetry() {
    retrying = true;
    const Clock::time_point now = Clock::now();
    if (stop) {
      retryAt = std::min(now + kFirstRetry, exitDeadline);
      return;
    }
    retryAt = now + retryDelay;
    retryDelay = std::min(retryDelay * 2, kLongestRetry);
  }

  // One line when saving starts failing, not one per attempt.
  void ReportFailure(const Problem& problem) {
    lastFailure = problem.text;
    if (health.exchange(SaveHealth::Failing) == SaveHealth::Failing) return;
    Log::Write("Prefs: cannot save to " + file.string() + " (" + problem.text +
               "); keeping progress in memory and retrying");
  }

  void ReportSuccess() {
    if (health.exchange(SaveHealth::Saving) == SaveHealth::Saving) return;
    Log::Write("Prefs: saving to " + file.string() + " works again");
  }

  void LogLoss() const {
    const size_t changes = failed.writes.size() + (failed.deleteAll ? 1 : 0);
    Log::Write("Prefs: gave up saving to " + file.string() + " (" + lastFailure + ") at exit; " +
               std::to_string(changes) + " changes were lost");
  }

  const fs::path file;
  // After construction only the writer thread uses these.
  Db db;                       // null while the file cannot be opened for writing
  std::string lastFailure;     // what the last failed attempt said
  bool writerHasRead = false;  // the file's rows were read, here or at the start

  // Main thread only.
  ValueMap values;
  bool read = true;          // the file's rows are in `values`
  Batch changedWhileUnread;  // what the game wrote before they were: held back from the disk
  Batch pending;             // changes since the last flush
  bool flushAtEndOfFrame = false;

  // Shared with the writer, under `mutex`.
  std::mutex mutex;
  std::condition_variable wake;  // work or stop for the writer
  std::condition_variable idle;  // the writer finished an attempt
  std::deque<Batch> queue;
  Batch failed;           // everything not saved yet while `retrying`
  bool retrying = false;  // saving fails: flushes join `failed`, the writer retries on its own
  Clock::time_point retryAt;
  std::chrono::milliseconds retryDelay = kFirstRetry;
  Clock::time_point exitDeadline;
  bool busy = false;
  bool stop = false;
  ValueMap fileValues;  // the rows the writer read after the start could not
  std::atomic<bool> fileValuesReady{false};

  std::atomic<SaveHealth> health{SaveHealth::Saving};
  std::atomic<uint64_t> completed{0};
  std::thread writer;  // started once the store is open; joined before it closes
};

Prefs::Prefs(const fs::path& folder) : impl_(std::make_unique<Impl>(folder)) {}

Prefs::~Prefs() {
  if (currentPrefs == this) currentPrefs = nullptr;
}

fs::path Prefs::DefaultFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && fs::path(dataHome).is_absolute())
    return fs::path(dataHome) / "parking";
  const char* home = std::getenv("HOME");
  return fs::path(home ? home : "") / ".local" / "share" / "parking";
}

Prefs* Prefs::Current() {
  return currentPrefs;
}
void Prefs::SetCurrent(Prefs* prefs) {
  currentPrefs = prefs;
}

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) const {
  return impl_->Read(key, defaultValue);
}
float Prefs::GetFloat(std::string_view key, float defaultValue) const {
  return impl_->Read(key, defaultValue);
}
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
  return impl_->Read(key, std::string(defaultValue));
}
bool Prefs::HasKey(std::string_view key) const {
  return impl_->values.contains(key);
}
std::vector<std::pair<std::string, Prefs::Value>> Prefs::Entries() const {
  return {impl_->values.begin(), impl_->values.end()};
}
bool Prefs::WasRead() const {
  return impl_->read;
}

void Prefs::SetInt(std::string_view key, int32_t value) {
  impl_->Write(key, value);
}
void Prefs::SetFloat(std::string_view key, float value) {
  // The file cannot hold a NaN (it would turn into NULL and fail every later commit).
  if (std::isnan(value)) {
    Log::Write("Prefs: not a number for key \"" + std::string(key) + "\"; not stored");
    return;
  }
  impl_->Write(key, value);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
  impl_->Write(key, std::string(value));
}
void Prefs::DeleteAll() {
  impl_->DeleteAll();
}
void Prefs::DeleteAllKeepingCopy() {
  impl_->DeleteAllKeepingCopy();
}

void Prefs::Flush() {
  impl_->Flush();
}
void Prefs::WaitForWriter() {
  impl_->WaitForWriter();
}
void Prefs::FlushAtEndOfFrame() {
  impl_->flushAtEndOfFrame = true;
}
void Prefs::EndFrame() {
  impl_->EndFrame();
}
uint64_t Prefs::CompletedFlushes() const {
  return impl_->completed.load(std::memory_order_acquire);
}

SaveHealth Prefs::health() const {
  return impl_->health.load(std::memory_order_relaxed);
}

const fs::path& Prefs::file() const {
  return impl_->file;
}
