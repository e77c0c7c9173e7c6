// The generic ways an answer goes wrong, the control routes tests steer the server with, the
// backend (login, title data, cloud functions) and the time service.
#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "Service.h"

namespace services {

namespace {

struct ModeName {
  Mode mode;
  const char* name;
};
// ParseMode and ToString both search this table, so a name and its mode are paired in one place.
// Names must match exactly, including case.
constexpr ModeName kModes[] = {{Mode::Normal, "normal"}, {Mode::Slow, "slow"},       {Mode::Stall, "stall"},
                               {Mode::NotFound, "404"},  {Mode::ServerError, "500"}, {Mode::Huge, "huge"},
                               {Mode::Broken, "broken"}, {Mode::Fuzz, "fuzz"},       {Mode::Hostile, "hostile"}};

// The device is shared by all callers, hence a lock of its own beside the one in State. Each digit
// carries four bits, so a player id of 16 digits has 64 and a session of 32 has 128.
std::string RandomHex(std::size_t n) {
  static std::mutex m;
  static std::random_device rd;
  std::lock_guard<std::mutex> lock(m);
  static const char* hex = "0123456789ABCDEF";
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += hex[rd() % 16];
  return s;
}

// Text a hostile server sends: long, with control characters, bidi overrides, markup and a path.
std::string HostileText(std::size_t n) {
  // Whole pieces are added until the text has at least `n` bytes, so it usually ends up a little
  // longer. Some bytes are not valid UTF-8, which Json has to cope with.
  const std::string piece = "\x01\x1b[2J\u202e../../etc/passwd<script>\xff\xfe%s%n ";
  std::string s;
  while (s.size() < n) s += piece;
  return s;
}

// Accepts 1 to 128 printable ASCII characters without spaces. Reading them as unsigned char makes
// bytes from 0x80 up compare as large numbers, so they are refused too.
bool IsCustomId(const std::string& s) {
  if (s.empty() || s.size() > 128) return false;
  for (unsigned char c : s) {
    if (c < 0x21 || c > 0x7e) return false;
  }
  return true;
}

// Waits up to `seconds`, or until the server stops.
void Pause(State& state, double seconds) {
  // wait_for gives up the mutex while it sleeps, so other requests and the control routes go on
  // meanwhile. The caller must not hold the mutex already. The predicate ignores stray wake-ups
  // and ends the wait early when the server stops.
  std::unique_lock<std::mutex> lock(state.mutex);
  state.wake.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return state.stopping.load(); });
}

// These paths skip the modes and the hit count, so a test can still steer the server after setting
// a mode for every path.
bool IsControl(const std::string& path) { return path.rfind("/control", 0) == 0; }

}  // namespace

// `out` is left untouched when the name is unknown.
bool ParseMode(const std::string& text, Mode& out) {
  for (const auto& m : kModes) {
    if (text == m.name) {
      out = m.mode;
      return true;
    }
  }
  return false;
}

const char* ToString(Mode mode) {
  for (const auto& m : kModes) {
    if (m.mode == mode) return m.name;
  }
  return "normal";
}

Mode State::ModeFor(const std::string& path) {
  Mode mode = Mode::Normal;
  std::size_t best = 0;
  bool found = false;
  for (const auto& [prefix, m] : modes) {
    // Prefixes are compared as plain text, not by path segment. With "" set to slow and "/backend"
    // set to stall, "/backend/login" stalls and "/promote/info.txt" is slow. A path that nothing
    // matches is Normal.
    if (path.rfind(prefix, 0) == 0 && (!found || prefix.size() >= best)) {
      mode = m;
      best = prefix.size();
      found = true;
    }
  }
  return mode;
}

int64_t State::NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() + timeOffsetMs;
}

// Only the player ids are written, not the sessions: after a restart a player has the same id but
// must log in again. Without a file name nothing is kept.
void State::SaveAccounts() {
  if (accountsFile.empty()) return;
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [id, a] : accounts) j[id] = a.playerId;
  std::ofstream(accountsFile) << j.dump();
}

