// The offline worker through the real executable and automation scripts: one run moves the
// device clock back with a "clock" line and plays on, the next collects the absence.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the game headless on `data` with a script from tests/scripts; the last dump line.
nlohmann::json RunScript(const fs::path& data, const std::string& script, const fs::path& cwd, int status = 0,
                         const std::string& scene = "") {
  std::string cmd = "cd " + cwd.string() + " && " + std::string(SAFFRON_EXE) + " --headless --data-dir " +
                    data.string() + (scene.empty() ? "" : " --scene " + scene) + " --script " +
                    std::string(SAFFRON_SOURCE_DIR) + "/tests/scripts/" + script + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  EXPECT_NE(p, nullptr);
  if (!p) return {};
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  EXPECT_EQ(WEXITSTATUS(pclose(p)), status) << script;
  nlohmann::json last;
  for (size_t pos = 0; pos < out.size();) {
    size_t end = out.find('\n', pos);
    auto j = nlohmann::json::parse(out.substr(pos, end - pos), nullptr, false);
    if (j.is_object()) last = j;
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  return last;
}

const nlohmann::json* Object(const nlohmann::json& dump, const std::string& path) {
  if (!dump.contains("objects")) return nullptr;
  for (const auto& o : dump["objects"])
    if (o.value("path", "") == path) return &o;
  return nullptr;
}

TEST(WorkerScript, AbsenceMadeByAClockLineIsCollectedOnce) {
  fs::path dir = fs::temp_directory_path() / ("saffron-worker-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  RunScript(dir / "data", "worker_away.script", dir);
  nlohmann::json dump = RunScript(dir / "data", "worker_collect.script", dir);
  const nlohmann::json* coins = Object(dump, "Core/CoinSystem/Bar/CoinBoard/Number");
  ASSERT_NE(coins, nullptr);
  // 1000 to start with and twice three hours at 60 an hour (a minute more if the clock turned a
  // minute between the runs).
  const std::string shown = coins->value("text", "");
  EXPECT_TRUE(shown == "1,360" || shown == "1,362") << shown;
  const nlohmann::json* collect = Object(dump, "Core/CurrencyShop/Window/Card/WorkerTab/Crew/Collect");
  ASSERT_NE(collect, nullptr);
  EXPECT_FALSE(collect->value("active", true)) << "nothing left to collect";
  EXPECT_TRUE(fs::exists(dir / "worker_double.png"));

  // Once more at once: nothing waits (the collect button is not there: a script error), and the
  // wallet keeps what it had.
  dump = RunScript(dir / "data", "worker_collect.script", dir, 1);
  coins = Object(dump, "Core/CoinSystem/Bar/CoinBoard/Number");
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->value("text", ""), shown);
  fs::remove_all(dir);
}

// The same in the street: the crew by the bakery offers the earnings, and collecting them credits
// the wallet once.
TEST(WorkerScript, TheCrewInTheStreetPaysTheAbsenceOnce) {
  fs::path dir = fs::temp_directory_path() / ("saffron-crew-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  RunScript(dir / "data", "worker_away.script", dir);
  nlohmann::json dump = RunScript(dir / "data", "worker_street.script", dir, 0, "Story_City");
  EXPECT_TRUE(fs::exists(dir / "worker_street_talk.png")) << "the crew's talk is on screen";
  const nlohmann::json* coins = Object(dump, "Core/CoinSystem/Bar/CoinBoard/Number");
  ASSERT_NE(coins, nullptr);
  const std::string shown = coins->value("text", "");
  EXPECT_TRUE(shown == "1,360" || shown == "1,362") << shown;
  const nlohmann::json* point = Object(dump, "City/Env0/Crew/GiveCoin0");
  ASSERT_NE(point, nullptr);
  EXPECT_FALSE(point->value("active", true)) << "the collection point hides after the payout";
  // Straight back: the crew has nothing to offer (the button is not there) and pays nothing.
  dump = RunScript(dir / "data", "worker_street.script", dir, 1, "Story_City");
  coins = Object(dump, "Core/CoinSystem/Bar/CoinBoard/Number");
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->value("text", ""), shown);
  fs::remove_all(dir);
}

}  // namespace
