#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// The player's preferences store: keys (case-sensitive) mapping to one int32, float or string.
// Writes are visible at once; Flush() hands the changes to a background writer that commits them
// to SQLite in one transaction, so a crash leaves exactly the state of some completed flush.
class Prefs {
 public:
  // Opens (or creates) the store in `folder`/prefs.sqlite. A file that cannot be read is moved
  // aside under a new name and a fresh store starts; one log line says so.
  explicit Prefs(const std::filesystem::path& folder);
  ~Prefs();  // flushes and waits for the writer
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

  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteAll();
  // Empties the store after its file is copied to `prefs.sqlite.wiped-<UTC time>` beside it
  // (by the writer, at the next flush), so that even a deliberate wipe can be undone.
  void DeleteAllKeepingCopy();

  // Queues the changes since the last flush for the writer; cheap on the calling thread.
  void Flush();
  // Blocks until every queued flush is on disk (quit, tests).
  void WaitForWriter();
  // Number of flushes that have been committed to disk so far.
  uint64_t CompletedFlushes() const;

  const std::filesystem::path& file() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