void State::LoadAccounts() {
  if (accountsFile.empty()) return;
  std::ifstream in(accountsFile);
  if (!in) return;
  // A damaged file parses to a discarded value and is passed over like a missing one, so the
  // server starts without saved accounts.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object()) return;
  for (const auto& [id, v] : j.items()) {
    if (v.is_string()) accounts[id].playerId = v.get<std::string>();
  }
}

void Json(httplib::Response& res, const nlohmann::json& j, int status) {
  res.status = status;
  // By default dump throws on invalid UTF-8, which HostileText contains; the replace handler
  // substitutes those bytes instead. The -1 keeps the output on one line.
  res.set_content(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

// The first handler runs before a route and can answer in its place; the second runs on the
// finished answer and damages its body.
void AddModeHandlers(httplib::Server& server, State& state) {
  server.set_pre_routing_handler([&state](const httplib::Request& req, httplib::Response& res) {
    if (IsControl(req.path)) return httplib::Server::HandlerResponse::Unhandled;
    Mode mode;
    double slow;
    {
      // The lock must end with this block, because Pause takes the same mutex and would deadlock
      // otherwise. Counting comes first, so requests that are stalled or refused are counted too.
      std::lock_guard<std::mutex> lock(state.mutex);
      ++state.hits[req.path];
      mode = state.ModeFor(req.path);
      slow = state.slowSeconds;
    }
    switch (mode) {
      // Only delays: after the pause the request goes on to its route and gets the normal answer.
      case Mode::Slow: Pause(state, slow); break;
      case Mode::Stall:
        // Holds the request for up to ten minutes, or until the server stops, and then answers 503
        // without reaching the route.
        Pause(state, 600);
        res.status = 503;
        return httplib::Server::HandlerResponse::Handled;
      case Mode::NotFound:
        res.status = 404;
        res.set_content("not found", "text/plain");
        return httplib::Server::HandlerResponse::Handled;
      case Mode::ServerError:
        res.status = 500;
        res.set_content("internal error", "text/plain");
        return httplib::Server::HandlerResponse::Handled;
      case Mode::Huge:
        // 8 << 20 is 8388608 bytes, all the digit 7.
        res.set_content(std::string(std::size_t{8} << 20, '7'), "text/plain");
        return httplib::Server::HandlerResponse::Handled;
      // Broken and Fuzz need the route's real answer first and are applied after it; Hostile is
      // left to the route itself.
      default: break;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server.set_post_routing_handler([&state](const httplib::Request& req, httplib::Response& res) {
    if (IsControl(req.path)) return;
    Mode mode;
    uint64_t seed;
    {
      std::lock_guard<std::mutex> lock(state.mutex);
      // The mode is looked up afresh, so a change made through /control while the route was
      // running already applies here.
      mode = state.ModeFor(req.path);
      // The seed advances with every answer outside /control, whatever its mode. Repeating a fuzz
      // run therefore takes the same requests in the same order from the start of the server.
      seed = state.fuzzSeed++;
    }
    std::string body = res.body;
    // A body of 20 bytes becomes its first 10 plus these 5. The explicit length keeps the zero
    // byte and what follows it.
    if (mode == Mode::Broken) {
      // Cut mid-way and ended with bytes that are no text at all.
      body = body.substr(0, body.size() / 2) + std::string("\xc3\x28\x00{\"", 5);
    } else if (mode == Mode::Fuzz && !body.empty()) {
      // Seeded per answer, so the same seed and body give the same damage.
      std::mt19937_64 rng(seed);
      // One to eight writes at random places; two may hit the same byte, and a write may happen to
      // leave a byte as it was.
      const std::size_t flips = 1 + rng() % 8;
      for (std::size_t i = 0; i < flips; ++i) body[rng() % body.size()] = static_cast<char>(rng());
      // One answer in four is also cut to a random shorter length, possibly to nothing.
      if (rng() % 4 == 0) body.resize(rng() % body.size());
    } else {
      return;
    }
    const std::string type = res.get_header_value("Content-Type");
    // The body may have changed size, so the old length would mislead the client. It is erased
    // first because set_header adds a header rather than replacing one.
    res.headers.erase("Content-Length");
    res.set_content(body, type.empty() ? "text/plain" : type.c_str());
    res.set_header("Content-Length", std::to_string(body.size()));
  });
}

void AddControlRoutes(httplib::Server& server, State& state) {
  // Steers a running server: {"mode": "stall", "path": "/backend"}, {"timeOffsetMs": n},
  // {"advanceDays": n}, {"titleData": {...}}, {"slowSeconds": s}, {"reset": true}.
  server.Post("/control", [&state](const httplib::Request& req, httplib::Response& res) {
    nlohmann::json j = nlohmann::json::parse(req.body, nullptr, false);
    if (!j.is_object()) return Json(res, {{"error", "not a JSON object"}}, 400);
    std::lock_guard<std::mutex> lock(state.mutex);
    // Handled before the other keys, so one request can clear the old modes and set a new one. The
    // clock, title data, accounts and fuzz seed are not reset.
    if (j.value("reset", false)) {
      state.modes.clear();
      state.hits.clear();
    }
    if (j.contains("mode")) {
      Mode m;
      if (!j["mode"].is_string() || !ParseMode(j["mode"].get<std::string>(), m)) {
        return Json(res, {{"error", "unknown mode"}}, 400);
      }
      // Without a path the key is "", a prefix of every path, so the mode applies wherever no
      // longer prefix is set.
      state.modes[j.value("path", std::string())] = m;
    }
    if (j.contains("timeOffsetMs") && j["timeOffsetMs"].is_number())
      state.timeOffsetMs = j["timeOffsetMs"].get<int64_t>();
    // Adds to the offset, where timeOffsetMs replaces it. Sent together, an offset of 1000 and 2
    // days give 172801000. A fraction is dropped, so 1.5 moves the clock by one day.
    if (j.contains("advanceDays") && j["advanceDays"].is_number()) {
      state.timeOffsetMs += j["advanceDays"].get<int64_t>() * 86400000LL;
    }
    if (j.contains("slowSeconds") && j["slowSeconds"].is_number()) state.slowSeconds = j["slowSeconds"].get<double>();
    if (j.contains("titleData") && j["titleData"].is_object()) {
      for (const auto& [k, v] : j["titleData"].items()) {
        // Null removes a key. Strings are stored as they are and other values as their JSON text,
        // because the map holds only strings.
        if (v.is_null()) {
          state.titleData.erase(k);
        } else {
          state.titleData[k] = v.is_string() ? v.get<std::string>() : v.dump();
        }
      }
    }
    Json(res, {{"ok", true}});
  });
  server.Get("/control/hits", [&state](const httplib::Request&, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(state.mutex);
    Json(res, state.hits);
  });
}

void AddBackendRoutes(httplib::Server& server, State& state) {
  server.Post("/backend/login", [&state](const httplib::Request& req, httplib::Response& res) {
    nlohmann::json j = nlohmann::json::parse(req.body, nullptr, false);
    if (!j.is_object()) return Json(res, {{"error", "not a JSON object"}}, 400);
    std::lock_guard<std::mutex> lock(state.mutex);
    // Checked ahead of the title and id, so even a login that would be refused gets the hostile
    // answer.
    if (state.ModeFor(req.path) == Mode::Hostile) {
      return Json(res, {{"playerId", HostileText(100000)}, {"session", HostileText(100000)}});
    }
    if (!j.contains("titleId") || !j["titleId"].is_string() || j["titleId"].get<std::string>() != state.titleId) {
      return Json(res, {{"error", "unknown title"}}, 403);
    }
    const std::string id = j.contains("customId") && j["customId"].is_string() ? j["customId"].get<std::string>() : "";
    if (!IsCustomId(id)) return Json(res, {{"error", "bad custom id"}}, 400);
    auto it = state.accounts.find(id);
    const bool created = it == state.accounts.end();
    if (created && !j.value("createAccount", false)) return Json(res, {{"error", "no such account"}}, 403);
    // operator[] inserts a missing account, so it must come after the checks above; a refused
    // login then leaves no entry behind.
    Account& a = state.accounts[id];
    // An account loaded from the file already has its id and keeps it. The session is renewed at
    // each login, which ends the previous one.
    if (a.playerId.empty()) a.playerId = RandomHex(16);
    a.session = RandomHex(32);
    // Only a new account changes what the file holds, since sessions are not part of it.
    if (created) state.SaveAccounts();
    Json(res, {{"playerId", a.playerId}, {"session", a.session}, {"created", created}});
  });

  // Returns null for anything but a known session, malformed JSON included, so such requests get a
  // 401. The search walks the shared accounts, so the caller must hold the lock.
  auto findSession = [&state](const nlohmann::json& j) -> Account* {
    if (!j.is_object() || !j.contains("session") || !j["session"].is_string()) return nullptr;
    const std::string s = j["session"].get<std::string>();
    for (auto& [id, a] : state.accounts) {
      // Accounts loaded from the file have no session until they log in; without the empty test,
      // an empty session in a request would match one of them.
      if (!a.session.empty() && a.session == s) return &a;
    }
    return nullptr;
  };

  server.Post("/backend/titledata", [&state, findSession](const httplib::Request& req, httplib::Response& res) {
    nlohmann::json j = nlohmann::json::parse(req.body, nullptr, false);
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.ModeFor(req.path) == Mode::Hostile) {
      nlohmann::json data = nlohmann::json::object();
      for (int i = 0; i < 500; ++i) {
        std::string key = "k";  // appended: GCC 12 warns falsely on a literal + a temporary
        key += std::to_string(i);
        key += HostileText(40);
        data[key] = HostileText(200);
      }
      // The normal answer carries only strings, so this array also tests a value of the wrong
      // type.
      data["Nowruz"] = nlohmann::json::array({1, 1, 1});
      data["ForceUV"] = "99999999999999999999.-1";
      data["UpdateURL"] = "file:///etc/passwd";
      data["CServer"] = HostileText(300);
      return Json(res, {{"data", data}});
    }
    if (!findSession(j)) return Json(res, {{"error", "not logged in"}}, 401);
    Json(res, {{"data", state.titleData}});
  });

  server.Post("/backend/cloud", [&state, findSession](const httplib::Request& req, httplib::Response& res) {
    nlohmann::json j = nlohmann::json::parse(req.body, nullptr, false);
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.ModeFor(req.path) == Mode::Hostile) {
      // A string where getUTC sends a number, and its value is beyond the range of a double.
      return Json(res, {{"result", {{"messageValue", "1e400"}}}});
    }
    if (!findSession(j)) return Json(res, {{"error", "not logged in"}}, 401);
    const std::string fn = j.contains("function") && j["function"].is_string() ? j["function"].get<std::string>() : "";
    if (fn == "getUTC") return Json(res, {{"result", {{"messageValue", state.NowMs()}}}});
    Json(res, {{"error", "unknown function"}}, 404);
  });
}

void AddTimeRoutes(httplib::Server& server, State& state) {
  server.Get("/_webservices/currenttime.php", [&state](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.ModeFor(req.path) == Mode::Hostile) {
      // Well-formed digits, but far below what a signed 64-bit number can hold.
      return res.set_content("-99999999999999999999999999", "text/plain");
    }
    // Uses the same clock as getUTC, so a shift made through /control shows in both.
    res.set_content(std::to_string(state.NowMs()), "text/plain");
  });
}

}  // namespace services
