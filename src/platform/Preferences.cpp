#include "platform/Preferences.h"

#include <sodium.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <map>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <unistd.h>

#include "engine/Log.h"

namespace platform {
namespace fs = std::filesystem;

std::string DefaultDataDir() {
  // XDG says a relative XDG_DATA_HOME is to be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/saffron";
  const char* home = std::getenv("HOME");
  if (!home || !home[0]) {
    const passwd* pw = getpwuid(getuid());
    home = pw ? pw->pw_dir : nullptr;
  }
  if (home && home[0]) return std::string(home) + "/.local/share/saffron";
  return "saffron-data";
}

namespace {

constexpr const char* kFileName = "prefs.db";
constexpr int kBusyTimeoutMs = 500;
constexpr const char* kDefaultPassphrase = "saffron: the coins stay honest (v1)";
constexpr const char* kNamesLabel = "saffron prefs names v1";
constexpr const char* kValuesLabel = "saffron prefs values v1";
constexpr const char* kBoxContext = "saffron-secure-v1:";
constexpr size_t kNameBytes = 32;
constexpr size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;

// WAL with synchronous=NORMAL: a commit is one append to the WAL without fsync, and the WAL is
// synced before each checkpoint. A killed process loses nothing that returned; a power cut may
// lose the last few commits but never corrupts the file. FULL would add an fsync to every
// write, and the game writes preferences in the middle of play.
constexpr const char* kSchema =
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS secure(name BLOB PRIMARY KEY NOT NULL, box BLOB NOT NULL) WITHOUT ROWID;";

enum Stmt {
  kPlainGet, kPlainSet, kPlainHas, kPlainDelete, kPlainDeleteAll,
  kSecureGet, kSecureSet, kSecureHas, kSecureDelete, kSecureDeleteAll,
  kBeginRead, kBeginWrite, kCommit, kRollback,
  kStmtCount
};
constexpr const char* kSql[kStmtCount] = {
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
  bool inUse = false;       // another copy of the game holds the folder's lock
  bool failing = false;     // the last save did not reach the file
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

State g;
// Recursive so that a Transaction can hold it across the calls made inside it.
std::recursive_mutex g_mutex;

constexpr int kPlain = 0, kSecure = 1;

bool IsCorrupt(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}
bool IsOk(int rc) { return rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE; }

std::string ErrorText(sqlite3* db, int rc) {
  const char* msg = db ? sqlite3_errmsg(db) : nullptr;
  return msg && *msg ? msg : sqlite3_errstr(rc);
}

int StepOnce(Stmt which);

void FinalizeStatements() {
  for (auto& s : g.stmts) {
    sqlite3_finalize(s);
    s = nullptr;
  }
}

void CloseConnection() {
  FinalizeStatements();
  if (g.db) sqlite3_close(g.db);
  g.db = nullptr;
}

// Schema and statements on an open connection. Returns the first failing code.
int PrepareConnection(sqlite3* db, std::string* error) {
  char* msg = nullptr;
  int rc = sqlite3_exec(db, kSchema, nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) {
    *error = msg ? msg : sqlite3_errstr(rc);
    sqlite3_free(msg);
    return rc;
  }
  for (int i = 0; i < kStmtCount; ++i) {
    rc = sqlite3_prepare_v3(db, kSql[i], -1, SQLITE_PREPARE_PERSISTENT, &g.stmts[i], nullptr);
    if (rc != SQLITE_OK) {
      *error = ErrorText(db, rc);
      return rc;
    }
  }
  return SQLITE_OK;
}

// Opens g.path as the session's store. On failure leaves no connection and returns the code.
int ConnectFile(std::string* error) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(g.path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                           nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Reading the journal mode is the first touch of the file: a non-database fails here.
    char* msg = nullptr;
    rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) *error = msg ? msg : sqlite3_errstr(rc);
    sqlite3_free(msg);
  } else {
    *error = ErrorText(db, rc);
  }
  if (rc == SQLITE_OK) {
    g.db = db;
    rc = PrepareConnection(db, error);
    if (rc == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1) {
      rc = SQLITE_READONLY;
      *error = "the file is read-only";
    }
    if (rc != SQLITE_OK) CloseConnection();
    return rc;
  }
  sqlite3_close(db);
  return rc;
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Moves the file (and its WAL, which must never meet a fresh database) aside. False when it could
// not be moved, in which case nothing was removed either.
bool MoveAside(std::string* aside) {
  std::string base = g.path + ".corrupt-" + Timestamp();
  std::string target = base;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  fs::rename(g.path, target, ec);
  if (ec) return false;
  for (const char* suffix : {"-wal", "-journal"}) {
    if (fs::exists(g.path + suffix, ec)) fs::rename(g.path + suffix, target + suffix, ec);
  }
  fs::remove(g.path + "-shm", ec);
  *aside = target;
  return true;
}

// Copies the file and its WAL into a private folder and opens the copy: reads a store that cannot be
// opened where it is (a read-only folder where SQLite cannot make the -shm beside it, a file held
// by another program). Null when even that fails.
sqlite3* OpenPrivateCopy(std::string* tempDir) {
  char tmpl[] = "/tmp/saffron-prefs-copy-XXXXXX";
  if (!mkdtemp(tmpl)) return nullptr;
  *tempDir = tmpl;
  std::error_code ec;
  const std::string copy = *tempDir + "/" + kFileName;
  fs::copy_file(g.path, copy, ec);
  if (ec) return nullptr;
  if (fs::exists(g.path + "-wal", ec)) fs::copy_file(g.path + "-wal", copy + "-wal", ec);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

bool BackupInto(sqlite3* to, sqlite3* from) {
  sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
  if (!backup) return false;
  bool ok = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
  sqlite3_backup_finish(backup);
  return ok;
}

int ApplyUnsaved();

// The session goes on in memory, starting from what can still be read of the file (unless
// readFile is false: a file that is not what it seems is never opened). The file is never
// touched again this session; what was waiting to be saved is kept.
void FallBackToMemory(const std::string& why, bool readFile = true) {
  FinalizeStatements();
  sqlite3* source = g.db;
  g.db = nullptr;
  sqlite3* mem = nullptr;
  sqlite3_open_v2(":memory:", &mem, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::error_code ec;
  bool copied = false;
  if (mem && readFile) {
    if (!source && fs::exists(g.path, ec)) {
      if (sqlite3_open_v2(g.path.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
        sqlite3_close(source);
        source = nullptr;
      } else {
        sqlite3_busy_timeout(source, kBusyTimeoutMs);
      }
    }
    if (source) copied = BackupInto(mem, source);
    if (!copied && fs::exists(g.path, ec)) {
      std::string temp;
      if (sqlite3* copy = OpenPrivateCopy(&temp)) {
        copied = BackupInto(mem, copy);
        sqlite3_close(copy);
      }
      if (!temp.empty()) fs::remove_all(temp, ec);
    }
  }
  if (source) sqlite3_close(source);
  g.db = mem;
  g.memory = true;
  std::string error;
  if (!mem || PrepareConnection(mem, &error) != SQLITE_OK) {
    // Out of memory at this point: nothing sensible is left; every call reads its default.
    CloseConnection();
    eng::Log::Error("Preferences: cannot start the in-memory store (" + error + ")");
  }
  eng::Log::Error("Preferences: " + g.path + " " + why + "; this session keeps its saves in memory" +
                  (copied ? " (starting from the saved values)" : " (starting empty)") +
                  " and the file is left as it is");
  if (g.db) ApplyUnsaved();
}

// ---- salvage of a damaged file

struct Row {
  std::string key;
  int type = 0;
  sqlite3_int64 i = 0;
  double d = 0;
  std::string bytes;
};

std::string ColumnBytes(sqlite3_stmt* s, int col) {
  const void* p = col >= 0 ? sqlite3_column_blob(s, col) : nullptr;
  return p ? std::string(static_cast<const char*>(p), sqlite3_column_bytes(s, col)) : std::string();
}

// Every row of a table that still reads: forward until the first damaged page, then backward from
// the end until the same, so only the rows on damaged pages are lost.
std::map<std::string, Row> ReadableRows(sqlite3* db, const char* table, const char* keyCol, const char* valueCol) {
  std::map<std::string, Row> rows;
  for (const char* order : {"ASC", "DESC"}) {
    std::string sql = std::string("SELECT ") + keyCol + "," + valueCol + " FROM " + table + " ORDER BY " + keyCol +
                      " " + order;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
      sqlite3_finalize(s);
      continue;
    }
    while (sqlite3_step(s) == SQLITE_ROW) {
      Row r;
      r.key = ColumnBytes(s, 0);
      r.type = sqlite3_column_type(s, 1);
      if (r.type == SQLITE_INTEGER) r.i = sqlite3_column_int64(s, 1);
      else if (r.type == SQLITE_FLOAT) r.d = sqlite3_column_double(s, 1);
      else if (r.type == SQLITE_TEXT || r.type == SQLITE_BLOB) r.bytes = ColumnBytes(s, 1);
      else continue;
      if (!rows.emplace(r.key, r).second) break;  // met the rows read the other way
    }
    sqlite3_finalize(s);
  }
  return rows;
}

bool BoxOpens(const std::string& name, const std::string& box);

// Reads what can be saved from the damaged file: plain rows as they are, enciphered rows that
// still authenticate. Counts what was found and what was dropped.
void Salvage(std::vector<Row>* plain, std::vector<Row>* secure, int* dropped) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(g.path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  for (auto& [k, r] : ReadableRows(db, "prefs", "key", "value"))
    if (r.type == SQLITE_INTEGER || r.type == SQLITE_FLOAT || r.type == SQLITE_TEXT) plain->push_back(r);
    else ++*dropped;
  for (auto& [k, r] : ReadableRows(db, "secure", "name", "box")) {
    if (r.type == SQLITE_BLOB && r.key.size() == kNameBytes && BoxOpens(r.key, r.bytes)) secure->push_back(r);
    else ++*dropped;
  }
  sqlite3_close(db);
}

int InsertRows(const std::vector<Row>& plain, const std::vector<Row>& secure);

// A damaged file: what still reads and authenticates goes into a fresh store, and the damaged file
// is kept aside for inspection.
void RecoverFromCorruption(const std::string& why) {
  CloseConnection();
  std::vector<Row> plain, secure;
  int dropped = 0;
  Salvage(&plain, &secure, &dropped);
  std::string aside;
  if (!MoveAside(&aside)) {
    FallBackToMemory("is corrupt (" + why + ") and could not be moved aside");
    return;
  }
  std::string error;
  int rc = ConnectFile(&error);
  if (rc != SQLITE_OK) {
    FallBackToMemory("cannot be created (" + error + ")", false);
    InsertRows(plain, secure);
    return;
  }
  rc = InsertRows(plain, secure);
  eng::Log::Error("Preferences: " + g.path + " is corrupt (" + why + "); moved it to " + aside +
                  " and started a fresh store with the " + std::to_string(plain.size() + secure.size()) +
                  " saved values that still read" +
                  (dropped ? " (" + std::to_string(dropped) + " damaged ones dropped)" : std::string()) +
                  (rc == SQLITE_OK ? "" : "; copying them failed: " + std::string(sqlite3_errstr(rc))));
}

void DeriveKeys() {
  g.cryptoReady = sodium_init() >= 0;
  if (!g.cryptoReady) {
    eng::Log::Error("SecurePrefs: libsodium failed to start; enciphered values read as defaults");
    return;
  }
  const char* env = std::getenv("SAFFRON_PREFS_KEY");
  std::string pass = env && env[0] ? env : kDefaultPassphrase;
  auto derive = [&](unsigned char* out, const char* label) {
    crypto_generichash(out, 32, reinterpret_cast<const unsigned char*>(pass.data()), pass.size(),
                       reinterpret_cast<const unsigned char*>(label), std::strlen(label));
  };
  derive(g.nameKey, kNamesLabel);
  derive(g.boxKey, kValuesLabel);
  sodium_memzero(pass.data(), pass.size());
}

int StepOnce(Stmt which);

void BindText(sqlite3_stmt* s, int i, const std::string& v) {
  sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
}
void BindBlob(sqlite3_stmt* s, int i, const void* p, size_t n) {
  sqlite3_bind_blob(s, i, p, static_cast<int>(n), SQLITE_STATIC);
}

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

// Writes what is waiting into the open connection (inside the caller's transaction). A value the
// file can never take (too big) is dropped with an error line rather than blocking the rest.
int ApplyUnsaved() {
  for (int t : {kPlain, kSecure}) {
    UnsavedTable& table = g.unsaved[t];
    if (table.cleared) {
      int rc = Exec(t == kPlain ? kPlainDeleteAll : kSecureDeleteAll, [](sqlite3_stmt*) {});
      if (rc != SQLITE_OK) return rc;
    }
    for (auto it = table.rows.begin(); it != table.rows.end();) {
      const std::string& key = it->first;
      const Unsaved& u = it->second;
      auto bindKey = [&](sqlite3_stmt* s) {
        if (t == kPlain) BindText(s, 1, key);
        else BindBlob(s, 1, key.data(), key.size());
      };
      int rc;
      if (u.type == 0) {
        rc = Exec(t == kPlain ? kPlainDelete : kSecureDelete, bindKey);
      } else {
        rc = Exec(t == kPlain ? kPlainSet : kSecureSet, [&](sqlite3_stmt* s) {
          bindKey(s);
          if (u.type == SQLITE_INTEGER) sqlite3_bind_int64(s, 2, u.i);
          else if (u.type == SQLITE_FLOAT) sqlite3_bind_double(s, 2, u.d);
          else if (u.type == SQLITE_TEXT) BindText(s, 2, u.bytes);
          else BindBlob(s, 2, u.bytes.data(), u.bytes.size());
        });
      }
      if (rc == SQLITE_TOOBIG || rc == SQLITE_MISUSE || rc == SQLITE_RANGE) {
        eng::Log::Error(std::string("Preferences: a value could not be saved (") + sqlite3_errstr(rc) + "); dropped");
        it = table.rows.erase(it);
        continue;
      }
      if (rc != SQLITE_OK) return rc;
      ++it;
    }
  }
  return SQLITE_OK;
}

bool HasUnsaved() { return !g.unsaved[kPlain].Empty() || !g.unsaved[kSecure].Empty(); }

void ClearUnsaved() {
  for (auto& t : g.unsaved) t = UnsavedTable{};
}

size_t UnsavedCount() {
  size_t n = 0;
  for (auto& t : g.unsaved) n += t.rows.size() + (t.cleared ? 1 : 0);
  return n;
}

void Saved() {
  ClearUnsaved();
  if (g.failing) eng::Log::Info("Preferences: saving to " + g.path + " works again; everything is saved");
  g.failing = false;
}

// A save that did not reach the file: the values stay waiting; one error line per run of failures.
void SaveFailed(const std::string& error) {
  if (!g.failing)
    eng::Log::Error("Preferences: cannot save to " + g.path + " (" + error +
                    "); keeping what is unsaved in memory and trying again at the next save");
  g.failing = true;
}

void Flush();

// The end of a save attempt with the transaction open: commit it, or put everything back.
void CommitOrKeep(int rc) {
  if (rc == SQLITE_OK) rc = StepOnce(kCommit);
  if (rc == SQLITE_DONE || rc == SQLITE_OK) {
    Saved();
    return;
  }
  std::string error = ErrorText(g.db, rc);
  if (g.db && !sqlite3_get_autocommit(g.db)) StepOnce(kRollback);
  if (IsCorrupt(rc) && !g.memory) {
    RecoverFromCorruption(error);
    Flush();
  } else {
    SaveFailed(error);
  }
}

// Saves what is waiting, in one transaction. Outside transactions only.
void Flush() {
  if (!g.db || !HasUnsaved()) return;
  int rc = StepOnce(kBeginWrite);
  if (rc != SQLITE_DONE) {
    std::string error = ErrorText(g.db, rc);
    if (IsCorrupt(rc) && !g.memory) {
      RecoverFromCorruption(error);
      if (g.db && StepOnce(kBeginWrite) == SQLITE_DONE) CommitOrKeep(ApplyUnsaved());
      return;
    }
    SaveFailed(error);
    return;
  }
  CommitOrKeep(ApplyUnsaved());
}

// The row a read must see when it is waiting to be saved: set (decided, row), deleted (decided,
// null) or not waiting (not decided: read the file).
const Unsaved* Waiting(int table, const std::string& key, bool* decided) {
  const UnsavedTable& t = g.unsaved[table];
  auto it = t.rows.find(key);
  *decided = it != t.rows.end() || t.cleared;
  if (it == t.rows.end() || it->second.type == 0) return nullptr;
  return &it->second;
}

void Write(int table, const std::string& key, Unsaved value) {
  g.unsaved[table].rows[key] = std::move(value);
  if (g.transactionDepth == 0) Flush();
}

void TakeLock();
std::string OddFile();

void CloseLocked() {
  if (g.db && !sqlite3_get_autocommit(g.db)) CommitOrKeep(SQLITE_OK);
  Flush();
  if (HasUnsaved() && !g.memory)
    eng::Log::Error("Preferences: " + std::to_string(UnsavedCount()) + " values could not be saved to " + g.path +
                    " before closing");
  CloseConnection();
  if (g.lockFd >= 0) close(g.lockFd);  // releases the folder's lock
  sodium_memzero(g.nameKey, sizeof g.nameKey);
  sodium_memzero(g.boxKey, sizeof g.boxKey);
  g = State{};
}

bool OpenLocked(const std::string& dataDir) {
  CloseLocked();
  g.open = true;
  g.dir = dataDir.empty() ? std::string(".") : dataDir;
  g.path = (fs::path(g.dir) / kFileName).string();
  DeriveKeys();
  std::error_code ec;
  fs::create_directories(g.dir, ec);
  TakeLock();
  if (g.inUse) {
    FallBackToMemory("is in use by another copy of the game", false);
    return false;
  }
  if (std::string odd = OddFile(); !odd.empty()) {
    FallBackToMemory(odd, false);
    return false;
  }
  std::string error;
  int rc = ConnectFile(&error);
  if (IsCorrupt(rc)) {
    RecoverFromCorruption(error);
  } else if (rc != SQLITE_OK) {
    FallBackToMemory("cannot be opened for writing (" + error + ")");
  }
  return !g.memory;
}

// One copy of the game per data folder: two would each read a balance and write their own over
// the other's. The lock is the kernel's (flock), so a killed game never leaves it behind. A folder
// where no lock file can be made (read-only) is opened without one.
void TakeLock() {
  const std::string lockPath = (fs::path(g.dir) / "prefs.lock").string();
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    g.inUse = errno == EWOULDBLOCK;
    return;
  }
  g.lockFd = fd;
}

// The store and the files SQLite keeps beside it must be plain files: a link would be followed to
// wherever it points and a named pipe or device would hang or be written. Looked at without
// opening or following anything. Empty when all is well, else why not.
std::string OddFile() {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    struct stat st {};
    const std::string file = g.path + suffix;
    if (lstat(file.c_str(), &st) != 0 || S_ISREG(st.st_mode)) continue;
    const char* kind = S_ISLNK(st.st_mode)    ? "a symbolic link"
                       : S_ISFIFO(st.st_mode) ? "a named pipe"
                       : S_ISDIR(st.st_mode)  ? "a folder"
                       : S_ISSOCK(st.st_mode) ? "a socket"
                                              : "a device";
    return *suffix ? std::string("has ") + file + " beside it, which is " + kind + ", not a regular file"
                   : std::string("is ") + kind + ", not a regular file; it is not opened";
  }
  return "";
}

void EnsureOpen() {
  if (!g.open) OpenLocked(DefaultDataDir());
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

// Begin/commit/rollback: a plain step whose code the caller looks at.
int StepOnce(Stmt which) {
  sqlite3_stmt* s = g.stmts[which];
  if (!s) return SQLITE_MISUSE;
  int rc = sqlite3_step(s);
  sqlite3_reset(s);
  return rc;
}

// ---- plain ----

// The plain value of key when it has the wanted column type: from what waits to be saved, else
// from the file.
template <class FromRow, class FromColumn>
void PlainGet(const std::string& key, int type, FromRow fromRow, FromColumn fromColumn) {
  EnsureOpen();
  bool decided = false;
  if (const Unsaved* u = Waiting(kPlain, key, &decided); decided) {
    if (u && u->type == type) fromRow(*u);
    return;
  }
  Run(kPlainGet, "read a preference", [&](sqlite3_stmt* s) {
    BindText(s, 1, key);
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW && sqlite3_column_type(s, 0) == type) fromColumn(s);
    return rc;
  });
}

bool HasRow(int table, const std::string& key) {
  EnsureOpen();
  bool decided = false;
  if (const Unsaved* u = Waiting(table, key, &decided); decided) return u != nullptr;
  bool found = false;
  Run(table == kPlain ? kPlainHas : kSecureHas, "read a preference", [&](sqlite3_stmt* s) {
    if (table == kPlain) BindText(s, 1, key);
    else BindBlob(s, 1, key.data(), key.size());
    int rc = sqlite3_step(s);
    found = rc == SQLITE_ROW;
    return rc;
  });
  return found;
}

// ---- enciphered ----

enum class Kind : unsigned char { String = 's', Int = 'i', Long = 'l', Float = 'f' };

using Name = std::array<unsigned char, kNameBytes>;

Name RowName(const std::string& key) {
  Name name{};
  crypto_generichash(name.data(), name.size(), reinterpret_cast<const unsigned char*>(key.data()),
                     key.size(), g.nameKey, sizeof g.nameKey);
  return name;
}

std::string NameBytes(const Name& n) { return std::string(reinterpret_cast<const char*>(n.data()), n.size()); }

// Associated data: the row's name, so a box copied to another row fails to open.
void AssociatedData(const unsigned char* name, unsigned char* out) {
  std::memcpy(out, kBoxContext, std::strlen(kBoxContext));
  std::memcpy(out + std::strlen(kBoxContext), name, kNameBytes);
}

// The plaintext of a box when it authenticates under its row's name.
std::optional<std::string> OpenBox(const std::string& name, const std::string& box) {
  if (!g.cryptoReady || name.size() != kNameBytes || box.size() <= kNonceBytes + kTagBytes) return std::nullopt;
  std::string plain(box.size() - kNonceBytes - kTagBytes, '\0');
  unsigned char ad[64];
  AssociatedData(reinterpret_cast<const unsigned char*>(name.data()), ad);
  const auto* b = reinterpret_cast<const unsigned char*>(box.data());
  unsigned long long n = 0;
  bool ok = crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &n, nullptr,
                                                       b + kNonceBytes, box.size() - kNonceBytes, ad,
                                                       std::strlen(kBoxContext) + kNameBytes, b, g.boxKey) == 0 &&
            n >= 1;
  if (!ok) return std::nullopt;
  return plain;
}

bool BoxOpens(const std::string& name, const std::string& box) {
  auto plain = OpenBox(name, box);
  if (plain) sodium_memzero(plain->data(), plain->size());
  return plain.has_value();
}

void SecureSet(const std::string& key, Kind kind, const void* payload, size_t size) {
  EnsureOpen();
  if (!g.cryptoReady) return;
  Name name = RowName(key);
  std::string plain(1 + size, '\0');
  plain[0] = static_cast<char>(kind);
  if (size) std::memcpy(plain.data() + 1, payload, size);
  std::string box(kNonceBytes + plain.size() + kTagBytes, '\0');
  auto* b = reinterpret_cast<unsigned char*>(box.data());
  randombytes_buf(b, kNonceBytes);
  unsigned char ad[64];
  AssociatedData(name.data(), ad);
  unsigned long long written = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(
      b + kNonceBytes, &written, reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), ad,
      std::strlen(kBoxContext) + name.size(), nullptr, b, g.boxKey);
  sodium_memzero(plain.data(), plain.size());
  box.resize(kNonceBytes + written);
  Unsaved u;
  u.type = SQLITE_BLOB;
  u.bytes = std::move(box);
  Write(kSecure, NameBytes(name), std::move(u));
}

