#include "platform/Preferences.h"

#include <sodium.h>
#include <sqlite3.h>

#include <array>
#include <cstdlib>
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

struct State {
  bool open = false;
  bool memory = false;
  std::string dir, path;
  sqlite3* db = nullptr;
  sqlite3_stmt* stmts[kStmtCount] = {};
  unsigned char nameKey[32] = {};
  unsigned char boxKey[32] = {};
  bool cryptoReady = false;
  int transactionDepth = 0;
};

State g;
// Recursive so that a Transaction can hold it across the calls made inside it.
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
  int rc = sqlite3_open_v2(g.path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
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

// The session goes on in memory, starting from what can still be read of the file. The file is
// never touched again this session.
void FallBackToMemory(const std::string& why) {
  FinalizeStatements();
  sqlite3* source = g.db;
  g.db = nullptr;
  std::error_code ec;
  if (!source && fs::exists(g.path, ec)) {
    if (sqlite3_open_v2(g.path.c_str(), &source, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      sqlite3_close(source);
      source = nullptr;
    } else {
      sqlite3_busy_timeout(source, kBusyTimeoutMs);
    }
  }
  sqlite3* mem = nullptr;
  sqlite3_open_v2(":memory:", &mem, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  bool copied = false;
  if (source && mem) {
    sqlite3_backup* backup = sqlite3_backup_init(mem, "main", source, "main");
    if (backup) {
      copied = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
      sqlite3_backup_finish(backup);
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
}

// A corrupt file is kept aside for inspection and the store starts over.
void RecoverFromCorruption(const std::string& why) {
  CloseConnection();
  std::string aside;
  if (!MoveAside(&aside)) {
    FallBackToMemory("is corrupt (" + why + ") and could not be moved aside");
    return;
  }
  eng::Log::Error("Preferences: " + g.path + " is corrupt (" + why + "); moved it to " + aside +
                  " and started a fresh store");
  std::string error;
  int rc = ConnectFile(&error);
  if (rc != SQLITE_OK) FallBackToMemory("cannot be created (" + error + ")");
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

void CloseLocked() {
  if (g.db && !sqlite3_get_autocommit(g.db)) StepOnce(kCommit);
  CloseConnection();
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
  std::string error;
  int rc = ConnectFile(&error);
  if (IsCorrupt(rc)) {
    RecoverFromCorruption(error);
  } else if (rc != SQLITE_OK) {
    FallBackToMemory("cannot be opened for writing (" + error + ")");
  }
  return !g.memory;
}

void EnsureOpen() {
  if (!g.open) OpenLocked(DefaultDataDir());
}

// Runs one statement step with a fresh binding. op binds, steps and reads; it returns the step's
// code. A corrupt file is replaced and a file that stopped working moves the session to memory;
// either way the operation is tried again on the new store.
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

void BindText(sqlite3_stmt* s, int i, const std::string& v) {
  sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
}
void BindBlob(sqlite3_stmt* s, int i, const void* p, size_t n) {
  sqlite3_bind_blob(s, i, p, static_cast<int>(n), SQLITE_STATIC);
}

// ---- plain ----

// Reads the plain value into out when it has the wanted column type.
template <class Read>
void PlainGet(const std::string& key, int type, Read read) {
  Run(kPlainGet, "read a preference", [&](sqlite3_stmt* s) {
    BindText(s, 1, key);
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW && sqlite3_column_type(s, 0) == type) read(s);
    return rc;
  });
}

template <class Bind>
void PlainSet(const std::string& key, Bind bind) {
  Run(kPlainSet, "save a preference", [&](sqlite3_stmt* s) {
    BindText(s, 1, key);
    bind(s);
    return sqlite3_step(s);
  });
}

bool HasRow(Stmt which, const void* key, size_t n, bool text) {
  bool found = false;
  Run(which, "read a preference", [&](sqlite3_stmt* s) {
    if (text) sqlite3_bind_text(s, 1, static_cast<const char*>(key), static_cast<int>(n), SQLITE_STATIC);
    else BindBlob(s, 1, key, n);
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

// Associated data: the row's name, so a box copied to another row fails to open.
void AssociatedData(const Name& name, unsigned char* out) {
  std::memcpy(out, kBoxContext, std::strlen(kBoxContext));
  std::memcpy(out + std::strlen(kBoxContext), name.data(), name.size());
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
  AssociatedData(name, ad);
  unsigned long long written = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(
      b + kNonceBytes, &written, reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), ad,
      std::strlen(kBoxContext) + name.size(), nullptr, b, g.boxKey);
  sodium_memzero(plain.data(), plain.size());
  Run(kSecureSet, "save an enciphered preference", [&](sqlite3_stmt* s) {
    BindBlob(s, 1, name.data(), name.size());
    BindBlob(s, 2, box.data(), kNonceBytes + written);
    return sqlite3_step(s);
  });
}

// The decrypted payload of key when it is there, authentic and of the wanted kind.
std::optional<std::string> SecureGet(const std::string& key, Kind kind) {
  EnsureOpen();
  if (!g.cryptoReady) return std::nullopt;
  Name name = RowName(key);
  std::string box;
  bool found = false;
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
  if (!found) return std::nullopt;
  std::string plain;
  bool ok = box.size() > kNonceBytes + kTagBytes;
  if (ok) {
    plain.resize(box.size() - kNonceBytes - kTagBytes);
    unsigned char ad[64];
    AssociatedData(name, ad);
    const auto* b = reinterpret_cast<const unsigned char*>(box.data());
    unsigned long long n = 0;
    ok = crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &n,
                                                    nullptr, b + kNonceBytes, box.size() - kNonceBytes,
                                                    ad, std::strlen(kBoxContext) + name.size(), b,
                                                    g.boxKey) == 0 &&
         n >= 1;
  }
  if (!ok) {
    eng::Log::Error("SecurePrefs: the saved value of \"" + key +
                    "\" failed authentication; reading the default");
    return std::nullopt;
  }
  if (static_cast<Kind>(plain[0]) != kind) return std::nullopt;
  return plain.substr(1);
}

template <class T>
T SecureGetNumber(const std::string& key, Kind kind, T def) {
  auto payload = SecureGet(key, kind);
  if (!payload || payload->size() != sizeof(T)) return def;
  T v;
  std::memcpy(&v, payload->data(), sizeof v);
  return v;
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
  // A failed begin leaves the calls in their own transactions; their errors are handled there.
  StepOnce(kind == Transaction::Kind::Write ? kBeginWrite : kBeginRead);
}

void Storage::End() {
  if (g.transactionDepth > 0 && --g.transactionDepth == 0 && g.db && !sqlite3_get_autocommit(g.db)) {
    int rc = StepOnce(kCommit);
    if (rc != SQLITE_DONE) {
      std::string error = ErrorText(g.db, rc);
      StepOnce(kRollback);
      if (IsCorrupt(rc) && !g.memory) RecoverFromCorruption(error);
      else if (!g.memory) FallBackToMemory("failed to save (" + error + ")");
      else eng::Log::Error("Preferences: failed to save (" + error + ")");
    }
  }
  g_mutex.unlock();
}

// ---- PlayerPrefs ----

int32_t PlayerPrefs::GetInt(const std::string& key, int32_t defaultValue) {
  std::lock_guard lock(g_mutex);
  int32_t v = defaultValue;
  PlainGet(key, SQLITE_INTEGER, [&](sqlite3_stmt* s) {
    sqlite3_int64 x = sqlite3_column_int64(s, 0);
    if (x >= INT32_MIN && x <= INT32_MAX) v = static_cast<int32_t>(x);
  });
  return v;
}

void PlayerPrefs::SetInt(const std::string& key, int32_t value) {
  std::lock_guard lock(g_mutex);
  PlainSet(key, [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 2, value); });
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  std::lock_guard lock(g_mutex);
  float v = defaultValue;
  PlainGet(key, SQLITE_FLOAT, [&](sqlite3_stmt* s) { v = static_cast<float>(sqlite3_column_double(s, 0)); });
  return v;
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
  std::lock_guard lock(g_mutex);
  // SQLite stores NaN as NULL; such a value then reads as the default.
  PlainSet(key, [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, value); });
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  std::lock_guard lock(g_mutex);
  std::string v = defaultValue;
  PlainGet(key, SQLITE_TEXT, [&](sqlite3_stmt* s) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    v.assign(p ? p : "", sqlite3_column_bytes(s, 0));
  });
  return v;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  std::lock_guard lock(g_mutex);
  PlainSet(key, [&](sqlite3_stmt* s) { BindText(s, 2, value); });
}

bool PlayerPrefs::HasKey(const std::string& key) {
  std::lock_guard lock(g_mutex);
  return HasRow(kPlainHas, key.data(), key.size(), true);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  std::lock_guard lock(g_mutex);
  Run(kPlainDelete, "delete a preference", [&](sqlite3_stmt* s) {
    BindText(s, 1, key);
    return sqlite3_step(s);
  });
}

void PlayerPrefs::DeleteAll() {
  // One transaction for both tables, so a kill cannot leave half a reset.
  Storage::Transaction all;
  std::lock_guard lock(g_mutex);
  Run(kPlainDeleteAll, "delete the preferences", [](sqlite3_stmt* s) { return sqlite3_step(s); });
  Run(kSecureDeleteAll, "delete the preferences", [](sqlite3_stmt* s) { return sqlite3_step(s); });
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
  Name name = RowName(key);
  return HasRow(kSecureHas, name.data(), name.size(), false);
}

void SecurePrefs::DeleteKey(const std::string& key) {
  std::lock_guard lock(g_mutex);
  EnsureOpen();
  if (!g.cryptoReady) return;
  Name name = RowName(key);
  Run(kSecureDelete, "delete an enciphered preference", [&](sqlite3_stmt* s) {
    BindBlob(s, 1, name.data(), name.size());
    return sqlite3_step(s);
  });
}

void SecurePrefs::DeleteAll() {
  std::lock_guard lock(g_mutex);
  Run(kSecureDeleteAll, "delete the enciphered preferences", [](sqlite3_stmt* s) { return sqlite3_step(s); });
}

}  // namespace platform
