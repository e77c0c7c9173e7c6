/*
 * Tests the preferences store on real files: plain and enciphered values in normal use, then with
 * the database edited, damaged, locked, killed in mid-write, or on a full or read-only disk. A
 * typical test saves values, closes the store, changes the files directly, opens it again and
 * checks both the values and the number of error lines. Storage is shared by PlayerPrefs and
 * SecurePrefs, so one open or close affects both. It has to be closed before the database bytes
 * are rewritten or a child is forked, and errors_ is cleared just before the step whose lines are
 * counted.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <regex>

#include "platform/prefs_fixture.h"
#include "support/Tmpfs.h"

using platform::PlayerPrefs;
using platform::SecurePrefs;
using platform::Storage;
namespace fs = std::filesystem;

namespace {

// Reads byte for byte. A file that cannot be opened gives an empty string, the same as an empty
// file.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Truncating first means a shorter replacement leaves no tail of the old bytes.
void WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The database and everything SQLite keeps beside it.
std::string StoreBytes(const std::string& dir) {
  // The name prefix takes in prefs.db-wal, -shm and -journal, and also a damaged copy that was set
  // aside, but not prefs.lock.
  std::string all;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("prefs.db", 0) == 0) all += ReadAll(e.path());
  return all;
}

// Lists the damaged databases that were set aside. Names containing -wal are left out, so a
// write-ahead log moved along with its database does not count as a second one.
std::vector<std::string> AsideFiles(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string n = e.path().filename().string();
    if (n.rfind("prefs.db.corrupt-", 0) == 0 && n.find("-wal") == std::string::npos) names.push_back(n);
  }
  return names;
}

// A raw connection for editing the file behind the store's back.
struct RawDb {
  // SQLite does not read the file until the first statement, so SQLITE_OK here says nothing about
  // its contents.
  explicit RawDb(const std::string& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK); }
  // Closing rolls back an open transaction and drops its locks, which is how the tests below let
  // go of a lock they took.
  ~RawDb() { sqlite3_close(db); }
  // ASSERT_EQ leaves only this helper on failure; the calling test is marked failed but runs on.
  void Exec(const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  }
  // Returns names and boxes exactly as stored. The names are enciphered, so their order says
  // nothing about the order of the real keys, and a caller has to recognise a row by its stored
  // name.
  std::vector<std::pair<std::string, std::string>> SecureRows() {
    std::vector<std::pair<std::string, std::string>> rows;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT name, box FROM secure ORDER BY name", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
      auto col = [&](int i) {
        // The length comes from SQLite, because enciphered bytes may contain zeros that would end
        // a C string early.
        return std::string(static_cast<const char*>(sqlite3_column_blob(s, i)), sqlite3_column_bytes(s, i));
      };
      rows.emplace_back(col(0), col(1));
    }
    sqlite3_finalize(s);
    return rows;
  }
  // Replaces one row's box. Both values are bound as blobs, since in SQLite a text value never
  // equals a blob and the WHERE would match nothing. They are bound without a copy, so the strings
  // must live until the step is done.
  void SetBox(const std::string& name, const std::string& box) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "UPDATE secure SET box=?2 WHERE name=?1", -1, &s, nullptr);
    sqlite3_bind_blob(s, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    sqlite3_bind_blob(s, 2, box.data(), static_cast<int>(box.size()), SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
    // An UPDATE that matches no row also ends with SQLITE_DONE, so the count of changed rows is
    // what shows that the edit took place.
    EXPECT_EQ(sqlite3_changes(db), 1);
    sqlite3_finalize(s);
  }
  sqlite3* db = nullptr;
};

}  // namespace

TEST_F(PrefsTest, PlainValuesRoundTripAndSurviveRestart) {
  EXPECT_EQ(PlayerPrefs::GetInt("Coin", 1000), 1000);
  EXPECT_EQ(PlayerPrefs::GetFloat("f", 2.5f), 2.5f);
  EXPECT_EQ(PlayerPrefs::GetString("s", "none"), "none");
  // Reading with a default must not store it: the key is still absent after GetInt returned 1000.
  EXPECT_FALSE(PlayerPrefs::HasKey("Coin"));

  const std::string persian = "\xD8\xB2\xD8\xB9\xD9\x81\xD8\xB1\xD8\xA7\xD9\x86";  // "saffron" in Persian
  PlayerPrefs::SetInt("min", std::numeric_limits<int32_t>::min());
  PlayerPrefs::SetInt("max", std::numeric_limits<int32_t>::max());
  PlayerPrefs::SetFloat("f", -0.125f);
  PlayerPrefs::SetString("s", persian);
  PlayerPrefs::SetString("empty", "");
  // The explicit length keeps all three bytes; built from the literal alone, the string would stop
  // at the zero and hold just "a".
  PlayerPrefs::SetString("nul", std::string("a\0b", 3));
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("min", 0), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(PlayerPrefs::GetInt("max", 0), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(PlayerPrefs::GetFloat("f", 0), -0.125f);
  EXPECT_EQ(PlayerPrefs::GetString("s", ""), persian);
  EXPECT_EQ(PlayerPrefs::GetString("empty", "x"), "");
  EXPECT_EQ(PlayerPrefs::GetString("nul", ""), std::string("a\0b", 3));
  EXPECT_TRUE(PlayerPrefs::HasKey("empty"));

  // A value of another type is not that type's value.
  EXPECT_EQ(PlayerPrefs::GetInt("s", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetString("max", "d"), "d");
  EXPECT_EQ(PlayerPrefs::GetFloat("min", 1.5f), 1.5f);

  PlayerPrefs::SetInt("max", 3);  // overwrite
  EXPECT_EQ(PlayerPrefs::GetInt("max", 0), 3);
  PlayerPrefs::DeleteKey("max");
  EXPECT_FALSE(PlayerPrefs::HasKey("max"));
  EXPECT_EQ(PlayerPrefs::GetInt("max", -1), -1);
  // Missing keys and values of another type are ordinary cases and must not log an error.
  EXPECT_TRUE(errors_.empty());
}

TEST_F(PrefsTest, SecureValuesRoundTripAndSurviveRestart) {
  EXPECT_EQ(SecurePrefs::GetInt("Coin", 1000), 1000);
  EXPECT_EQ(SecurePrefs::GetLong("l", -5), -5);
  EXPECT_FALSE(SecurePrefs::HasKey("Coin"));

  SecurePrefs::SetInt("i", -42);
  SecurePrefs::SetLong("l", std::numeric_limits<int64_t>::min());
  // This needs more than 32 bits: cut down to an int it would read back as 0.
  SecurePrefs::SetLong("big", int64_t{1} << 40);
  SecurePrefs::SetFloat("f", 3.75f);
  SecurePrefs::SetString("s", "line one\nline two");
  SecurePrefs::SetString("empty", "");
  Reopen();
  EXPECT_EQ(SecurePrefs::GetInt("i", 0), -42);
  EXPECT_EQ(SecurePrefs::GetLong("l", 0), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(SecurePrefs::GetLong("big", 0), int64_t{1} << 40);
  EXPECT_EQ(SecurePrefs::GetFloat("f", 0), 3.75f);
  EXPECT_EQ(SecurePrefs::GetString("s", ""), "line one\nline two");
  EXPECT_EQ(SecurePrefs::GetString("empty", "x"), "");
  EXPECT_EQ(SecurePrefs::GetInt("big", 9), 9);  // a long is not an int
  EXPECT_TRUE(SecurePrefs::HasKey("i"));

  // The two stores do not share keys.
  PlayerPrefs::SetInt("i", 5);
  EXPECT_EQ(SecurePrefs::GetInt("i", 0), -42);
  SecurePrefs::DeleteKey("i");
  EXPECT_FALSE(SecurePrefs::HasKey("i"));
  EXPECT_EQ(PlayerPrefs::GetInt("i", 0), 5);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(PrefsTest, DeleteAllClearsBothStoresAndSecureDeleteAllOnlyItsOwn) {
  PlayerPrefs::SetInt("p", 1);
  SecurePrefs::SetInt("s", 1);
  SecurePrefs::DeleteAll();
  EXPECT_TRUE(PlayerPrefs::HasKey("p"));
  EXPECT_FALSE(SecurePrefs::HasKey("s"));

  SecurePrefs::SetInt("s", 1);
  // The plain store's DeleteAll is the wider one and takes the secure rows too. The reopen shows
  // that both are gone from the file and not just from the session.
  PlayerPrefs::DeleteAll();
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("p"));
  EXPECT_FALSE(SecurePrefs::HasKey("s"));
}

TEST_F(PrefsTest, EncipheredKeysAndValuesAreAbsentFromTheFile) {
  PlayerPrefs::SetString("PlainMarkerKey", "PlainMarkerValue");
  SecurePrefs::SetString("HiddenKeyName", "HiddenValueText");
  // In little-endian order this number is the bytes 23 01 FF 5A, which are searched for below
  // along with its decimal text.
  SecurePrefs::SetInt("HiddenCounter", 0x5AFF0123);
  for (int pass = 0; pass < 2; ++pass) {  // in the WAL while open, in the database after close
    SCOPED_TRACE(pass == 0 ? "open" : "closed");
    std::string bytes = StoreBytes(dir_);
    EXPECT_NE(bytes.find("PlainMarkerValue"), std::string::npos) << "the search does not see the file";
    for (const std::string& secret :
         {std::string("HiddenKeyName"), std::string("HiddenValueText"), std::string("HiddenCounter"),
          std::string("\x23\x01\xFF\x5A", 4), std::to_string(0x5AFF0123)})
      EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
    Storage::Close();
  }
}

TEST_F(PrefsTest, EditedEncipheredValueReadsAsDefaultWithAnErrorLine) {
  struct Edit {
    const char* name;
    std::function<void(std::string&)> apply;
  };
  // XOR changes the byte whatever its value was, while writing a constant could happen to leave it
  // as it is. The offsets depend on the layout of the box, so a new layout needs new offsets.
  const Edit edits[] = {
      {"nonce byte", [](std::string& b) { b[3] ^= 1; }},
      {"ciphertext byte", [](std::string& b) { b[25] ^= 0x40; }},
      {"tag byte", [](std::string& b) { b.back() ^= 0x80; }},
      {"truncated", [](std::string& b) { b.resize(20); }},
      {"emptied", [](std::string& b) { b.clear(); }},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    // Removes the value saved at the end of the previous round, so that exactly one row is there
    // to edit.
    SecurePrefs::DeleteAll();
    SecurePrefs::SetInt("Coin", 1234567);
    Storage::Close();
    {
      RawDb raw(DbPath());
      auto rows = raw.SecureRows();
      ASSERT_EQ(rows.size(), 1u);
      edit.apply(rows[0].second);
      raw.SetBox(rows[0].first, rows[0].second);
    }
    Storage::Open(dir_);
    // Cleared after the open, so the one line counted below comes from reading the edited value.
    errors_.clear();
    EXPECT_EQ(SecurePrefs::GetInt("Coin", 1000), 1000);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("failed authentication"), std::string::npos) << errors_[0];
    EXPECT_EQ(errors_[0].find("1234567"), std::string::npos) << "a value was logged";
    SecurePrefs::SetInt("Coin", 5);  // a later save replaces the bad row
    EXPECT_EQ(SecurePrefs::GetInt("Coin", 1000), 5);
  }
}

TEST_F(PrefsTest, ValueCopiedToAnotherKeysRowFails) {
  SecurePrefs::SetInt("Gem", 5);
  Storage::Close();
  // With only Gem saved, the single row must be Gem's. Its stored name is kept to find the row
  // again later, which relies on a key getting the same enciphered name after a reopen. The
  // temporary connection closes at the end of this statement, before the store opens.
  std::string gemName = RawDb(DbPath()).SecureRows().at(0).first;
  Storage::Open(dir_);
  SecurePrefs::SetInt("Coin", 10);
  Storage::Close();
  {
    RawDb raw(DbPath());
    auto rows = raw.SecureRows();
    ASSERT_EQ(rows.size(), 2u);
    const auto& gem = rows[0].first == gemName ? rows[0] : rows[1];
    const auto& coin = rows[0].first == gemName ? rows[1] : rows[0];
    raw.SetBox(coin.first, gem.second);  // the player copies the bigger number over
  }
  Storage::Open(dir_);
  errors_.clear();
  // A box is tied to the key it was saved under: Gem's box still reads as 5 in its own row but is
  // rejected in Coin's, which falls back to the default and logs the one error.
  EXPECT_EQ(SecurePrefs::GetInt("Coin", -1), -1);
  EXPECT_EQ(SecurePrefs::GetInt("Gem", -1), 5);
  EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(PrefsTest, AnotherPassphraseCannotReadTheValues) {
  SecurePrefs::SetInt("Coin", 77);
  Storage::Close();
  setenv("SAFFRON_PREFS_KEY", "a different passphrase", 1);
  Storage::Open(dir_);
  EXPECT_EQ(SecurePrefs::GetInt("Coin", 1000), 1000);
  // This save must not replace the row written under the first passphrase. The same key leads to a
  // different row under each passphrase, which is why 77 is still there at the end.
  SecurePrefs::SetInt("Coin", 3);
  EXPECT_EQ(SecurePrefs::GetInt("Coin", 1000), 3);
  Storage::Close();
  unsetenv("SAFFRON_PREFS_KEY");
  Storage::Open(dir_);
  EXPECT_EQ(SecurePrefs::GetInt("Coin", 1000), 77);
}

TEST_F(PrefsTest, CorruptFileIsMovedAsideAndAFreshStoreStarts) {
  struct Damage {
    const char* name;
    std::function<std::string(const std::string& good)> make;
  };
  const Damage damages[] = {
      {"garbage bytes",
       [](const std::string&) {
         // The fixed seed gives the same junk on each run, so a failure can be repeated.
         std::mt19937 rng(7);
         std::string junk(8192, '\0');
         for (char& c : junk) c = static_cast<char>(rng());
         return junk;
       }},
      // The header survives, the table pages do not: found at the first query, not at open.
      {"damaged pages",
       [](const std::string& good) {
         std::string bad = good;
         // Overwrites everything after the first 4096 bytes with a changing pattern: i = 4096 has
         // a low byte of 0 and gives 0xA5, the next gives 0xA4, and so on.
         for (size_t i = 4096; i < bad.size(); ++i) bad[i] = static_cast<char>(0xA5 ^ i);
         return bad;
       }},
  };
  // The whole name must match: eight digits, six digits and an optional further number, as in
  // prefs.db.corrupt-12345678-123456-2.
  const std::regex asideName(R"(prefs\.db\.corrupt-\d{8}-\d{6}(-\d+)?)");
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    PlayerPrefs::SetInt("Coin", 50);
    SecurePrefs::SetInt("Coin", 50);
    Storage::Close();
    // Drops the file set aside in the previous round, so the count of one below belongs to this
    // damage alone.
    for (const auto& name : AsideFiles(dir_)) fs::remove(fs::path(dir_) / name);
    // Read after the close, when the saves have moved from the -wal into prefs.db itself.
    const std::string bad = damage.make(ReadAll(DbPath()));
    WriteAll(DbPath(), bad);

    errors_.clear();
    Storage::Open(dir_);
    EXPECT_EQ(PlayerPrefs::GetInt("Coin", 1000), 1000);
    EXPECT_EQ(SecurePrefs::GetInt("Coin", 1000), 1000);
    EXPECT_TRUE(Storage::IsPersistent());
    // One line for the whole event, although values were lost from both stores.
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("corrupt"), std::string::npos) << errors_[0];

    auto aside = AsideFiles(dir_);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(std::regex_match(aside[0], asideName)) << aside[0];
    EXPECT_EQ(ReadAll(fs::path(dir_) / aside[0]), bad) << "the damaged file is kept as it was";

    PlayerPrefs::SetInt("After", 9);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("After", 0), 9);
    EXPECT_EQ(errors_.size(), 1u);
  }
}

TEST_F(PrefsTest, LockedFileIsNeverDiscarded) {
  PlayerPrefs::SetInt("Coin", 321);
  SecurePrefs::SetString("Name", "kept");
  Storage::Close();
  const std::string before = ReadAll(DbPath());
  {
    RawDb other(DbPath());  // another program holding the file
    // In exclusive locking mode SQLite keeps its lock after the COMMIT until the connection
    // closes, so the file stays locked to the end of this block.
    other.Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;");
    errors_.clear();
    // A lock is not damage: Open has to fail and fall back to memory, with the file neither moved
    // aside nor replaced by a fresh one.
    EXPECT_FALSE(Storage::Open(dir_));
    EXPECT_FALSE(Storage::IsPersistent());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("in memory"), std::string::npos) << errors_[0];
    // The session goes on in memory.
    PlayerPrefs::SetInt("Session", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Session", 0), 1);
    SecurePrefs::SetInt("Session", 2);
    EXPECT_EQ(SecurePrefs::GetInt("Session", 0), 2);
    // Closed while the other connection still holds the lock, so the session's values are dropped.
    // Afterwards the file must be byte for byte the same and hold no "Session" key.
    Storage::Close();
  }
  EXPECT_TRUE(AsideFiles(dir_).empty());
  EXPECT_EQ(ReadAll(DbPath()), before);
  Storage::Open(dir_);
  EXPECT_TRUE(Storage::IsPersistent());
  EXPECT_EQ(PlayerPrefs::GetInt("Coin", 0), 321);
  EXPECT_EQ(SecurePrefs::GetString("Name", ""), "kept");
  EXPECT_FALSE(PlayerPrefs::HasKey("Session"));
}

TEST_F(PrefsTest, UnwritableFolderKeepsTheSessionInMemory) {
  Storage::Close();
  // A plain file stands where a folder is needed, so making "saves" under it fails even for root,
  // whom permission bits would not stop.
  const std::string notADir = dir_ + "/file";
  WriteAll(notADir, "x");
  errors_.clear();
  EXPECT_FALSE(Storage::Open(notADir + "/saves"));
  EXPECT_EQ(errors_.size(), 1u);
  PlayerPrefs::SetInt("Coin", 4);
  EXPECT_EQ(PlayerPrefs::GetInt("Coin", 0), 4);
  EXPECT_EQ(ReadAll(notADir), "x");
}

TEST_F(PrefsTest, FirstUseOpensTheDefaultFolder) {
  Storage::Close();
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied now, because setenv may invalidate the pointer that getenv returned; later the pointer
  // is only compared with null.
  std::string saved = oldXdg ? oldXdg : "";
  // Points the default folder into the test's own one, so the automatic open below cannot touch
  // the real saves of whoever runs the test.
  setenv("XDG_DATA_HOME", dir_.c_str(), 1);
  EXPECT_EQ(platform::DefaultDataDir(), dir_ + "/saffron");
  PlayerPrefs::SetInt("Lazy", 1);
  EXPECT_EQ(Storage::DataDir(), dir_ + "/saffron");
  EXPECT_TRUE(fs::exists(dir_ + "/saffron/prefs.db"));
  setenv("XDG_DATA_HOME", "relative/path", 1);  // not absolute: ignored
  EXPECT_EQ(platform::DefaultDataDir().rfind("relative", 0), std::string::npos);
  if (oldXdg)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

// A child saves in a loop and reports each save that returned; it is killed at a random moment.
// Every reported save must read back, after every kill.
TEST_F(PrefsTest, KilledWriterKeepsEveryReturnedWrite) {
  Storage::Close();  // never carry an open connection across fork
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  constexpr int kRounds = 30;
  // Holds the highest index each round reported, or -1 for none, in which case the loop in check
  // does not run.
  std::vector<int> reached(kRounds, -1);
  auto key = [](int round, int i) {
    std::string k("r");  // appended: GCC 12 warns falsely (-Wrestrict) on a literal plus a string
    k += std::to_string(round) + "-" + std::to_string(i);
    return k;
  };
  // Odd indexes went to the plain store and even ones to the secure store, as in the child's loop.
  // The factor makes the long values outgrow 32 bits from i = 2148 on. A failed ASSERT_EQ ends
  // only this lambda, not the test.
  auto check = [&](int round) {
    for (int i = 0; i <= reached[round]; ++i) {
      if (i % 2)
        ASSERT_EQ(PlayerPrefs::GetInt(key(round, i), -1), i) << key(round, i);
      else
        ASSERT_EQ(SecurePrefs::GetLong(key(round, i), -1), i * 1000003LL) << key(round, i);
    }
  };
  for (int round = 0; round < kRounds; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      // The inherited sink would fill the child's own copy of errors_, which the parent never
      // sees.
      eng::Log::SetSink({});
      Storage::Open(dir_);
      for (int i = 0;; ++i) {
        if (i % 2)
          PlayerPrefs::SetInt(key(round, i), i);
        else
          SecurePrefs::SetLong(key(round, i), i * 1000003LL);
        // The index is sent only after its save has returned, so the parent may demand every index
        // it receives. A kill between the save and this write leaves a saved value unreported,
        // which check does not look for.
        if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
      }
    }
    // The parent has to give up its copy of the write end, or the read loop below would never
    // reach end of file after the child dies.
    close(fds[1]);
    // Half the rounds wait for the first save, so most kills land inside the write loop.
    if (round % 2) {
      int first;
      (void)!read(fds[0], &first, sizeof first);
      // This index has now left the pipe and the loop below will not see it again, so it is
      // recorded here in case no other follows.
      if (first == 0) reached[round] = 0;
    }
    usleep(std::uniform_int_distribution<int>(0, 20000)(rng));
    kill(pid, SIGKILL);
    // The child's locks last until it is gone, so it has to be reaped before the store is opened
    // here.
    waitpid(pid, nullptr, 0);
    // What the child wrote before it died stays in the pipe. Reading to the end leaves the last
    // reported index in reached[round].
    int i;
    while (read(fds[0], &i, sizeof i) == sizeof i) reached[round] = i;
    close(fds[0]);

    Storage::Open(dir_);
    EXPECT_TRUE(Storage::IsPersistent());
    check(round);
    Storage::Close();
  }
  Storage::Open(dir_);
  // Looks at all the rounds again, since recovery after a later kill must not undo saves from an
  // earlier one.
  for (int round = 0; round < kRounds; ++round) check(round);
  EXPECT_TRUE(AsideFiles(dir_).empty());
  EXPECT_TRUE(errors_.empty());
  int total = 0;
  // Indexes start at 0, so a last index of 6 means 7 saves, and -1 adds nothing.
  for (int r : reached) total += r + 1;
  RecordProperty("saves", total);
}

TEST_F(PrefsTest, WriteTransactionSavesAllOrNothing) {
  Storage::Close();
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    eng::Log::SetSink({});
    Storage::Open(dir_);
    // Saved outside a transaction, so it must survive; it also proves that the child had a working
    // store before it died.
    PlayerPrefs::SetInt("before", 1);
    Storage::Transaction outer;
    PlayerPrefs::SetInt("Coin", 10);
    {
      Storage::Transaction inner;  // joins the outer one
      SecurePrefs::SetInt("Gem", 20);
    }
    // SIGKILL runs no destructors, so the outer transaction never ends properly. Gem must be lost
    // along with Coin, which shows that the end of the inner scope did not commit by itself.
    raise(SIGKILL);  // dies before the outer one ends
    _exit(0);
  }
  waitpid(pid, nullptr, 0);
  Storage::Open(dir_);
  EXPECT_EQ(PlayerPrefs::GetInt("before", 0), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("Coin"));
  EXPECT_FALSE(SecurePrefs::HasKey("Gem"));
  {
    // The same two saves again, but here the scope ends normally and both values must be in the
    // file after the reopen.
    Storage::Transaction t;
    PlayerPrefs::SetInt("Coin", 10);
    SecurePrefs::SetInt("Gem", 20);
    EXPECT_EQ(SecurePrefs::GetInt("Gem", 0), 20) << "a transaction sees its own writes";
  }
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("Coin", 0), 10);
  EXPECT_EQ(SecurePrefs::GetInt("Gem", 0), 20);
  EXPECT_TRUE(errors_.empty());
}

// Another program holding the file's write lock past the busy timeout: the write waits in memory
// (reads see it), the player is told, and the next save after the lock is gone saves it all.
TEST_F(PrefsTest, WriteBlockedByAnotherWriterIsKeptAndSavedWhenTheLockGoes) {
  PlayerPrefs::SetInt("Coin", 321);
  SecurePrefs::SetInt("Gem", 4);
  ASSERT_TRUE(Storage::IsSaving());
  auto other = std::make_unique<RawDb>(DbPath());
  // Takes the write lock at once. In WAL mode readers are not held up by it, so only the store's
  // saves are blocked.
  other->Exec("BEGIN IMMEDIATE;");
  PlayerPrefs::SetInt("Coin", 5);
  SecurePrefs::SetInt("Gem", 6);
  EXPECT_FALSE(Storage::IsSaving());
  EXPECT_TRUE(Storage::IsPersistent()) << "the file is still the store";
  ASSERT_EQ(errors_.size(), 1u) << "one line for the whole run of failures";
  EXPECT_NE(errors_[0].find("trying again at the next save"), std::string::npos) << errors_[0];
  EXPECT_EQ(PlayerPrefs::GetInt("Coin", 0), 5);
  EXPECT_EQ(SecurePrefs::GetInt("Gem", 0), 6);
  other.reset();
  PlayerPrefs::SetInt("Other", 1);  // the next save takes the waiting ones along
  EXPECT_TRUE(Storage::IsSaving());
  {
    RawDb peek(DbPath());
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(peek.db, "SELECT value FROM prefs WHERE key='Coin'", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 5) << "in the file, not only in memory";
    sqlite3_finalize(st);
  }
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("Coin", 0), 5);
  EXPECT_EQ(SecurePrefs::GetInt("Gem", 0), 6);
  EXPECT_TRUE(AsideFiles(dir_).empty());
}

// What is still waiting when the game closes is saved then, if the file lets it.
TEST_F(PrefsTest, WaitingWritesAreSavedAtClose) {
  PlayerPrefs::SetInt("Coin", 1);
  auto other = std::make_unique<RawDb>(DbPath());
  other->Exec("BEGIN IMMEDIATE;");
  // Three waiting changes to one key. Only the last may count: a wrong order would leave 2 or no
  // value at all in place of 3.
  PlayerPrefs::SetInt("Coin", 2);
  PlayerPrefs::DeleteKey("Coin");
  PlayerPrefs::SetInt("Coin", 3);
  // The lock goes but no further save follows, so closing the store is the only chance to write
  // the value.
  other.reset();
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("Coin", 0), 3);
}

// A second copy of the game on the same folder is told so and touches nothing.
TEST_F(PrefsTest, SecondOpenOfAFolderInUseIsRefused) {
  PlayerPrefs::SetInt("Coin", 77);
  Storage::Close();
  int fd = ::open((dir_ + "/prefs.lock").c_str(), O_RDWR);
  ASSERT_GE(fd, 0) << "the first open made the lock file";
  // A flock belongs to the opened file and not to the process, so this descriptor can play the
  // part of another program. LOCK_NB makes the test fail instead of hang if the closed store still
  // held the lock.
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);  // another copy holds it
  const std::string before = StoreBytes(dir_);
  errors_.clear();
  EXPECT_FALSE(Storage::Open(dir_));
  EXPECT_TRUE(Storage::IsInUse());
  // This goes to memory only. The byte comparison after the close shows that the refused session
  // wrote nothing, and the last read still finds 77.
  PlayerPrefs::SetInt("Coin", 1);
  Storage::Close();
  EXPECT_EQ(StoreBytes(dir_), before);
  ::close(fd);
  Storage::Open(dir_);
  EXPECT_FALSE(Storage::IsInUse());
  EXPECT_EQ(PlayerPrefs::GetInt("Coin", 0), 77);
}

// prefs.db (or a file SQLite keeps beside it) that is not a plain file is never opened or
// followed, not even a named pipe that would hang the start; the session plays on in memory.
TEST_F(PrefsTest, StoreThatIsNotARegularFileIsRefusedWithoutOpeningIt) {
  Storage::Close();
  fs::remove(DbPath());
  const std::string target = dir_ + "/elsewhere";
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* says;
  } cases[] = {
      {"link to an empty file",
       [&] {
         // SQLite takes an empty file for a new database, so following this link would quietly
         // fill the target.
         WriteAll(target, "");
         fs::create_symlink(target, DbPath());
       },
       "symbolic link"},
      {"link to a device", [&] { fs::create_symlink("/dev/null", DbPath()); }, "symbolic link"},
      {"named pipe", [&] { ASSERT_EQ(mkfifo(DbPath().c_str(), 0600), 0); }, "named pipe"},
      {"folder", [&] { fs::create_directory(DbPath()); }, "folder"},
      {"linked -wal",
       [&] {
         // Here prefs.db itself is a plain file and only its companion is a link, so checking the
         // main file alone would not be enough.
         WriteAll(DbPath(), "");
         fs::create_symlink(target, DbPath() + "-wal");
       },
       "-wal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all deletes a link and not what it points to, works on the folder case too, and does
    // not mind a missing file.
    for (const char* f : {"", "-wal", "-shm", "-journal"}) fs::remove_all(DbPath() + f);
    WriteAll(target, "");
    c.make();
    errors_.clear();
    EXPECT_FALSE(Storage::Open(dir_));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(c.says), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find("in memory"), std::string::npos) << errors_[0];
    PlayerPrefs::SetInt("Coin", 9);
    EXPECT_EQ(PlayerPrefs::GetInt("Coin", 0), 9);
    Storage::Close();
    EXPECT_EQ(ReadAll(target), "") << "nothing written through a link";
    EXPECT_FALSE(fs::exists(target + "-wal"));
  }
}

// Damage that SQLite notices: every row that still reads and authenticates moves into the fresh
// store (the wallet and the tutorial flag among them); the damaged file is kept aside.
TEST_F(PrefsTest, DamagedStoreKeepsEveryRowThatStillReads) {
  struct Damage {
    const char* name;
    const char* lostKey;  // the plain row on the damaged bytes, or null when the whole page goes
  } damages[] = {{"one row's bytes", "Damaged-row"}, {"the plain table's page", nullptr}};
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    Storage::Close();
    // Starting from an empty folder, the set-aside file counted below can only come from this
    // round.
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    Storage::Open(dir_);
    PlayerPrefs::SetInt("IsTutorialPlayed", 1);
    // Each filler is one letter repeated 40 times, starting at 'a', so Filler4 holds the 40
    // letters 'e' checked below.
    for (int i = 0; i < 5; ++i) PlayerPrefs::SetString("Filler" + std::to_string(i), std::string(40, 'a' + i));
    PlayerPrefs::SetString("Damaged-row", std::string(200, 'z'));
    SecurePrefs::SetInt("-Coin", 1782);
    SecurePrefs::SetInt("-Gem", 3);
    Storage::Close();
    std::string bytes = ReadAll(DbPath());
    std::mt19937 rng(11);
    // Starting 24 bytes before the run of 'z' takes in the row's record header. Changing only the
    // text would go unnoticed, as SQLite keeps no checksum of it. The other case starts at 4096,
    // past the first page.
    size_t at = d.lostKey ? bytes.find(std::string(200, 'z')) - 24 : 4096;
    ASSERT_LT(at + 96, bytes.size());
    // The top bit of each byte is set. In SQLite's variable-length integers that bit means another
    // byte follows, so the sizes stored here turn into nonsense.
    for (size_t i = at; i < at + 96; ++i) bytes[i] = char(rng() | 0x80);
    WriteAll(DbPath(), bytes);

    errors_.clear();
    Storage::Open(dir_);
    // Where SQLite finds the damage: reading the damaged row, or any plain row.
    (void)PlayerPrefs::GetString(d.lostKey ? d.lostKey : "IsTutorialPlayed", "");
    // Secure rows have a table of their own, so they must survive both kinds of damage.
    EXPECT_EQ(SecurePrefs::GetInt("-Coin", 1000), 1782);
    EXPECT_EQ(SecurePrefs::GetInt("-Gem", 0), 3);
    // When the whole page is hit, nothing is promised about the plain rows, so they are checked
    // only in the first case.
    if (d.lostKey) {
      EXPECT_EQ(PlayerPrefs::GetInt("IsTutorialPlayed", 0), 1);
      EXPECT_EQ(PlayerPrefs::GetString("Filler4", ""), std::string(40, 'e'));
      EXPECT_FALSE(PlayerPrefs::HasKey(d.lostKey));
    }
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("corrupt"), std::string::npos) << errors_[0];
    EXPECT_EQ(AsideFiles(dir_).size(), 1u);
    EXPECT_TRUE(Storage::IsSaving());
    Reopen();
    EXPECT_EQ(SecurePrefs::GetInt("-Coin", 1000), 1782) << "saved in the fresh file";
  }
}

namespace {

using testsupport::Tmpfs;

// Fills the file system under dir; returns the filler's path.
std::string FillUp(const std::string& dir) {
  const std::string filler = dir + "/filler";
  int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::string block(65536, 'x');
  // Large blocks fill most of the space quickly. A short write counts as progress; the loop ends
  // when nothing more is accepted.
  while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
  }
  // Single bytes then use up whatever was too small for a whole block.
  block.resize(1);
  while (fd >= 0 && ::write(fd, block.data(), 1) > 0) {
  }
  if (fd >= 0) ::close(fd);
  return filler;
}

}  // namespace

// A full disk: the game plays on, the player is told, and what could not be saved is saved as
// soon as there is room again.
TEST_F(PrefsTest, FullDiskKeepsWhatIsUnsavedAndSavesItWhenThereIsRoom) {
  Storage::Close();
  Tmpfs disk(dir_ + "/disk", "512k");
  if (!disk.mounted) GTEST_SKIP() << "needs root to mount a small tmpfs";
  Storage::Open(disk.dir);
  SecurePrefs::SetInt("-Coin", 1000);
  const std::string filler = FillUp(disk.dir);
  int i = 0;
  // A full disk need not stop the first save, since SQLite can reuse room inside its own files.
  // Values are therefore added until one fails, with 400 as the limit.
  for (; i < 400 && Storage::IsSaving(); ++i)
    PlayerPrefs::SetString("Earned" + std::to_string(i), std::string(2000, 'e'));
  ASSERT_FALSE(Storage::IsSaving()) << "the disk never filled";
  // Changed while nothing can be written, so 1393 exists only in memory until the filler is
  // removed.
  SecurePrefs::SetInt("-Coin", 1393);
  EXPECT_EQ(SecurePrefs::GetInt("-Coin", 0), 1393);
  EXPECT_EQ(errors_.size(), 1u);
  fs::remove(filler);
  PlayerPrefs::SetInt("Later", 1);
  EXPECT_TRUE(Storage::IsSaving());
  Storage::Close();
  Storage::Open(disk.dir);
  EXPECT_EQ(SecurePrefs::GetInt("-Coin", 0), 1393);
  // The loop counts up once more after the failing save, so i - 1 is the first value that did not
  // reach the disk.
  EXPECT_EQ(PlayerPrefs::GetString("Earned" + std::to_string(i - 1), ""), std::string(2000, 'e'));
  Storage::Close();
}

// A read-only folder (where SQLite cannot even make the -shm beside the file): the saves are read
// as they are, the session plays on in memory, and nothing is written.
TEST_F(PrefsTest, ReadOnlyFolderShowsTheSavedProgress) {
  Storage::Close();
  Tmpfs disk(dir_ + "/disk", "1m");
  if (!disk.mounted) GTEST_SKIP() << "needs root to mount a read-only tmpfs";
  Storage::Open(disk.dir);
  SecurePrefs::SetInt("-Coin", 1782);
  PlayerPrefs::SetInt("IsTutorialPlayed", 1);
  // Linux refuses to make a file system read-only while a file on it is open for writing, so the
  // store closes first.
  Storage::Close();
  ASSERT_TRUE(disk.ReadOnly(true));
  const std::string before = StoreBytes(disk.dir);
  errors_.clear();
  // Open reports false because nothing can be saved, even though the earlier values were loaded
  // and are read below.
  EXPECT_FALSE(Storage::Open(disk.dir));
  EXPECT_FALSE(Storage::IsSaving());
  EXPECT_EQ(SecurePrefs::GetInt("-Coin", 1000), 1782);
  EXPECT_EQ(PlayerPrefs::GetInt("IsTutorialPlayed", 0), 1);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("starting from the saved values"), std::string::npos) << errors_[0];
  // Replaces the loaded 1782 for this session only; the comparison after the close shows that the
  // files did not change.
  SecurePrefs::SetInt("-Coin", 1800);
  EXPECT_EQ(SecurePrefs::GetInt("-Coin", 1000), 1800);
  Storage::Close();
  EXPECT_EQ(StoreBytes(disk.dir), before);
  disk.ReadOnly(false);
}
