// saffron-services: the backend, the time service, the gift codes and the promotion file on
// loopback, over HTTPS with a certificate made at start.
//
//   saffron-services --port 8443
//   SAFFRON_CA_FILE=<the printed ca file> scripts/play --services https://127.0.0.1:8443
//
// It prints one line when it listens: "saffron-services: https://127.0.0.1:<port> ca=<file>".
// Tests steer it while it runs through POST /control (see Routes.cpp).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "GiftRoutes.h"
#include "Service.h"

namespace {

const char* kHelp =
    "saffron-services [options]\n"
    "  --port N              port on 127.0.0.1 (0: any free one; default 8443)\n"
    "  --dir DIR             where the certificate, its key and the accounts go (default: a new\n"
    "                        folder under the temporary folder); a folder used before keeps them\n"
    "  --title ID            the backend's title id (default saffron)\n"
    "  --title-data FILE     a JSON object of the title data's keys and string values\n"
    "  --set KEY=VALUE       one title-data key (repeatable)\n"
    "  --mode MODE[@PATH]    how answers go wrong, for every path or those under PATH: normal,\n"
    "                        slow, stall, 404, 500, huge, broken, fuzz, hostile (repeatable)\n"
    "  --slow SECONDS        how long a slow answer waits (default 3)\n"
    "  --days N              the server's clock moved by N days\n";

int Fail(const std::string& why) {
  std::fprintf(stderr, "saffron-services: %s\n", why.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  services::State state;
  int port = 8443;
  std::string dir;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help") {
      std::fputs(kHelp, stdout);
      return 0;
    } else if (a == "--port" && value(v)) {
      port = std::atoi(v.c_str());
      if (port < 0 || port > 65535) return Fail("--port needs 0 to 65535");
    } else if (a == "--dir" && value(v)) {
      dir = v;
    } else if (a == "--title" && value(v)) {
      state.titleId = v;
    } else if (a == "--title-data" && value(v)) {
      std::ifstream in(v);
      nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
      if (!j.is_object()) return Fail(v + " is not a JSON object");
      for (const auto& [k, x] : j.items()) state.titleData[k] = x.is_string() ? x.get<std::string>() : x.dump();
    } else if (a == "--set" && value(v)) {
      const auto eq = v.find('=');
      if (eq == std::string::npos) return Fail("--set needs KEY=VALUE");
      state.titleData[v.substr(0, eq)] = v.substr(eq + 1);
    } else if (a == "--mode" && value(v)) {
      const auto at = v.find('@');
      services::Mode m;
      if (!services::ParseMode(v.substr(0, at), m)) return Fail("unknown mode " + v);
      state.modes[at == std::string::npos ? "" : v.substr(at + 1)] = m;
    } else if (a == "--slow" && value(v)) {
      state.slowSeconds = std::atof(v.c_str());
    } else if (a == "--days" && value(v)) {
      state.timeOffsetMs = static_cast<int64_t>(std::atoll(v.c_str())) * 86400000LL;
    } else {
      return Fail("unknown option or missing value: " + a + " (see --help)");
    }
  }

  namespace fs = std::filesystem;
  std::error_code ec;
  if (dir.empty()) {
    std::string tmpl = (fs::temp_directory_path() / "saffron-services-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return Fail("cannot make a folder under the temporary folder");
    dir = tmpl;
  }
  fs::create_directories(dir, ec);
  const std::string cert = (fs::path(dir) / "ca.pem").string();
  const std::string key = (fs::path(dir) / "key.pem").string();
  std::string error;
  // A folder used before keeps its certificate, so a game that trusts it can reconnect after a restart.
  if (!(fs::exists(cert) && fs::exists(key)) && !services::MakeCertificate(cert, key, error)) return Fail(error);
  fs::permissions(key, fs::perms::owner_read | fs::perms::owner_write, ec);
  state.accountsFile = (fs::path(dir) / "accounts.json").string();
  state.LoadAccounts();

  httplib::SSLServer server(cert.c_str(), key.c_str());
  if (!server.is_valid()) return Fail("the HTTPS server could not start");
  // Short keep-alive: a stop never waits long on a client that keeps its connection open.
  server.set_keep_alive_timeout(1);
  services::AddModeHandlers(server, state);
  services::AddControlRoutes(server, state);
  // The route table: one line per group.
  services::AddBackendRoutes(server, state);
  services::AddTimeRoutes(server, state);
  services::AddGiftRoutes(server, state);
  services::AddPromoteRoutes(server, state);

  int bound = port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) return Fail("cannot listen on 127.0.0.1:" + std::to_string(port));

  // Stop cleanly on SIGINT / SIGTERM: the listener runs on its own thread, this one waits.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread listener([&] { server.listen_after_bind(); });
  std::printf("saffron-services: https://127.0.0.1:%d ca=%s\n", bound, cert.c_str());
  std::fflush(stdout);
  int sig = 0;
  sigwait(&set, &sig);
  state.stopping = true;
  state.wake.notify_all();
  server.stop();
  listener.join();
  return 0;
}