// The decrypted payload of key when it is there, authentic and of the wanted kind.
std::optional<std::string> SecureGet(const std::string& key, Kind kind) {
  EnsureOpen();
  if (!g.cryptoReady) return std::nullopt;
  const std::string name = NameBytes(RowName(key));
  std::string box;
  bool found = false;
  bool decided = false;
  if (const Unsaved* u = Waiting(kSecure, name, &decided); decided) {
    found = u && u->type == SQLITE_BLOB;
    if (found) box = u->bytes;
  } else {
    Run(kSecureGet, "read an enciphered preference", [&](sqlite3_stmt* s) {
      BindBlob(s, 1, name.data(), name.size());
      int rc = sqlite3_step(s);
      if (rc == SQLITE_ROW) {
        found = true;
        const void* p = sqlite3_column_blob(s, 0);
        int n = sqlite3_column_bytes(s, 0);
        if (p && n > 0) box.assign(static_cast<const char*>(p), n);
      }
      return rc;
    });
  }
  if (!found) return std::nullopt;
  auto plain = OpenBox(name, box);
  if (!plain) {
    eng::Log::Error("SecurePrefs: the saved value of \"" + key +
                    "\" failed authentication; reading the default");
    return std::nullopt;
  }
  if (static_cast<Kind>((*plain)[0]) != kind) return std::nullopt;
  return plain->substr(1);
}

