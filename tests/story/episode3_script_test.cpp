// Episode 3 played through the real executable: a profile saved at the episode's start, then
// tests/scripts/episode3.script taps, walks and talks to the end-of-story message.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "core/UserData.h"
#include "platform/Preferences.h"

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

std::string RunScript(const fs::path& data, const fs::path& cwd) {
  std::string cmd = "cd " + cwd.string() + " && " + std::string(SAFFRON_EXE) + " --headless --data-dir " +
                    data.string() + " --scene Story_City --script " + std::string(SAFFRON_SOURCE_DIR) +
                    "/tests/scripts/episode3.script 2>" + (cwd / "stderr.txt").string();
  FILE* p = popen(cmd.c_str(), "r");
  EXPECT_NE(p, nullptr);
  if (!p) return {};
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  EXPECT_EQ(WEXITSTATUS(pclose(p)), 0) << "see " << (cwd / "stderr.txt");
  return out;
}

const nlohmann::json* Object(const nlohmann::json& dump, const std::string& path) {
  if (!dump.contains("objects")) return nullptr;
  for (const auto& o : dump["objects"])
    if (o.value("path", "") == path) return &o;
  return nullptr;
}

TEST(Episode3Script, PlaysFromTheLetterToTheEndOfTheStory) {
  // SAFFRON_EPISODE3_DIR keeps the run (screenshots, stderr) where asked.
  const char* keep = std::getenv("SAFFRON_EPISODE3_DIR");
  fs::path dir = keep ? fs::path(keep) : fs::temp_directory_path() / ("saffron-episode3-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  SaveProfileAtEpisode3(dir / "data");
  const std::string out = RunScript(dir / "data", dir);
  std::vector<nlohmann::json> dumps;
  for (size_t pos = 0; pos < out.size();) {
    size_t end = out.find('\n', pos);
    auto j = nlohmann::json::parse(out.substr(pos, end - pos), nullptr, false);
    if (j.is_object()) dumps.push_back(j);
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  ASSERT_FALSE(dumps.empty());
  const nlohmann::json& last = dumps.back();
  EXPECT_EQ(last.value("scene", ""), "Story_City");
  const nlohmann::json* line = Object(last, "Core/MessageBox/Dialog/Card/CenterLine");
  ASSERT_NE(line, nullptr) << "the end-of-story message shows";
  EXPECT_EQ(line->value("text", ""), "!ﯼﺩﻮﺑ ﺪﯿﻣﺍ ﻩﺍﺮﻤﻫ ﻪﮐ ﻥﻮﻨﻤﻣ ؛ﺪﯿﺳﺭ ﻥﺎﯾﺎﭘ ﻪﺑ ﻥﺍﺮﻔﻋﺯ ﻥﺎﺘﺳﺍﺩ");

  platform::Storage::Open((dir / "data").string());
  EXPECT_TRUE(UserData::GetBool("Episodes-Episode3IsDone", false));
  EXPECT_EQ(UserData::GetInt("Saffron_Story_CurrentCheckPoint", -1), 3) << "free play after the end";
  platform::Storage::Close();
  if (!keep) fs::remove_all(dir);
}

}  // namespace
