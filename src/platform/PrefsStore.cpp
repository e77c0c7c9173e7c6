// The preferences store's file: opening it under the folder's lock, its statements, the values
// waiting to be saved and their flush, falling back to memory when the file fails.
#include "platform/PrefsStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/Preferences.h"

namespace platform {
namespace prefs {
namespace fs = std::filesystem;

State g;
std::recursive_mutex g_mutex;

bool IsCorrupt(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}
bool IsOk(int rc) { return rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE; }

std::string ErrorText(sqlite3* db, int rc) {
  const char* msg = db ? sqlite3_errmsg(db) : nullptr;
  return msg && *msg ? msg : sqlite3_errstr(rc);
}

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
  int rc =
      sqlite3_open_v2(g.path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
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

// The session goes on in memory, starting from what can still be read of the file (unless
// readFile is false: a file that is not what it seems is never opened). The file is never
// touched again this session; what was waiting to be saved is kept.
void FallBackToMemory(const std::string& why, bool readFile) {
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

void BindText(sqlite3_stmt* s, int i, const std::string& v) {
  sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
}
void BindBlob(sqlite3_stmt* s, int i, const void* p, size_t n) {
  sqlite3_bind_blob(s, i, p, static_cast<int>(n), SQLITE_STATIC);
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
        if (t == kPlain)
          BindText(s, 1, key);
        else
          BindBlob(s, 1, key.data(), key.size());
      };
      int rc;
      if (u.type == 0) {
        rc = Exec(t == kPlain ? kPlainDelete : kSecureDelete, bindKey);
      } else {
        rc = Exec(t == kPlain ? kPlainSet : kSecureSet, [&](sqlite3_stmt* s) {
          bindKey(s);
          if (u.type == SQLITE_INTEGER)
            sqlite3_bind_int64(s, 2, u.i);
          else if (u.type == SQLITE_FLOAT)
            sqlite3_bind_double(s, 2, u.d);
          else if (u.type == SQLITE_TEXT)
            BindText(s, 2, u.bytes);
          else
            BindBlob(s, 2, u.bytes.data(), u.bytes.size());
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
  if (!g.failing) {
    eng::Log::Error("Preferences: cannot save to " + g.path + " (" + error +
                    "); keeping what is unsaved in memory and trying again at the next save");
  }
  g.failing = true;
}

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

void CloseLocked() {
  if (g.db && !sqlite3_get_autocommit(g.db)) CommitOrKeep(SQLITE_OK);
  Flush();
  if (HasUnsaved() && !g.memory) {
    eng::Log::Error("Preferences: " + std::to_string(UnsavedCount()) + " values could not be saved to " + g.path +
                    " before closing");
  }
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

// Begin/commit/rollback: a plain step whose code the caller looks at.
int StepOnce(Stmt which) {
  sqlite3_stmt* s = g.stmts[which];
  if (!s) return SQLITE_MISUSE;
  int rc = sqlite3_step(s);
  sqlite3_reset(s);
  return rc;
}

bool HasRow(int table, const std::string& key) {
  EnsureOpen();
  bool decided = false;
  if (const Unsaved* u = Waiting(table, key, &decided); decided) return u != nullptr;
  bool found = false;
  Run(table == kPlain ? kPlainHas : kSecureHas, "read a preference", [&](sqlite3_stmt* s) {
    if (table == kPlain)
      BindText(s, 1, key);
    else
      BindBlob(s, 1, key.data(), key.size());
    int rc = sqlite3_step(s);
    found = rc == SQLITE_ROW;
    return rc;
  });
  return found;
}

}  // namespace prefs
}  // namespace platform