template <class T>
T SecureGetNumber(const std::string& key, Kind kind, T def) {
  auto payload = SecureGet(key, kind);
  if (!payload || payload->size() != sizeof(T)) return def;
  T v;
  std::memcpy(&v, payload->data(), sizeof v);
  return v;
}

int InsertRows(const std::vector<Row>& plain, const std::vector<Row>& secure) {
  if (plain.empty() && secure.empty()) return SQLITE_OK;
  // Straight into the fresh file (the salvaged rows are already saved values, not new ones).
  int rc = StepOnce(kBeginWrite);
  if (rc != SQLITE_DONE) return rc;
  rc = SQLITE_OK;
  for (const Row& r : plain) {
    if (rc != SQLITE_OK) break;
    rc = Exec(kPlainSet, [&](sqlite3_stmt* s) {
      BindText(s, 1, r.key);
      if (r.type == SQLITE_INTEGER) sqlite3_bind_int64(s, 2, r.i);
      else if (r.type == SQLITE_FLOAT) sqlite3_bind_double(s, 2, r.d);
      else BindText(s, 2, r.bytes);
    });
  }
  for (const Row& r : secure) {
    if (rc != SQLITE_OK) break;
    rc = Exec(kSecureSet, [&](sqlite3_stmt* s) {
      BindBlob(s, 1, r.key.data(), r.key.size());
      BindBlob(s, 2, r.bytes.data(), r.bytes.size());
    });
  }
  if (rc == SQLITE_OK) rc = StepOnce(kCommit) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(g.db);
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(g.db)) StepOnce(kRollback);
  return rc;
}

}  // namespace

