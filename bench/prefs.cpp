// One saved value through UserData (name lookup, keyed hash, sealing, upsert) against the bare
// SQLite upsert of one row on the same kind of file: WAL, synchronous=NORMAL, prepared statement.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/UserData.h"
#include "engine/Log.h"
#include "platform/Preferences.h"

namespace {

// Compares the cost of storing one integer through UserData with a plain SQLite upsert, and also
// times reading a value back. Each benchmark works in its own new folder from MakeDir, opens its
// store there, loops on a single key, then closes the store before deleting the folder. The two
// write variants share UserDataSetInt and differ only in whether a named user is loaded first.
std::string MakeDir() {
  std::string tmpl = std::string(SAFFRON_BINARY_DIR) + "/bench-prefs-XXXXXX";
  // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and tmpl then
  // holds the real path.
  if (!mkdtemp(tmpl.data())) std::abort();
  return tmpl;
}

void BM_BareSqliteUpsert(benchmark::State& state) {
  const std::string dir = MakeDir();
  sqlite3* db = nullptr;
  sqlite3_open((dir + "/bare.db").c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
               "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  // The key never changes, so the first iteration inserts the row and later ones take the DO
  // UPDATE branch.
  sqlite3_prepare_v2(db, "INSERT INTO kv(key,value) VALUES(?1,?2) ON CONFLICT(key) DO UPDATE SET value=excluded.value",
                     -1, &upsert, nullptr);
  int i = 0;
  for (auto _ : state) {
    // SQLITE_STATIC makes SQLite keep the pointer without copying, which a string literal allows.
    sqlite3_bind_text(upsert, 1, "-Coin", -1, SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, ++i);
    if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError("upsert failed");
    // A stepped statement must be reset before its parameters can be bound again.
    sqlite3_reset(upsert);
  }
  // sqlite3_close refuses to close a connection that still has unfinalized statements.
  sqlite3_finalize(upsert);
  sqlite3_close(db);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BareSqliteUpsert);

void UserDataSetInt(benchmark::State& state, const char* user) {
  const std::string dir = MakeDir();
  platform::Storage::Open(dir);
  if (user) UserData::LoadUser(user);
  int i = 0;
  for (auto _ : state) UserData::SetInt("Coin", ++i);
  // The counter is at least 1 after the loop, so the fallback -1 can't pass for a saved value.
  if (UserData::GetInt("Coin", -1) != i) state.SkipWithError("value not saved");
  platform::Storage::Close();
  std::filesystem::remove_all(dir);
}
void BM_UserDataSetInt(benchmark::State& state) { UserDataSetInt(state, nullptr); }
void BM_UserDataSetInt_NamedUser(benchmark::State& state) { UserDataSetInt(state, "player"); }
BENCHMARK(BM_UserDataSetInt);
BENCHMARK(BM_UserDataSetInt_NamedUser);

void BM_UserDataGetInt(benchmark::State& state) {
  const std::string dir = MakeDir();
  platform::Storage::Open(dir);
  UserData::SetInt("Coin", 5);
  for (auto _ : state) benchmark::DoNotOptimize(UserData::GetInt("Coin", 1000));
  platform::Storage::Close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_UserDataGetInt);

}  // namespace

BENCHMARK_MAIN();
