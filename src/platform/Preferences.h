#pragma once
// The saved game: one SQLite file in the data folder holding two key-value stores.
//
//   Storage      opens and closes the file; every call below opens it lazily in DefaultDataDir().
//   PlayerPrefs  plain preferences (flags and counters that need no protection).
//   SecurePrefs  enciphered and authenticated preferences; key names are hidden too.
//
// Every Set/Delete is its own committed transaction, so a killed game keeps every write that
// returned. Reads go straight to the file (no cache). A missing key, a value of another type or
// a value that fails authentication reads as the default; nothing here throws or crashes.
// One copy of the game per data folder (a lock file held for the run; IsInUse tells the second).
// A write the file refuses for now (busy past the timeout, disk full) waits in memory, reads see
// it, and every later save and Close try again; IsSaving() is false meanwhile, for the notice.
// A corrupt file: every row that still reads and authenticates goes into a fresh file and the
// damaged one is moved aside. A read-only or locked file is read into memory and left alone; a
// store that is not a regular file (link, pipe, device) is never opened.
// Main thread use is expected; calls are serialised anyway (a Transaction holds the lock). The on-disk format is in
// README.md.
#include <cstdint>
#include <string>

namespace platform {

// $XDG_DATA_HOME/saffron, else ~/.local/share/saffron.
std::string DefaultDataDir();

class Storage {
 public:
  // Opens (creating the folder and the file) dataDir/prefs.db, closing any file open before.
  // False when the session had to fall back to memory; the stores still work.
  static bool Open(const std::string& dataDir);
  static void Close();
  static bool IsOpen();
  // False while the session keeps its saves in memory (read-only, refused or missing folder).
  static bool IsPersistent();
  // False while progress is not reaching the file: the session is in memory, or saves are waiting
  // because the file is busy or the disk is full (they are retried at every save and at Close).
  static bool IsSaving();
  // Open found the folder in use by another copy of the game (the session went on in memory).
  static bool IsInUse();
  static std::string DataDir();   // empty while closed
  static std::string FilePath();  // DataDir()/prefs.db

  // The calls made while one lives form one transaction: a write one saves all its writes or
  // none; a read one sees one consistent state (and takes the file's locks once, not per read).
  // Nested ones join the outermost. Keep them short: a write one blocks other writers.
  class Transaction {
   public:
    enum class Kind { Read, Write };
    explicit Transaction(Kind kind = Kind::Write) { Begin(kind); }
    ~Transaction() { End(); }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
  };

 private:
  static void Begin(Transaction::Kind kind);
  static void End();
};

class PlayerPrefs {
 public:
  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
  static void SetInt(const std::string& key, int32_t value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  // Every preference of the game, the enciphered ones included (they live in the same file).
  static void DeleteAll();
};

class SecurePrefs {
 public:
  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
  static void SetInt(const std::string& key, int32_t value);
  static int64_t GetLong(const std::string& key, int64_t defaultValue = 0);
  static void SetLong(const std::string& key, int64_t value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();  // the enciphered entries only
};

}  // namespace platform
