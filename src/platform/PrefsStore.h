#pragma once
// Inside the preferences store (Preferences.cpp is its face): the SQLite file and its statements,
// the values waiting to be saved, the folder's lock, the salvage of a damaged file and the
// enciphered rows. Only the store's own files include this.
#include <sodium.h>
#include <sqlite3.h>

#include <array>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace platform {
namespace prefs {

inline constexpr const char* kFileName = "prefs.db";
inline constexpr int kBusyTimeoutMs = 500;
inline constexpr const char* kDefaultPassphrase = "saffron: the coins stay honest (v1)";
inline constexpr const char* kNamesLabel = "saffron prefs names v1";
inline constexpr const char* kValuesLabel = "saffron prefs values v1";
inline constexpr const char* kBoxContext = "saffron-secure-v1:";
inline constexpr size_t kNameBytes = 32;
inline constexpr size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
inline constexpr size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;

// WAL with synchronous=NORMAL: a commit is one append to the WAL without fsync, and the WAL is
// synced before each checkpoint. A killed process loses nothing that returned; a power cut may
// lose the last few commits but never corrupts the file. FULL would add an fsync to every
// write, and the game writes preferences in the middle of play.
inline constexpr const char* kSchema =
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS secure(name BLOB PRIMARY KEY NOT NULL, box BLOB NOT NULL) WITHOUT ROWID;";

enum Stmt {
  kPlainGet,
  kPlainSet,
  kPlainHas,
  kPlainDelete,
  kPlainDeleteAll,
  kSecureGet,
  kSecureSet,
  kSecureHas,
  kSecureDelete,
  kSecureDeleteAll,
  kBeginRead,
  kBeginWrite,
  kCommit,
  kRollback,
  kStmtCount
};
inline constexpr const char* kSql[kStmtCount] = {
    "SELECT value FROM prefs WHERE key=?1",
    "INSERT INTO prefs(key,value) VALUES(?1,?2) ON CONFLICT(key) DO UPDATE SET value=excluded.value",
    "SELECT 1 FROM prefs WHERE key=?1",
    "DELETE FROM prefs WHERE key=?1",
    "DELETE FROM prefs",
    "SELECT box FROM secure WHERE name=?1",
    "INSERT INTO secure(name,box) VALUES(?1,?2) ON CONFLICT(name) DO UPDATE SET box=excluded.box",
    "SELECT 1 FROM secure WHERE name=?1",
    "DELETE FROM secure WHERE name=?1",
    "DELETE FROM secure",
    "BEGIN",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

// A value written but not yet in the file (the file was busy, full or failing): reads see it, and
// every later write and the close try again to save it.
struct Unsaved {
  int type = 0;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB; 0 = deleted
  sqlite3_int64 i = 0;
  double d = 0;
  std::string bytes;
};
struct UnsavedTable {
  bool cleared = false;  // DeleteAll: every row not listed below is gone
  std::map<std::string, Unsaved> rows;
  bool Empty() const { return !cleared && rows.empty(); }
};

struct State {
  bool open = false;
  bool memory = false;
  bool inUse = false;    // another copy of the game holds the folder's lock
  bool failing = false;  // the last save did not reach the file
  int lockFd = -1;
  UnsavedTable unsaved[2];  // 0 plain, 1 secure
  std::string dir, path;
  sqlite3* db = nullptr;
  sqlite3_stmt* stmts[kStmtCount] = {};
  unsigned char nameKey[32] = {};
  unsigned char boxKey[32] = {};
  bool cryptoReady = false;
  int transactionDepth = 0;
  bool beginFailed = false;  // the outermost transaction's BEGIN did not take
};

extern State g;
// Recursive so that a Transaction can hold it across the calls made inside it.
extern std::recursive_mutex g_mutex;

inline constexpr int kPlain = 0, kSecure = 1;

struct Row {
  std::string key;
  int type = 0;
  sqlite3_int64 i = 0;
  double d = 0;
  std::string bytes;
};

enum class Kind : unsigned char { String = 's', Int = 'i', Long = 'l', Float = 'f' };

using Name = std::array<unsigned char, kNameBytes>;

bool IsCorrupt(int rc);
bool IsOk(int rc);
std::string ErrorText(sqlite3* db, int rc);
void FinalizeStatements();
void CloseConnection();
int PrepareConnection(sqlite3* db, std::string* error);
int ConnectFile(std::string* error);
std::string Timestamp();
bool MoveAside(std::string* aside);
sqlite3* OpenPrivateCopy(std::string* tempDir);
bool BackupInto(sqlite3* to, sqlite3* from);
void FallBackToMemory(const std::string& why, bool readFile = true);
std::string ColumnBytes(sqlite3_stmt* s, int col);
std::map<std::string, Row> ReadableRows(sqlite3* db, const char* table, const char* keyCol, const char* valueCol);
void Salvage(std::vector<Row>* plain, std::vector<Row>* secure, int* dropped);
void RecoverFromCorruption(const std::string& why);
void DeriveKeys();
void BindText(sqlite3_stmt* s, int i, const std::string& v);
void BindBlob(sqlite3_stmt* s, int i, const void* p, size_t n);
int ApplyUnsaved();
bool HasUnsaved();
void ClearUnsaved();
size_t UnsavedCount();
void Saved();
void SaveFailed(const std::string& error);
void CommitOrKeep(int rc);
void Flush();
const Unsaved* Waiting(int table, const std::string& key, bool* decided);
void Write(int table, const std::string& key, Unsaved value);
void CloseLocked();
bool OpenLocked(const std::string& dataDir);
void TakeLock();
std::string OddFile();
void EnsureOpen();
int StepOnce(Stmt which);
bool HasRow(int table, const std::string& key);
Name RowName(const std::string& key);
std::string NameBytes(const Name& n);
void AssociatedData(const unsigned char* name, unsigned char* out);
std::optional<std::string> OpenBox(const std::string& name, const std::string& box);
bool BoxOpens(const std::string& name, const std::string& box);
void SecureSet(const std::string& key, Kind kind, const void* payload, size_t size);
std::optional<std::string> SecureGet(const std::string& key, Kind kind);
int InsertRows(const std::vector<Row>& plain, const std::vector<Row>& secure);

// One statement run to its end with the binding bind makes; the step's code.
template <class Bind>
int Exec(Stmt which, Bind bind) {
  sqlite3_stmt* s = g.stmts[which];
  if (!s) return SQLITE_MISUSE;
  bind(s);
  int rc = sqlite3_step(s);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Runs one read with a fresh binding. op binds, steps and reads; it returns the step's code. A
// corrupt file is salvaged into a fresh one and a file that stopped reading moves the session to
// memory; either way the read is tried again on the new store.
template <class Op>
bool Run(Stmt which, const char* what, Op op) {
  EnsureOpen();
  for (int attempt = 0; attempt < 3; ++attempt) {
    sqlite3_stmt* s = g.stmts[which];
    if (!s) return false;
    int rc = op(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (IsOk(rc)) return true;
    std::string error = ErrorText(g.db, rc);
    if (IsCorrupt(rc) && !g.memory) {
      RecoverFromCorruption(error);
    } else if (!g.memory && rc != SQLITE_MISUSE && rc != SQLITE_TOOBIG && rc != SQLITE_NOMEM) {
      FallBackToMemory(std::string("failed to ") + what + " (" + error + ")");
    } else {
      eng::Log::Error(std::string("Preferences: failed to ") + what + " (" + error + ")");
      return false;
    }
  }
  return false;
}

}  // namespace prefs
}  // namespace platform
