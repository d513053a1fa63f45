#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// Whether the player's progress currently reaches the disk.
enum class SaveHealth {
  Saving,   // every flush is committed to the file
  Failing,  // the file cannot be written (full disk, permissions, a lock, an I/O error): the
            // changes are kept in memory and the writer keeps retrying on its own
};

// The player's preferences store: keys (case-sensitive) mapping to one int32, float or string.
// Writes are visible at once; Flush() hands the changes to a background writer that commits them
// to SQLite in one transaction, so a crash leaves exactly the state of some completed flush.
class Prefs {
 public:
  // Opens (or creates) the store in `folder`/prefs.sqlite. Only a file that is truly not a
  // database, or corrupt (a second, read-only check agrees), is moved aside under a new name and
  // replaced by a fresh store; one log line says so. A file that cannot be written or read for
  // any other reason is left untouched: the store starts with what it could read (maybe nothing),
  // health() reads Failing, and the writer keeps trying to open it in the background. While
  // nothing could be read (WasRead() false) writes stay in memory only; once the writer reads the
  // file, its values win and those writes are kept for the keys it does not hold.
  explicit Prefs(const std::filesystem::path& folder);
  // Flushes and waits for the writer. While another process holds the file's lock it keeps
  // retrying for up to 5 s; when saving still fails (or fails for another reason) it gives up
  // with one log line saying how many changes were lost.
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  // `$XDG_DATA_HOME/parking`, or `~/.local/share/parking` when XDG_DATA_HOME is unset.
  static std::filesystem::path DefaultFolder();

  // The store the game uses; set by whoever opens it (the application, a test).
  static Prefs* Current();
  static void SetCurrent(Prefs* prefs);

  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;
  using Value = std::variant<int32_t, float, std::string>;
  // Every key with its value, in key order: what the file holds once the writer has caught up.
  std::vector<std::pair<std::string, Value>> Entries() const;
  // Whether the file's contents are in memory: true from the start for a file that was read, or
  // is absent (an empty save); false while the file cannot be read, until the writer manages to
  // read it and EndFrame() takes its values in. Decisions about a new save (first start) belong
  // only to a save that was read: made on an unread one they would replace the player's progress.
  bool WasRead() const;

  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteAll();
  // Empties the store after its file is copied to `prefs.sqlite.wiped-<UTC time>` beside it
  // (by the writer, at the next flush), so that even a deliberate wipe can be undone.
  void DeleteAllKeepingCopy();

  // Queues the changes since the last flush for the writer; cheap on the calling thread.
  void Flush();
  // Asks for one flush when the current frame ends, so that every write of one game operation
  // (the goods and their price), before or after this call, reaches the disk in one transaction.
  // Cheap; asking again in the same frame changes nothing.
  void FlushAtEndOfFrame();
  // Carries out a FlushAtEndOfFrame() request; the engine calls it once at the end of each frame.
  void EndFrame();
  // Blocks until every queued flush is committed, or has failed and is held for the writer's
  // retries (quit, tests).
  void WaitForWriter();
  // Number of transactions the writer has committed so far; flushes that piled up while saving
  // failed land together in one.
  uint64_t CompletedFlushes() const;

  // Cheap (one atomic read), for the main thread: compare with the value seen last frame to learn
  // when saving starts failing and when it works again. The writer logs each change once.
  SaveHealth health() const;

  const std::filesystem::path& file() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
