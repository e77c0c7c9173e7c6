// The real program, run by a script against saffron-services, as a player would start it:
// `saffron --services https://127.0.0.1:N` with the server's certificate trusted.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/LocalServices.h"

namespace {

TEST(ScriptedOnline, LoginShowsThePlayerIdInTheOptions) {
  namespace fs = std::filesystem;
  testsupport::LocalServices server;
  ASSERT_TRUE(server.Start());
  const fs::path dir = fs::temp_directory_path() / ("saffron-online-script-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string cmd = "cd " + dir.string() + " && SAFFRON_CA_FILE=" + server.caFile() + " " + SAFFRON_EXE +
                          " --headless --data-dir data --services " + server.url() + " --script " + SAFFRON_SOURCE_DIR +
                          "/tests/scripts/online_login.script 2>stderr.txt";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int status = pclose(p);
  std::ifstream errIn(dir / "stderr.txt");
  std::stringstream err;
  err << errIn.rdbuf();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err.str();

  // The server's record of the account made for this device.
  std::ifstream accounts(fs::path(server.dir()) / "accounts.json");
  nlohmann::json acc = nlohmann::json::parse(accounts, nullptr, false);
  ASSERT_TRUE(acc.is_object() && acc.size() == 1) << acc.dump();
  const std::string player = acc.begin().value().get<std::string>();

  std::string version;
  for (std::istringstream lines(out); std::getline(lines, out);) {
    nlohmann::json dump = nlohmann::json::parse(out, nullptr, false);
    if (!dump.is_object()) continue;
    for (const auto& o : dump["objects"]) {
      if (o.value("path", "") == "MenuCanvas/Options/Card/Version") version = o.value("text", "");
    }
  }
  EXPECT_NE(version.find("saffronSFR" + player), std::string::npos) << version << "\n" << err.str();
  // The device id went to the server and nowhere else: not into the log.
  const std::string deviceId = acc.begin().key();
  EXPECT_EQ(err.str().find(deviceId), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "online_options.png"));
  fs::remove_all(dir);
}

}  // namespace
