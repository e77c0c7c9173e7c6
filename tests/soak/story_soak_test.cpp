// The story autoplayed by the real executable from fresh profiles: how far it gets, that every
// coin is accounted for, and that memory does not creep from run to run.
// SAFFRON_STORY_SECONDS sets the game time of each run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <future>

#include "support/GameRun.h"

namespace {

int StorySeconds() {
  if (const char* s = std::getenv("SAFFRON_STORY_SECONDS")) return std::max(10, std::atoi(s));
  return 300;
}

std::filesystem::path RunDir(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("saffron-" + name + "-" + std::to_string(getpid()));
}

// Past episode 1's fourth checkpoint: the shift, the neighbours and the gift are behind.
bool PastTheGift(const nlohmann::json& progress) {
  const int episode = progress.value("episode", 0), checkpoint = progress.value("checkpoint", 0);
  return episode > 1 || (episode == 1 && checkpoint >= 5);
}

void ExpectCleanAndBalanced(const gamerun::GameRun& run, int index) {
  ASSERT_EQ(run.status, 0) << "run " << index << "\n" << run.log;
  ASSERT_EQ(run.dumps.size(), 2u) << "run " << index;
  EXPECT_TRUE(run.errorLines.empty()) << "run " << index << ": " << run.errorLines.size()
                                      << " error lines, the first: " << run.errorLines.front();
  const auto& start = run.dumps.front()["progress"];
  const auto& end = run.dumps.back()["progress"];
  const auto& played = run.dumps.back()["autoplay"];
  ASSERT_TRUE(start["coins"].is_number() && end["coins"].is_number()) << "run " << index;
  EXPECT_EQ(end["coins"].get<long>(),
            start["coins"].get<long>() + played["shiftsPaid"].get<long>() - played["coinsSpent"].get<long>())
      << "run " << index << ": " << played.dump();
}

// From the menu, as a player starts: into the episode, through the first shift and the gift.
TEST(StoryAutoplayRun, AFreshProfileGetsPastTheGiftThroughAShiftAndAPurchase) {
  const auto dir = RunDir("story-run");
  gamerun::GameRun run = gamerun::AutoplayStory(dir, StorySeconds(), true);
  ExpectCleanAndBalanced(run, 1);
  if (HasFatalFailure()) return;
  const auto& end = run.dumps.back();
  EXPECT_TRUE(PastTheGift(end["progress"])) << end["progress"].dump() << " " << end["autoplay"].dump();
  EXPECT_GE(end["autoplay"]["shiftsPlayed"].get<int>(), 1);
  EXPECT_GE(end["autoplay"]["purchases"].get<int>(), 1);
  std::filesystem::remove_all(dir);
}

// The whole story from the menu: three episodes, their end marks, and the free play after the
// end-of-story message, with every coin accounted for.
TEST(StoryAutoplayRun, AFreshProfilePlaysAllThreeEpisodesToTheEnd) {
  const auto dir = RunDir("story-all");
  gamerun::GameRun run = gamerun::AutoplayStory(dir, 905, true);
  ExpectCleanAndBalanced(run, 1);
  if (HasFatalFailure()) return;
  const auto& progress = run.dumps.back()["progress"];
  EXPECT_EQ(progress["episodesDone"], nlohmann::json::array({1, 2, 3})) << progress.dump();
  // Episode 3's free play, the checkpoint after the end-of-story message.
  EXPECT_EQ(progress["episode"], 3) << progress.dump();
  EXPECT_EQ(progress["checkpoint"], 4) << progress.dump();
  std::filesystem::remove_all(dir);
}

// The five runs go side by side: each is its own process from its own fresh profile, and each
// one's peak is its own.
TEST(StorySoak, FiveFreshRunsEndCleanBalancedAndWithoutMemoryCreep) {
  std::vector<std::future<gamerun::GameRun>> runs;
  std::vector<std::filesystem::path> dirs;
  for (int i = 1; i <= 5; ++i) {
    dirs.push_back(RunDir("story-soak-" + std::to_string(i)));
    // Under the sanitizers the peak is what the game holds, not what their bookkeeping keeps: no
    // quarantine of freed blocks (its size follows the timing of the video threads) and no leak
    // check at exit (the single run above keeps it).
    runs.push_back(std::async(std::launch::async, [dir = dirs.back()] {
      return gamerun::AutoplayStory(
          dir, StorySeconds(), false,
          {"ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:quarantine_size_mb=0:thread_local_quarantine_size_kb=0"});
    }));
  }
  std::vector<long> peaks;
  for (int i = 0; i < 5; ++i) {
    gamerun::GameRun run = runs[i].get();
    ExpectCleanAndBalanced(run, i + 1);
    peaks.push_back(run.peakRssKiB);
    std::filesystem::remove_all(dirs[i]);
  }
  std::string all;
  for (long p : peaks) all.append(" ").append(std::to_string(p));
  std::printf("story soak: peak KiB of each run:%s\n", all.c_str());
  EXPECT_LE(peaks.back() - peaks.front(), 5 * 1024) << "peak KiB of each run:" << all;
}

}  // namespace
