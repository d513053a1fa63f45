/*
 * Exercises the Prefs key-value store through the SQLite file it keeps. Many tests write through
 * one Prefs object inside an inner block, let it close there, and open a second one on the same
 * folder: what the second one reads must have come from the disk, so those inner braces matter.
 * Others prepare or alter the file between two opens with raw SQL or raw bytes, then look at the
 * store's health, its log lines and the files lying beside it. Where log lines are counted, the
 * point at which LogLines is created decides which messages belong to the count.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Prefs.h"
#include "support/Journal.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Reads in binary, so comparisons are byte for byte and NUL bytes survive. A file that cannot be
// opened reads as an empty string.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed when the statement ends; a store opened
// next sees all the bytes. Earlier content is replaced.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Runs SQL on the store file from outside the game, the way another tool would.
void RunSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT leaves this helper only, and the calling test carries on. sqlite3_open creates
  // a missing file, which the layout tests use to make a save from nothing but SQL.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  // Runs all statements in the string and stops at the first one that fails. The message is
  // streamed only on failure, when SQLite has set it; SQLite allocates it, hence sqlite3_free
  // below.
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
  sqlite3_free(error);
  sqlite3_close(db);
}

// Lists the set-aside stores, one path for each. The folder must exist, since directory_iterator
// throws otherwise, and the order is unspecified, so a caller expecting several has to sort.
std::vector<fs::path> BrokenFiles(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // Its journal files, if any, travel with it.
    if (name.starts_with("prefs.sqlite.broken-") && !name.ends_with("-wal") &&
        !name.ends_with("-shm")) {
      found.push_back(entry.path());
    }
  }
  return found;
}

class PrefsTest : public ::testing::Test {
 protected:
  // Declared before folder, whose initializer reads dir.path().
  TempDir dir;
  fs::path folder = dir.path() / "player";  // not there yet: the store makes it
};

// A value of each kind, checked in memory and again after the store is reopened.
struct Entry {
  // The key is kept beside the two functions for HasKey and failure messages; the functions hold
  // copies of their own, so an Entry stays usable after the helper that made it returns.
  std::string key;
  std::function<void(Prefs&)> write;
  std::function<void(const Prefs&)> check;
};

std::vector<Entry> EntriesOfEveryKind() {
  // The fallback in each check (7, 7.0f or "x") is a value that no entry below stores. A lost key
  // or one of the wrong type therefore reads as the fallback and fails, even for the entries 0 and
  // "".
  auto intEntry = [](std::string key, int32_t value) {
    return Entry{key, [=](Prefs& p) { p.SetInt(key, value); },
                 [=](const Prefs& p) { EXPECT_EQ(p.GetInt(key, 7), value) << key; }};
  };
  auto floatEntry = [](std::string key, float value) {
    return Entry{key, [=](Prefs& p) { p.SetFloat(key, value); },
                 [=](const Prefs& p) { EXPECT_EQ(p.GetFloat(key, 7.0f), value) << key; }};
  };
  auto stringEntry = [](std::string key, std::string value) {
    return Entry{key, [=](Prefs& p) { p.SetString(key, value); },
                 [=](const Prefs& p) { EXPECT_EQ(p.GetString(key, "x"), value) << key; }};
  };
  // The checks compare exactly, so 0.1f and the smallest denormal show any loss on the way through
  // the file. The s suffix on "a\0b" keeps all three characters; a plain literal would end at the
  // NUL.
  return {
      intEntry("zero", 0),
      intEntry("min", std::numeric_limits<int32_t>::min()),
      intEntry("max", std::numeric_limits<int32_t>::max()),
      floatEntry("fraction", 0.1f),
      floatEntry("largest", std::numeric_limits<float>::max()),
      floatEntry("tiny", std::numeric_limits<float>::denorm_min()),
      floatEntry("negative", -2.5f),
      floatEntry("infinite", std::numeric_limits<float>::infinity()),
      stringEntry("empty", ""),
      stringEntry("text", "line one\nline two"),
      stringEntry("with nul", "a\0b"s),
      stringEntry("unicode", "Bremsweg \xc3\xbc \xe2\x9c\x93"),
      // Keys come from scene data; none of these may break or change the SQL.
      intEntry("it's", 1),
      intEntry("a;b", 2),
      intEntry("\"quoted\"", 3),
      intEntry("'); DROP TABLE prefs; --", 4),
      intEntry("", 5),
  };
}

TEST_F(PrefsTest, ValuesOfEveryKindRoundTripThroughTheFile) {
  const std::vector<Entry> entries = EntriesOfEveryKind();
  {
    Prefs prefs(folder);
    EXPECT_EQ(prefs.file(), folder / "prefs.sqlite");
    // All writes come before the first check, so an entry that overwrites or disturbs another one
    // is noticed.
    for (const Entry& e : entries) e.write(prefs);
    for (const Entry& e : entries) e.check(prefs);
    prefs.Flush();
    // The counter is read only after the writer has finished. The 17 entries were set before a
    // single Flush, so they count as one completed flush, not 17.
    prefs.WaitForWriter();
    EXPECT_EQ(prefs.CompletedFlushes(), 1u);
  }
  // Created after the first store has closed, so the empty log at the end speaks for reopening
  // alone: each row was read back without a complaint.
  LogLines log;
  Prefs reopened(folder);
  for (const Entry& e : entries) {
    EXPECT_TRUE(reopened.HasKey(e.key)) << e.key;
    e.check(reopened);
  }
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(PrefsTest, AbsentKeysAndOtherTypesReadAsTheCallersDefault) {
  Prefs prefs(folder);
  EXPECT_FALSE(prefs.HasKey("nothing"));
  EXPECT_EQ(prefs.GetInt("nothing"), 0);
  EXPECT_EQ(prefs.GetInt("nothing", 7), 7);
  EXPECT_EQ(prefs.GetFloat("nothing"), 0.0f);
  EXPECT_EQ(prefs.GetString("nothing"), "");
  EXPECT_EQ(prefs.GetString("nothing", "fallback"), "fallback");

  // There is no conversion between types: the int 5 does not read as 5.0f or "5", nor the text "5"
  // as an int. The fallback -1 differs from both 5 and the built-in default 0, so neither could
  // pass for it.
  prefs.SetInt("count", 5);
  EXPECT_EQ(prefs.GetFloat("count", -1.0f), -1.0f);
  EXPECT_EQ(prefs.GetString("count", "none"), "none");
  prefs.SetString("label", "5");
  EXPECT_EQ(prefs.GetInt("label", -1), -1);
}

TEST_F(PrefsTest, WritingAnotherTypeReplacesTheKeysType) {
  {
    Prefs prefs(folder);
    prefs.SetInt("k", 5);
    // Puts "k" into the file as an int first, so the later changes of type must replace a stored
    // row and not just a value in memory.
    prefs.Flush();
    prefs.WaitForWriter();
    prefs.SetFloat("k", 2.5f);
    EXPECT_EQ(prefs.GetInt("k", -1), -1);
    EXPECT_EQ(prefs.GetFloat("k"), 2.5f);
    prefs.SetString("k", "now text");
  }
  Prefs reopened(folder);
  EXPECT_EQ(reopened.GetInt("k", -1), -1);
  EXPECT_EQ(reopened.GetFloat("k", -1.0f), -1.0f);
  EXPECT_EQ(reopened.GetString("k"), "now text");
}

TEST_F(PrefsTest, KeysDifferingOnlyInCaseAreDistinct) {
  // Each spelling has its own number. If two were treated as one key, the later write would win
  // and the earlier key would read back the wrong number.
  const std::vector<std::pair<std::string, int32_t>> keys = {
      {"LevelXP", 1}, {"levelxp", 2}, {"LEVELXP", 3}, {"Levelxp", 4}};
  {
    Prefs prefs(folder);
    for (const auto& [key, value] : keys) prefs.SetInt(key, value);
  }
  Prefs reopened(folder);
  for (const auto& [key, value] : keys) EXPECT_EQ(reopened.GetInt(key), value) << key;
}

// What a digest of the whole save reads: every key once, in key order, with its value and type as
// the file holds them, also after a key changed its type and a write was undone by a wipe.
TEST_F(PrefsTest, EntriesListEveryKeyOnceInKeyOrderWithItsValueAsTheFileHoldsIt) {
  {
    Prefs prefs(folder);
    prefs.SetString("gone", "wiped");
    prefs.DeleteAll();
    prefs.SetInt("b", 2);
    prefs.SetFloat("a", 0.5f);
    prefs.SetString("c", "text");
    prefs.SetInt("a", 7);
  }
  const Prefs reopened(folder);
  // "a" was written as the float 0.5 and then as the int 7, so it appears once, as an int. "gone"
  // was wiped before it was ever flushed. The writes came in the order b, a, c, a, yet the list is
  // sorted by key.
  const std::vector<std::pair<std::string, Prefs::Value>> expected = {
      {"a", int32_t{7}}, {"b", int32_t{2}}, {"c", std::string("text")}};
  EXPECT_EQ(reopened.Entries(), expected);
}

TEST_F(PrefsTest, ClosingSavesWhatWasNotFlushedYet) {
  {
    Prefs prefs(folder);
    prefs.SetInt("first", 1);
    // There is no wait here, so the next write and the closing may overlap with the saving of
    // "first"; neither value may get lost.
    prefs.Flush();
    prefs.SetInt("second", 2);  // only the destructor flushes this one
  }
  Prefs reopened(folder);
  EXPECT_EQ(reopened.GetInt("first"), 1);
  EXPECT_EQ(reopened.GetInt("second"), 2);
}

TEST_F(PrefsTest, DeleteAllEmptiesTheStoreOnDiskToo) {
  {
    Prefs prefs(folder);
    prefs.SetInt("old", 1);
    prefs.SetString("older", "x");
    // Both rows must be on disk before the wipe, or the test would only show that pending writes
    // are dropped.
    prefs.Flush();
    prefs.WaitForWriter();
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("old"));
    // The delete has to take effect before this write within the flush. The other way round, "new"
    // would be erased along with the old keys.
    prefs.SetInt("new", 2);  // written in the same flush as the delete
  }
  Prefs reopened(folder);
  EXPECT_FALSE(reopened.HasKey("old"));
  EXPECT_FALSE(reopened.HasKey("older"));
  EXPECT_EQ(reopened.GetInt("new"), 2);
}

TEST_F(PrefsTest, AWipeThatKeepsACopyLeavesEverythingWrittenBeforeItInTheCopy) {
  LogLines log;
  {
    Prefs prefs(folder);
    prefs.SetInt("Coins", 1500);
    prefs.Flush();
    prefs.SetInt("LevelNum", 7);  // not flushed yet when the wipe comes
    // The copy has to hold LevelNum as well, so a copy of the file as last flushed would not be
    // enough.
    prefs.DeleteAllKeepingCopy();
    EXPECT_FALSE(prefs.HasKey("Coins"));
    prefs.SetInt("FirstRun", 3);
  }
  std::vector<fs::path> copies;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("prefs.sqlite.wiped-")) {
      copies.push_back(entry.path());
    }
  }
  // ASSERT rather than EXPECT, because copies[0] is used below.
  ASSERT_EQ(copies.size(), 1u);
  {
    // The copy is a store of its own: put it back in place of the wiped one to restore.
    TempDir restored;
    // The copy must be named prefs.sqlite, the name a store looks for in its folder. The folder is
    // declared before the store that opens it, so the store closes before the folder goes away.
    fs::copy_file(copies[0], restored.path() / "prefs.sqlite");
    Prefs old(restored.path());
    EXPECT_EQ(old.GetInt("Coins"), 1500);
    EXPECT_EQ(old.GetInt("LevelNum"), 7);
    EXPECT_FALSE(old.HasKey("FirstRun"));
  }
  Prefs reopened(folder);
  EXPECT_FALSE(reopened.HasKey("Coins"));
  EXPECT_EQ(reopened.GetInt("FirstRun"), 3);
  // One line containing the copy's file name is enough; other messages do not fail the test.
  EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [&](const std::string& line) {
    return line.find(copies[0].filename().string()) != std::string::npos;
  }));
}

TEST_F(PrefsTest, StoredValuesThatDoNotFitTheirTypeAreIgnored) {
  { Prefs create(folder); }
  // The first row is valid, the other seven are not. 5000000000 exceeds the int32 maximum of
  // 2147483647, and 1e300 exceeds the float maximum of about 3.4e38. The integer 3 under 'float'
  // is refused too, although it could be converted.
  RunSql(folder / "prefs.sqlite",
         "INSERT INTO prefs VALUES('good', 'int', 7);"
         "INSERT INTO prefs VALUES('too big', 'int', 5000000000);"
         "INSERT INTO prefs VALUES('text as int', 'int', 'abc');"
         "INSERT INTO prefs VALUES('real as int', 'int', 1.5);"
         "INSERT INTO prefs VALUES('beyond float', 'float', 1e300);"
         "INSERT INTO prefs VALUES('int as float', 'float', 3);"
         "INSERT INTO prefs VALUES('number as string', 'string', 5);"
         "INSERT INTO prefs VALUES('blob as string', 'string', x'00ff');");
  LogLines log;
  Prefs prefs(folder);
  EXPECT_EQ(prefs.GetInt("good"), 7);
  for (const char* key : {"too big", "text as int", "real as int", "beyond float", "int as float",
                          "number as string", "blob as string"}) {
    EXPECT_FALSE(prefs.HasKey(key)) << key;
  }
  // One line for each of the seven refused rows. Such rows are not treated as damage to the file,
  // so nothing is set aside.
  EXPECT_EQ(log.lines.size(), 7u);
  EXPECT_TRUE(BrokenFiles(folder).empty());
}

// The text of one stored row's type and value, or "" when the row is not there.
std::string StoredRow(const fs::path& file, const std::string& key) {
  // Gives for example "int 6". The key is bound as text, and SQLite does not consider a blob equal
  // to a text even when the bytes match, so a row whose key is a blob is not found here.
  sqlite3* db = nullptr;
  std::string row;
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(db, "SELECT type || ' ' || value FROM prefs WHERE key = ?1", -1, &query,
                     nullptr);
  sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(query) == SQLITE_ROW) {
    // Copied into row before the statement is finalized, because the text belongs to the
    // statement.
    row = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
  }
  sqlite3_finalize(query);
  sqlite3_close(db);
  return row;
}

// As a newer version might write them: types this one does not know.
TEST_F(PrefsTest, RowsOfATypeThisVersionDoesNotKnowStayAndNeverStopSaving) {
  const fs::path file = folder / "prefs.sqlite";
  {
    Prefs create(folder);
    create.SetInt("Coins", 5);
  }
  // The table's CHECK admits only int, float and string, so it is switched off to get 'bool' in.
  // The setting lasts for this connection only and ends when RunSql closes it.
  RunSql(file,
         "PRAGMA ignore_check_constraints = ON;"
         "INSERT INTO prefs VALUES('Future', 'bool', 1);");
  LogLines log;
  {
    Prefs prefs(folder);
    EXPECT_EQ(prefs.health(), SaveHealth::Saving);
    EXPECT_EQ(prefs.GetInt("Coins"), 5);
    EXPECT_FALSE(prefs.HasKey("Future"));
    prefs.SetInt("Coins", 6);
    prefs.Flush();
    prefs.WaitForWriter();
    EXPECT_EQ(prefs.health(), SaveHealth::Saving);
    // Counts the flushes of this Prefs object; the save made when the earlier one closed is not
    // included.
    EXPECT_EQ(prefs.CompletedFlushes(), 1u);
  }
  EXPECT_TRUE(BrokenFiles(folder).empty());
  // Read after closing: the known row has its new value and the unknown one is as it was. Saving
  // must therefore not rebuild the table from what was loaded, since 'Future' was never among the
  // keys in memory.
  EXPECT_EQ(StoredRow(file, "Coins"), "int 6");
  EXPECT_EQ(StoredRow(file, "Future"), "bool 1");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("\"Future\""), std::string::npos) << log.lines[0];
}

// Returns the first column of the query's last row, since each row overwrites the text, "NULL" for
// an SQL null and "" when there is no row. The callback captures nothing, so that it converts to a
// C function pointer; its result travels through the void pointer.
std::string FirstColumn(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string text;
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_exec(
      db, sql.c_str(),
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0] ? values[0] : "NULL";
        // Zero tells SQLite to go on; another value would abort the query.
        return 0;
      },
      &text, nullptr);
  sqlite3_close(db);
  return text;
}

// The value column has no declared type, so SQLite keeps integers, reals and texts as they are
// given.
constexpr const char* kTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN "
    "('int','float','string')), value NOT NULL);";

// Saves of other versions and hands: each is the save, read and written for the columns it has.
struct Layout {
  const char* name;
  std::string sql;      // makes the file, with 'Coins' 5 in it
  std::string version;  // its format version afterwards
  // Does nothing by default, so a layout lists a check only when it has more to prove than the
  // shared test does.
  std::function<void(const fs::path& file)> check = [](const fs::path&) {};
};

std::vector<Layout> LayoutsOfTheSave() {
  const std::string coins = "INSERT INTO prefs VALUES('Coins', 'int', 5);";
  // A layout that sets no user_version starts at SQLite's default of 0 and must end at 1, while 99
  // must stay 99: the store fills in a version but never lowers a higher one. The last layout
  // works because SQLite ignores case in column names; it also lacks the CHECK.
  return {
      {"a newer version's column",
       kTable + coins +
           "ALTER TABLE prefs ADD COLUMN updated INTEGER DEFAULT 0;"
           "UPDATE prefs SET updated = 9;",
       "1",
       [](const fs::path& file) {
         // The existing row keeps its 9 after Coins is rewritten, so the row must be updated, not
         // deleted and inserted anew, which would reset the column to 0. The new row gets the
         // default 0.
         EXPECT_EQ(FirstColumn(file, "SELECT updated FROM prefs WHERE key = 'Coins'"), "9");
         EXPECT_EQ(FirstColumn(file, "SELECT updated FROM prefs WHERE key = 'New'"), "0");
       }},
      {"the table as the documentation prints it",
       "CREATE TABLE prefs(\n"
       "  key   TEXT PRIMARY KEY NOT NULL,   -- case-sensitive: \"LevelXP\" and \"Levelxpup\" "
       "differ\n"
       "  type  TEXT NOT NULL CHECK(type IN ('int','float','string')),\n"
       "  value NOT NULL                     -- INTEGER (32-bit), REAL (32-bit float) or TEXT\n"
       ");" +
           coins,
       "1"},
      {"a newer format version", kTable + coins + "PRAGMA user_version = 99;", "99"},
      {"a key column in capitals",
       "CREATE TABLE prefs(KEY TEXT PRIMARY KEY, Type TEXT, VALUE);" + coins, "1"},
  };
}

TEST_F(PrefsTest, ATableWithTheGamesColumnsIsTheSaveWhateverElseItHas) {
  for (const Layout& layout : LayoutsOfTheSave()) {
    SCOPED_TRACE(layout.name);
    TempDir caseDir;
    const fs::path file = caseDir.path() / "prefs.sqlite";
    RunSql(file, layout.sql);
    {
      Prefs prefs(caseDir.path());
      EXPECT_EQ(prefs.health(), SaveHealth::Saving);
      EXPECT_EQ(prefs.GetInt("Coins"), 5);
      // Changes a key that is in the file and adds one that is not, so both ways of writing a row
      // meet the foreign layout.
      prefs.SetInt("Coins", 6);
      prefs.SetInt("New", 1);
    }
    EXPECT_TRUE(BrokenFiles(caseDir.path()).empty());
    Prefs reopened(caseDir.path());
    EXPECT_EQ(reopened.GetInt("Coins"), 6);
    EXPECT_EQ(reopened.GetInt("New"), 1);
    EXPECT_EQ(FirstColumn(file, "PRAGMA user_version"), layout.version);
    layout.check(file);
  }
}

TEST_F(PrefsTest, ANewSaveCarriesItsFormatVersion) {
  { Prefs create(folder); }
  // The version is there although no key was ever set.
  EXPECT_EQ(FirstColumn(folder / "prefs.sqlite", "PRAGMA user_version"), "1");
}

// Another program's table of that name: no save of this game, and not damage either.
TEST_F(PrefsTest, ATableWithoutTheGamesColumnsIsLeftAlone) {
  const fs::path file = folder / "prefs.sqlite";
  fs::create_directories(folder);
  // The type column is missing, so this table cannot be read as a save.
  RunSql(file, "CREATE TABLE prefs(key TEXT, value); INSERT INTO prefs VALUES('Coins', 5);");
  const std::string original = ReadBytes(file);
  LogLines log;
  {
    Prefs prefs(folder);
    EXPECT_EQ(prefs.health(), SaveHealth::Failing);
    EXPECT_FALSE(prefs.WasRead());
    // The write is accepted by the call but must not reach the file, not even when the store
    // closes.
    prefs.SetInt("Coins", 6);
  }
  EXPECT_TRUE(BrokenFiles(folder).empty());
  // EXPECT_TRUE on a comparison keeps a failure from printing the whole binary file.
  EXPECT_TRUE(ReadBytes(file) == original) << "the file was changed";
}

// Before and after the text row, so that the order of the rows does not decide.
TEST_F(PrefsTest, AKeyStoredAsBytesIsIgnoredAndNeverOverridesTheTextKey) {
  // Blob and text are different values to SQLite, so the primary key lets both rows stand side by
  // side.
  for (const char* sql : {"INSERT INTO prefs VALUES(x'436f696e73', 'int', 555);"
                          "INSERT INTO prefs VALUES('Coins', 'int', 12345);",
                          "INSERT INTO prefs VALUES('Coins', 'int', 12345);"
                          "INSERT INTO prefs VALUES(x'436f696e73', 'int', 555);"}) {
    SCOPED_TRACE(sql);
    TempDir caseDir;
    { Prefs create(caseDir.path()); }
    const fs::path file = caseDir.path() / "prefs.sqlite";
    RunSql(file, sql);
    LogLines log;
    {
      Prefs prefs(caseDir.path());
      EXPECT_EQ(prefs.GetInt("Coins"), 12345);
      prefs.SetInt("Coins", 12000);
    }
    // One line for the blob row. It is counted before the store is opened again, because that open
    // meets the same row.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(StoredRow(file, "Coins"), "int 12000");
    Prefs reopened(caseDir.path());
    EXPECT_EQ(reopened.GetInt("Coins"), 12000);
  }
}

TEST_F(PrefsTest, NotANumberIsRefusedSoLaterFlushesStillSave) {
  LogLines log;
  {
    Prefs prefs(folder);
    prefs.SetFloat("speed", 3.0f);
    // SQLite stores a NaN as NULL, which a NOT NULL column rejects, so letting it through would
    // make the flush fail. It is refused at the setter, with one log line, and 3.0 stays.
    prefs.SetFloat("speed", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(prefs.GetFloat("speed"), 3.0f);
    EXPECT_EQ(log.lines.size(), 1u);
  }
  Prefs reopened(folder);
  EXPECT_EQ(reopened.GetFloat("speed"), 3.0f);
  EXPECT_EQ(log.lines.size(), 1u);
}

// Ways a player's file can go bad; each must be set aside intact and replaced by a fresh store.
struct Damage {
  const char* name;
  // Has to leave a bad file at the given path; the folder exists already.
  std::function<void(const fs::path& file)> apply;
};

std::vector<Damage> Damages() {
  return {
      {"garbage bytes",
       [](const fs::path& file) {
         WriteBytes(file, std::string(3000, '\x5a').append("not a store"));
       }},
      {"a damaged page",
       [](const fs::path& file) {
         {
           // Prefs takes the folder, not the file. The inner block closes it, so the bytes read
           // next are those of a finished store.
           Prefs prefs(file.parent_path());
           for (int i = 0; i < 300; ++i) prefs.SetInt("key" + std::to_string(i), i);
         }
         std::string bytes = ReadBytes(file);
         // 300 keys must fill more than 12288 bytes. With SQLite's default page size of 4096, the
         // bytes overwritten below are the second page. The first page, with header and schema,
         // stays intact, so the damage shows only when data is read.
         ASSERT_GT(bytes.size(), 3 * 4096u);
         bytes.replace(4096, 4096, std::string(4096, '\xff'));
         WriteBytes(file, bytes);
       }},
  };
}

TEST_F(PrefsTest, AnUnreadableFileIsSetAsideAndAFreshStoreStarts) {
  for (const Damage& damage : Damages()) {
    SCOPED_TRACE(damage.name);
    TempDir caseDir;
    const fs::path file = caseDir.path() / "prefs.sqlite";
    damage.apply(file);
    // Taken after the damage, since the set-aside file must match what the store found.
    const std::string original = ReadBytes(file);

    LogLines log;
    {
      Prefs prefs(caseDir.path());
      // Nothing may be rescued from the damaged store: this key was among the 300 written to it.
      EXPECT_FALSE(prefs.HasKey("key1"));
      prefs.SetInt("fresh", 1);
    }
    const std::vector<fs::path> broken = BrokenFiles(caseDir.path());
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_TRUE(ReadBytes(broken[0]) == original) << "the broken file was changed";
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(broken[0].filename().string()), std::string::npos) << log.lines[0];

    Prefs reopened(caseDir.path());
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
    // Still one line after another open, so the fresh store is read without complaint.
    EXPECT_EQ(log.lines.size(), 1u);
  }
}

TEST_F(PrefsTest, EveryBrokenFileIsKeptUnderItsOwnName) {
  const fs::path file = folder / "prefs.sqlite";
  fs::create_directories(folder);
  LogLines log;
  for (const char* content : {"first broken file", "second broken file"}) {
    // The second round overwrites the fresh store that the first one left under the same name. The
    // 4096 filler bytes are cut off again below, leaving just the two texts to compare.
    WriteBytes(file, std::string(4096, '#') + content);
    Prefs prefs(folder);  // likely within the same second: the names must still differ
  }
  std::vector<std::string> kept;
  for (const fs::path& broken : BrokenFiles(folder)) kept.push_back(ReadBytes(broken).substr(4096));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first broken file", "second broken file"}));
  EXPECT_EQ(log.lines.size(), 2u);
}

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
 public:
  // Keeps the pointer, not a copy of the name, so the name must outlive the object; string
  // literals do.
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    // The old value is copied before Set changes the variable, because the pointer from getenv may
    // then no longer hold. If there was none, saved_ stays empty and the destructor unsets the
    // variable.
    if (const char* old = std::getenv(name)) saved_ = old;
    Set(value);
  }
  ~ScopedEnv() { Set(saved_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

  void Set(const std::optional<std::string>& value) {
    // An empty string sets the variable to empty, which differs from unsetting it; the cases below
    // need both. The 1 lets setenv overwrite an existing value.
    value ? ::setenv(name_, value->c_str(), 1) : ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(PrefsDefaultFolder, FollowsTheDataHomeOnlyWhenItIsAbsolute) {
  const std::vector<std::pair<std::optional<std::string>, fs::path>> cases = {
      {"/data/home", "/data/home/parking"},
      {"relative/home", "/home/player/.local/share/parking"},
      {"", "/home/player/.local/share/parking"},
      {std::nullopt, "/home/player/.local/share/parking"},
  };
  // HOME is fixed, so the expected paths do not depend on the machine running the test.
  ScopedEnv home("HOME", "/home/player");
  ScopedEnv dataHome("XDG_DATA_HOME", std::nullopt);
  for (const auto& [value, expected] : cases) {
    dataHome.Set(value);
    EXPECT_EQ(Prefs::DefaultFolder(), expected) << value.value_or("(unset)");
  }
}

TEST_F(PrefsTest, TheCurrentStoreIsForgottenWhenItCloses) {
  {
    Prefs prefs(folder);
    Prefs::SetCurrent(&prefs);
    EXPECT_EQ(Prefs::Current(), &prefs);
  }
  // The destructor must clear the pointer, or Current() would lead to a destroyed object.
  EXPECT_EQ(Prefs::Current(), nullptr);
}

}  // namespace