// ---- Storage ----

bool Storage::Open(const std::string& dataDir) {
  std::lock_guard lock(g_mutex);
  return OpenLocked(dataDir);
}

void Storage::Close() {
  std::lock_guard lock(g_mutex);
  CloseLocked();
}

bool Storage::IsOpen() {
  std::lock_guard lock(g_mutex);
  return g.open;
}

bool Storage::IsPersistent() {
  std::lock_guard lock(g_mutex);
  return g.open && !g.memory;
}

bool Storage::IsSaving() {
  std::lock_guard lock(g_mutex);
  return !g.open || (!g.memory && !g.failing);
}

bool Storage::IsInUse() {
  std::lock_guard lock(g_mutex);
  return g.inUse;
}

std::string Storage::DataDir() {
  std::lock_guard lock(g_mutex);
  return g.dir;
}

std::string Storage::FilePath() {
  std::lock_guard lock(g_mutex);
  return g.path;
}

void Storage::Begin(Transaction::Kind kind) {
  g_mutex.lock();
  EnsureOpen();
  if (g.transactionDepth++ > 0 || !g.db) return;
  // A write one takes the write lock now, so what it reads is what it writes over. When the file
  // stays busy past the timeout, the calls read the file as it is and their writes wait to be
  // saved with the next one.
  int rc = StepOnce(kind == Transaction::Kind::Write ? kBeginWrite : kBeginRead);
  g.beginFailed = rc != SQLITE_DONE;
  if (g.beginFailed && kind == Transaction::Kind::Write) SaveFailed(ErrorText(g.db, rc));
}

