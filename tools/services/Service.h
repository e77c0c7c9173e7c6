#pragma once
// saffron-services: the game's online services on loopback, for play by hand and for tests.
//
// One HTTPS server (cpp-httplib over OpenSSL) with a certificate it makes at start. Each group of
// routes lives in its own file and is registered from main.cpp's route table; every route reads
// the shared State under its lock. How each answer goes wrong is chosen per path prefix (Mode):
// the generic ones (slow, stall, 404, 500, huge, broken, fuzz, close) are applied around every
// route; `hostile` is each route's own (its worst well-formed answer).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace services {

enum class Mode { Normal, Slow, Stall, NotFound, ServerError, Huge, Broken, Fuzz, Close, Hostile };
bool ParseMode(const std::string& text, Mode& out);
const char* ToString(Mode m);

struct Account {
  std::string playerId;
  std::string session;
};

struct State {
  std::mutex mutex;
  std::condition_variable wake;  // stalled answers wait on it; stop wakes them
  std::atomic<bool> stopping{false};

  std::string titleId = "saffron";
  std::map<std::string, std::string> titleData;  // every key the title carries
  int64_t timeOffsetMs = 0;                      // the server's clock, moved by a test
  double slowSeconds = 3;
  std::map<std::string, Mode> modes;        // path prefix -> mode; "" = every path
  std::map<std::string, Account> accounts;  // custom id -> account
  std::map<std::string, int> hits;          // path -> requests seen
  uint64_t fuzzSeed = 1;
  std::string accountsFile;  // kept across runs when set

  Mode ModeFor(const std::string& path);  // the longest prefix that matches (call under the lock)
  int64_t NowMs();                        // the server's clock (call under the lock)
  void SaveAccounts();                    // (call under the lock)
  void LoadAccounts();
};

// Route groups. Each adds its routes to the server.
void AddControlRoutes(httplib::Server& server, State& state);
void AddBackendRoutes(httplib::Server& server, State& state);
void AddTimeRoutes(httplib::Server& server, State& state);

// Wraps every route with the generic modes and counts the requests.
void AddModeHandlers(httplib::Server& server, State& state);

// A fresh self-signed certificate for 127.0.0.1 and localhost, written as PEM files.
bool MakeCertificate(const std::string& certPath, const std::string& keyPath, std::string& error);

void Json(httplib::Response& res, const nlohmann::json& j, int status = 200);

}  // namespace services
