// The offline worker through the real executable and automation scripts: one run moves the
// device clock back with a "clock" line and plays on, the next collects the absence.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/GameRun.h"

namespace {

namespace fs = std::filesystem;

// Plays a script of tests/scripts on dir's profile; the last dump line.
nlohmann::json RunScript(const fs::path& dir, const std::string& script, int status = 0, const std::string& scene = "") {
  std::vector<std::string> args;
  if (!scene.empty()) args = {"--scene", scene};
  const gamerun::GameRun run = gamerun::RunScriptFile(dir, script, args);
  EXPECT_EQ(run.status, status) << script;
  return run.dumps.empty() ? nlohmann::json() : run.dumps.back();
}

TEST(WorkerScript, AbsenceMadeByAClockLineIsCollectedOnce) {
  fs::path dir = fs::temp_directory_path() / ("saffron-worker-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  RunScript(dir, "worker_away.script");
  nlohmann::json dump = RunScript(dir, "worker_collect.script");
  const nlohmann::json* coins = gamerun::DumpedObject(dump, "Core/CoinSystem/Bar/CoinBoard/Number");
  ASSERT_NE(coins, nullptr);
  // 1000 to start with and twice three hours at 60 an hour (a minute more if the clock turned a
  // minute between the runs).
  const std::string shown = coins->value("text", "");
  EXPECT_TRUE(shown == "1,360" || shown == "1,362") << shown;
  const nlohmann::json* collect = gamerun::DumpedObject(dump, "Core/CurrencyShop/Window/Card/WorkerTab/Crew/Collect");
  ASSERT_NE(collect, nullptr);
  EXPECT_FALSE(collect->value("active", true)) << "nothing left to collect";
  EXPECT_TRUE(fs::exists(dir / "worker_double.png"));

  // Once more at once: nothing waits (the collect button is not there: a script error), and the
  // wallet keeps what it had.
  dump = RunScript(dir, "worker_collect.script", 1);
  coins = gamerun::DumpedObject(dump, "Core/CoinSystem/Bar/CoinBoard/Number");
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
  RunScript(dir, "worker_away.script");
  nlohmann::json dump = RunScript(dir, "worker_street.script", 0, "Story_City");
  EXPECT_TRUE(fs::exists(dir / "worker_street_talk.png")) << "the crew's talk is on screen";
  const nlohmann::json* coins = gamerun::DumpedObject(dump, "Core/CoinSystem/Bar/CoinBoard/Number");
  ASSERT_NE(coins, nullptr);
  const std::string shown = coins->value("text", "");
  EXPECT_TRUE(shown == "1,360" || shown == "1,362") << shown;
  const nlohmann::json* point = gamerun::DumpedObject(dump, "City/Env0/Crew/GiveCoin0");
  ASSERT_NE(point, nullptr);
  EXPECT_FALSE(point->value("active", true)) << "the collection point hides after the payout";
  // Straight back: the crew has nothing to offer (the button is not there) and pays nothing.
  dump = RunScript(dir, "worker_street.script", 1, "Story_City");
  coins = gamerun::DumpedObject(dump, "Core/CoinSystem/Bar/CoinBoard/Number");
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->value("text", ""), shown);
  fs::remove_all(dir);
}

}  // namespace