void Storage::End() {
  if (g.transactionDepth > 0 && --g.transactionDepth == 0 && g.db) {
    if (!sqlite3_get_autocommit(g.db)) CommitOrKeep(HasUnsaved() ? ApplyUnsaved() : SQLITE_OK);
    else if (!g.beginFailed) Flush();
  }
  g_mutex.unlock();
}

// ---- PlayerPrefs ----

namespace {
Unsaved IntValue(sqlite3_int64 v) {
  Unsaved u;
  u.type = SQLITE_INTEGER;
  u.i = v;
  return u;
}
}  // namespace

int32_t PlayerPrefs::GetInt(const std::string& key, int32_t defaultValue) {
  std::lock_guard lock(g_mutex);
  int32_t v = defaultValue;
  auto take = [&](sqlite3_int64 x) {
    if (x >= INT32_MIN && x <= INT32_MAX) v = static_cast<int32_t>(x);
  };
  PlainGet(key, SQLITE_INTEGER, [&](const Unsaved& u) { take(u.i); },
           [&](sqlite3_stmt* s) { take(sqlite3_column_int64(s, 0)); });
  return v;
}

void PlayerPrefs::SetInt(const std::string& key, int32_t value) {
  std::lock_guard lock(g_mutex);
  EnsureOpen();
  Write(kPlain, key, IntValue(value));
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  std::lock_guard lock(g_mutex);
  float v = defaultValue;
  PlainGet(key, SQLITE_FLOAT, [&](const Unsaved& u) { v = static_cast<float>(u.d); },
           [&](sqlite3_stmt* s) { v = static_cast<float>(sqlite3_column_double(s, 0)); });
  return v;
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
  std::lock_guard lock(g_mutex);
  EnsureOpen();
  // SQLite stores NaN as NULL; such a value then reads as the default.
  Unsaved u;
  u.type = value != value ? 0 : SQLITE_FLOAT;
  u.d = value;
  Write(kPlain, key, std::move(u));
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  std::lock_guard lock(g_mutex);
  std::string v = defaultValue;
  PlainGet(key, SQLITE_TEXT, [&](const Unsaved& u) { v = u.bytes; },
           [&](sqlite3_stmt* s) {
             const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
             v.assign(p ? p : "", sqlite3_column_bytes(s, 0));
           });
  return v;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  std::lock_guard lock(g_mutex);
  EnsureOpen();
  Unsaved u;
  u.type = SQLITE_TEXT;
  u.bytes = value;
  Write(kPlain, key, std::move(u));
}

