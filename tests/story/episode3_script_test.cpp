// Episode 3 played through the real executable: a profile saved at the episode's start, then
// tests/scripts/episode3.script taps, walks and talks to the end-of-story message.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "core/UserData.h"
#include "platform/Preferences.h"
#include "support/GameRun.h"

namespace {

namespace fs = std::filesystem;

// A profile at the start of episode 3 with the two episodes before it done.
void SaveProfileAtEpisode3(const fs::path& data) {
  fs::create_directories(data);
  platform::Storage::Open(data.string());
  UserData::SetInt("Saffron_Story_CurrentEpisode", 2);
  UserData::SetInt("Saffron_Story_CurrentCheckPoint", 0);
  UserData::SetBool("Episodes-Episode1IsDone", true);
  UserData::SetBool("Episodes-Episode2IsDone", true);
  platform::Storage::Close();
}

TEST(Episode3Script, PlaysFromTheLetterToTheEndOfTheStory) {
  // SAFFRON_EPISODE3_DIR keeps the run (screenshots, stderr) where asked.
  const char* keep = std::getenv("SAFFRON_EPISODE3_DIR");
  fs::path dir = keep ? fs::path(keep) : fs::temp_directory_path() / ("saffron-episode3-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  SaveProfileAtEpisode3(dir / "data");
  const gamerun::GameRun run = gamerun::RunScriptFile(dir, "episode3.script", {"--scene", "Story_City"});
  EXPECT_EQ(run.status, 0) << "see " << (dir / "stderr");
  ASSERT_FALSE(run.dumps.empty());
  const nlohmann::json& last = run.dumps.back();
  EXPECT_EQ(last.value("scene", ""), "Story_City");
  const nlohmann::json* line = gamerun::DumpedObject(last, "Core/MessageBox/Dialog/Card/CenterLine");
  ASSERT_NE(line, nullptr) << "the end-of-story message shows";
  EXPECT_EQ(line->value("text", ""), "!ﯼﺩﻮﺑ ﺪﯿﻣﺍ ﻩﺍﺮﻤﻫ ﻪﮐ ﻥﻮﻨﻤﻣ ؛ﺪﯿﺳﺭ ﻥﺎﯾﺎﭘ ﻪﺑ ﻥﺍﺮﻔﻋﺯ ﻥﺎﺘﺳﺍﺩ");

  platform::Storage::Open((dir / "data").string());
  EXPECT_TRUE(UserData::GetBool("Episodes-Episode3IsDone", false));
  EXPECT_EQ(UserData::GetInt("Saffron_Story_CurrentCheckPoint", -1), 3) << "free play after the end";
  platform::Storage::Close();
  if (!keep) fs::remove_all(dir);
}

}  // namespace
