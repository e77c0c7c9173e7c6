#pragma once
// saffron-services started for one test: a child process on a free loopback port with a fresh
// certificate, steered through its /control route, stopped (SIGTERM) when the test ends.
// Start also points the game's web layer at it (base address and CA file); Stop undoes that.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "platform/Backend.h"
#include "platform/Web.h"

extern char** environ;

namespace testsupport {

class LocalServices {
 public:
  LocalServices() = default;
  LocalServices(const LocalServices&) = delete;
  LocalServices& operator=(const LocalServices&) = delete;
  ~LocalServices() { Stop(); }

  // Starts the server with these extra arguments; true once it listens.
  bool Start(const std::vector<std::string>& extra = {}) {
    char tmpl[] = "/tmp/saffron-services-test-XXXXXX";
    if (!mkdtemp(tmpl)) return false;
    dir_ = tmpl;
    return Spawn(extra, 0);
  }
  // Stops the server (the accounts stay) and starts it again on the same port.
  bool Restart(const std::vector<std::string>& extra = {}) {
    Halt();
    return Spawn(extra, port_);
  }
  // Stops the server process only: its address now refuses connections.
  void Halt() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
      pid_ = 0;
    }
  }

 private:
  bool Spawn(const std::vector<std::string>& extra, int port) {
    std::vector<std::string> args = {SAFFRON_SERVICES_EXE, "--port", std::to_string(port), "--dir", dir_};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    const int rc = posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    if (rc != 0) {
      close(fds[0]);
      pid_ = 0;
      return false;
    }
    std::string line;
    pollfd p{fds[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
      char buf[256];
      const ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      line.append(buf, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    const auto at = line.find("127.0.0.1:");
    const auto ca = line.find(" ca=");
    if (at == std::string::npos || ca == std::string::npos) return false;
    port_ = std::atoi(line.c_str() + at + 10);
    caFile_ = line.substr(ca + 4, line.find('\n') - ca - 4);
    url_ = "https://127.0.0.1:" + std::to_string(port_);
    platform::Web::SetCAFile(caFile_);
    platform::Services::SetBaseUrl(url_);
    return true;
  }

 public:
  void Stop() {
    Halt();
    if (!dir_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(dir_, ec);
      dir_.clear();
    }
  }
  bool IsRunning() const { return pid_ > 0; }

  // POST /control with j (mode, timeOffsetMs, advanceDays, titleData, slowSeconds, reset).
  bool Control(const nlohmann::json& j) {
    httplib::SSLClient c("127.0.0.1", port_);
    Configure(c);
    auto res = c.Post("/control", j.dump(), "application/json");
    return res && res->status == 200;
  }
  // Requests the server has seen, by path.
  nlohmann::json Hits() {
    httplib::SSLClient c("127.0.0.1", port_);
    Configure(c);
    auto res = c.Get("/control/hits");
    if (!res || res->status != 200) return nlohmann::json::object();
    return nlohmann::json::parse(res->body, nullptr, false);
  }
  int HitsOf(const std::string& path) {
    auto h = Hits();
    return h.contains(path) ? h[path].get<int>() : 0;
  }

  const std::string& url() const { return url_; }
  const std::string& dir() const { return dir_; }
  const std::string& caFile() const { return caFile_; }
  int port() const { return port_; }

 private:
  void Configure(httplib::SSLClient& c) {
    c.set_ca_cert_path(caFile_.c_str());
    c.enable_server_certificate_verification(true);
    c.set_connection_timeout(5);
  }
  pid_t pid_ = 0;
  int port_ = 0;
  std::string dir_, caFile_, url_;
};

// A loopback port nothing listens on (bound once, then let go).
inline int ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

}  // namespace testsupport