bool PlayerPrefs::HasKey(const std::string& key) {
  std::lock_guard lock(g_mutex);
  return HasRow(kPlain, key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  std::lock_guard lock(g_mutex);
  EnsureOpen();
  Write(kPlain, key, Unsaved{});
}

void PlayerPrefs::DeleteAll() {
  // One transaction for both tables, so a kill cannot leave half a reset.
  Storage::Transaction all;
  std::lock_guard lock(g_mutex);
  for (auto& t : g.unsaved) {
    t.rows.clear();
    t.cleared = true;
  }
}

// ---- SecurePrefs ----

int32_t SecurePrefs::GetInt(const std::string& key, int32_t defaultValue) {
  std::lock_guard lock(g_mutex);
  return SecureGetNumber<int32_t>(key, Kind::Int, defaultValue);
}

void SecurePrefs::SetInt(const std::string& key, int32_t value) {
  std::lock_guard lock(g_mutex);
  SecureSet(key, Kind::Int, &value, sizeof value);
}

int64_t SecurePrefs::GetLong(const std::string& key, int64_t defaultValue) {
  std::lock_guard lock(g_mutex);
  return SecureGetNumber<int64_t>(key, Kind::Long, defaultValue);
}

void SecurePrefs::SetLong(const std::string& key, int64_t value) {
  std::lock_guard lock(g_mutex);
  SecureSet(key, Kind::Long, &value, sizeof value);
}

float SecurePrefs::GetFloat(const std::string& key, float defaultValue) {
  std::lock_guard lock(g_mutex);
  return SecureGetNumber<float>(key, Kind::Float, defaultValue);
}

void SecurePrefs::SetFloat(const std::string& key, float value) {
  std::lock_guard lock(g_mutex);
  SecureSet(key, Kind::Float, &value, sizeof value);
}

std::string SecurePrefs::GetString(const std::string& key, const std::string& defaultValue) {
  std::lock_guard lock(g_mutex);
  auto payload = SecureGet(key, Kind::String);
  return payload ? *payload : defaultValue;
}

void SecurePrefs::SetString(const std::string& key, const std::string& value) {
  std::lock_guard lock(g_mutex);
  SecureSet(key, Kind::String, value.data(), value.size());
}

bool SecurePrefs::HasKey(const std::string& key) {
  std::lock_guard lock(g_mutex);
  EnsureOpen();
  if (!g.cryptoReady) return false;
  return HasRow(kSecure, NameBytes(RowName(key)));
}

void SecurePrefs::DeleteKey(const std::string& key) {
  std::lock_guard lock(g_mutex);
  EnsureOpen();
  if (!g.cryptoReady) return;
  Write(kSecure, NameBytes(RowName(key)), Unsaved{});
}

void SecurePrefs::DeleteAll() {
  std::lock_guard lock(g_mutex);
  EnsureOpen();
  g.unsaved[kSecure].rows.clear();
  g.unsaved[kSecure].cleared = true;
  if (g.transactionDepth == 0) Flush();
}

}  // namespace platform
