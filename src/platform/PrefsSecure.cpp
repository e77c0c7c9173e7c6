// The preferences store's enciphered rows and the salvage of a damaged file.
#include "platform/PrefsStore.h"

#include <cstdlib>
#include <cstring>

namespace platform {
namespace prefs {

// ---- salvage of a damaged file

std::string ColumnBytes(sqlite3_stmt* s, int col) {
  const void* p = col >= 0 ? sqlite3_column_blob(s, col) : nullptr;
  return p ? std::string(static_cast<const char*>(p), sqlite3_column_bytes(s, col)) : std::string();
}

// Every row of a table that still reads: forward until the first damaged page, then backward from
// the end until the same, so only the rows on damaged pages are lost.
std::map<std::string, Row> ReadableRows(sqlite3* db, const char* table, const char* keyCol, const char* valueCol) {
  std::map<std::string, Row> rows;
  for (const char* order : {"ASC", "DESC"}) {
    std::string sql =
        std::string("SELECT ") + keyCol + "," + valueCol + " FROM " + table + " ORDER BY " + keyCol + " " + order;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
      sqlite3_finalize(s);
      continue;
    }
    while (sqlite3_step(s) == SQLITE_ROW) {
      Row r;
      r.key = ColumnBytes(s, 0);
      r.type = sqlite3_column_type(s, 1);
      if (r.type == SQLITE_INTEGER)
        r.i = sqlite3_column_int64(s, 1);
      else if (r.type == SQLITE_FLOAT)
        r.d = sqlite3_column_double(s, 1);
      else if (r.type == SQLITE_TEXT || r.type == SQLITE_BLOB)
        r.bytes = ColumnBytes(s, 1);
      else
        continue;
      if (!rows.emplace(r.key, r).second) break;  // met the rows read the other way
    }
    sqlite3_finalize(s);
  }
  return rows;
}

// Reads what can be saved from the damaged file: plain rows as they are, enciphered rows that
// still authenticate. Counts what was found and what was dropped.
void Salvage(std::vector<Row>* plain, std::vector<Row>* secure, int* dropped) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(g.path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  for (auto& [k, r] : ReadableRows(db, "prefs", "key", "value")) {
    if (r.type == SQLITE_INTEGER || r.type == SQLITE_FLOAT || r.type == SQLITE_TEXT)
      plain->push_back(r);
    else
      ++*dropped;
  }
  for (auto& [k, r] : ReadableRows(db, "secure", "name", "box")) {
    if (r.type == SQLITE_BLOB && r.key.size() == kNameBytes && BoxOpens(r.key, r.bytes))
      secure->push_back(r);
    else
      ++*dropped;
  }
  sqlite3_close(db);
}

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
// ---- enciphered ----

Name RowName(const std::string& key) {
  Name name{};
  crypto_generichash(name.data(), name.size(), reinterpret_cast<const unsigned char*>(key.data()), key.size(),
                     g.nameKey, sizeof g.nameKey);
  return name;
}

std::string NameBytes(const Name& n) { return std::string(reinterpret_cast<const char*>(n.data()), n.size()); }

// Associated data: the row's name, so a box copied to another row fails to open.
void AssociatedData(const unsigned char* name, unsigned char* out) {
  // Bytes, not a C string: the name follows at once.
  std::memcpy(out, kBoxContext, std::strlen(kBoxContext));  // NOLINT(bugprone-not-null-terminated-result)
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
  crypto_aead_xchacha20poly1305_ietf_encrypt(b + kNonceBytes, &written,
                                             reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), ad,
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
    eng::Log::Error("SecurePrefs: the saved value of \"" + key + "\" failed authentication; reading the default");
    return std::nullopt;
  }
  if (static_cast<Kind>((*plain)[0]) != kind) return std::nullopt;
  return plain->substr(1);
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
      if (r.type == SQLITE_INTEGER)
        sqlite3_bind_int64(s, 2, r.i);
      else if (r.type == SQLITE_FLOAT)
        sqlite3_bind_double(s, 2, r.d);
      else
        BindText(s, 2, r.bytes);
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

}  // namespace prefs
}  // namespace platform
