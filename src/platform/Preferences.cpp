/*
 * Finds the data directory and carries the public preference calls to two SQLite tables, one for
 * plain values by key and one for secure values under a derived row name. The preference calls
 * take one shared lock, and plain reads look at values still waiting to be saved before they ask
 * the file. Storage::Begin and End group several calls: only the outermost pair starts and ends
 * the SQLite transaction. The lock is held from Begin to End, so calls made in between take it a
 * second time on the same thread.
 */
#include "platform/Preferences.h"
#include "platform/PrefsStore.h"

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
  // Without HOME the user database is asked, which may have no entry for this user.
  if (!home || !home[0]) {
    const passwd* pw = getpwuid(getuid());
    home = pw ? pw->pw_dir : nullptr;
  }
  if (home && home[0]) return std::string(home) + "/.local/share/saffron";
  // With no home directory known, this relative path depends on the working directory.
  return "saffron-data";
}

namespace {

using namespace prefs;

// The plain value of key when it has the wanted column type: from what waits to be saved, else
// from the file.
template <class FromRow, class FromColumn>
void PlainGet(const std::string& key, int type, FromRow fromRow, FromColumn fromColumn) {
  EnsureOpen();
  bool decided = false;
  // Once decided is true the file is not read: a waiting value of another type, or no value,
  // leaves the caller's default standing.
  if (const Unsaved* u = Waiting(kPlain, key, &decided); decided) {
    if (u && u->type == type) fromRow(*u);
    return;
  }
  Run(kPlainGet, "read a preference", [&](sqlite3_stmt* s) {
    BindText(s, 1, key);
    int rc = sqlite3_step(s);
    // A value of another type counts as missing and is not converted. The type has to be asked
    // before a column read, which may convert the value.
    if (rc == SQLITE_ROW && sqlite3_column_type(s, 0) == type) fromColumn(s);
    return rc;
  });
}

template <class T>
T SecureGetNumber(const std::string& key, Kind kind, T def) {
  auto payload = SecureGet(key, kind);
  // A payload of the wrong size gives the default, which also keeps the copy below from reading
  // past a short one.
  if (!payload || payload->size() != sizeof(T)) return def;
  T v;
  // Copying the bytes avoids reading a number through a pointer that may not be aligned for it.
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

bool Storage::IsSaving() {
  std::lock_guard lock(g_mutex);
  // Before anything is open there is no failure to report, so the answer is true; a memory-only or
  // failing store gives false.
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
  // Stays locked until End, so other threads wait for the whole transaction, and End has to run on
  // this same thread.
  g_mutex.lock();
  EnsureOpen();
  // The depth grows even without a database, so that End's count still matches. A nested call does
  // nothing more, and its kind is ignored: a write inside a read does not change the outer
  // transaction.
  if (g.transactionDepth++ > 0 || !g.db) return;
  // A write one takes the write lock now, so what it reads is what it writes over. When the file
  // stays busy past the timeout, the calls read the file as it is and their writes wait to be
  // saved with the next one.
  int rc = StepOnce(kind == Transaction::Kind::Write ? kBeginWrite : kBeginRead);
  g.beginFailed = rc != SQLITE_DONE;
  // Only a write that cannot begin is reported as a failed save; for a read the flag alone
  // remembers it.
  if (g.beginFailed && kind == Transaction::Kind::Write) SaveFailed(ErrorText(g.db, rc));
}

void Storage::End() {
  if (g.transactionDepth > 0 && --g.transactionDepth == 0 && g.db) {
    // Autocommit is off while a transaction is open, so this asks SQLite itself, which can roll
    // one back after some errors. With none open, Flush saves what waits, unless the begin failed;
    // then it is left for a later save.
    if (!sqlite3_get_autocommit(g.db))
      CommitOrKeep(HasUnsaved() ? ApplyUnsaved() : SQLITE_OK);
    else if (!g.beginFailed)
      Flush();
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
    // A stored integer outside the 32-bit range leaves the default in place instead of being cut
    // to fit.
    if (x >= INT32_MIN && x <= INT32_MAX) v = static_cast<int32_t>(x);
  };
  PlainGet(
      key, SQLITE_INTEGER, [&](const Unsaved& u) { take(u.i); },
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
  PlainGet(
      key, SQLITE_FLOAT, [&](const Unsaved& u) { v = static_cast<float>(u.d); },
      [&](sqlite3_stmt* s) { v = static_cast<float>(sqlite3_column_double(s, 0)); });
  return v;
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
  std::lock_guard lock(g_mutex);
  EnsureOpen();
  // SQLite stores NaN as NULL; such a value then reads as the default.
  Unsaved u;
  // Only NaN differs from itself, and 0 is none of SQLite's type codes, so PlainGet finds no match
  // for it.
  u.type = value != value ? 0 : SQLITE_FLOAT;
  u.d = value;
  Write(kPlain, key, std::move(u));
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  std::lock_guard lock(g_mutex);
  std::string v = defaultValue;
  PlainGet(
      key, SQLITE_TEXT, [&](const Unsaved& u) { v = u.bytes; },
      [&](sqlite3_stmt* s) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // The byte count keeps text with a null character inside it whole. It is asked after the
        // text, so that it counts the text form.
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
  // A removal takes the same path as a value, as an Unsaved with nothing filled in.
  Write(kPlain, key, Unsaved{});
}

void PlayerPrefs::DeleteAll() {
  // One transaction for both tables, so a kill cannot leave half a reset.
  Storage::Transaction all;
  std::lock_guard lock(g_mutex);
  // Dropping the waiting rows keeps values set before the reset from being saved after it, and the
  // flag marks the table itself to be emptied when the transaction ends.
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
  // Passed on as raw bytes, four here, which is the size SecureGetNumber expects back.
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
  // Only an absent payload gives the default; stored empty text comes back as empty text.
  return payload ? *payload : defaultValue;
}

void SecurePrefs::SetString(const std::string& key, const std::string& value) {
  std::lock_guard lock(g_mutex);
  SecureSet(key, Kind::String, value.data(), value.size());
}

bool SecurePrefs::HasKey(const std::string& key) {
  std::lock_guard lock(g_mutex);
  EnsureOpen();
  // Tested after EnsureOpen and before RowName, so no row name is worked out while the crypto is
  // not ready; the key then counts as absent.
  if (!g.cryptoReady) return false;
  return HasRow(kSecure, NameBytes(RowName(key)));
}

void SecurePrefs::DeleteKey(const std::string& key) {
  std::lock_guard lock(g_mutex);
  EnsureOpen();
  // The removal is dropped in this case, not kept waiting.
  if (!g.cryptoReady) return;
  Write(kSecure, NameBytes(RowName(key)), Unsaved{});
}

void SecurePrefs::DeleteAll() {
  std::lock_guard lock(g_mutex);
  EnsureOpen();
  // Emptying the whole table needs no row names, so this works without the crypto being ready.
  // Plain values are left alone, unlike in PlayerPrefs::DeleteAll.
  g.unsaved[kSecure].rows.clear();
  g.unsaved[kSecure].cleared = true;
  // Inside a transaction the saving is left to the outermost End.
  if (g.transactionDepth == 0) Flush();
}

}  // namespace platform
