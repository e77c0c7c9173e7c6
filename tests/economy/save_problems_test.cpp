// The game when its saves misbehave: a read-only or full data folder still shows the player's
// progress with a notice on screen, and coins credited while another program holds the file's
// lock all land once it lets go.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/SceneRegistry.h"
#include "app/SaveNotice.h"
#include "core/Scenes.h"
#include "core/UserData.h"
#include "economy/CoinSystem.h"
#include "engine/Text.h"
#include "restaurant/Coin.h"
#include "restaurant/Market.h"
#include "restaurant/ShiftScreen.h"
#include "support/GameFixture.h"
#include "support/Tmpfs.h"

namespace fs = std::filesystem;

namespace {

class StubController : public SceneController {
 public:
  explicit StubController(SceneEnum s) { MyScene = s; }
};

using testsupport::Tmpfs;

class SaveProblemsTest : public testsupport::GameTest {
 protected:
  void BootToMenu() {
    for (SceneEnum s : {SceneEnum::Menu, SceneEnum::Market, SceneEnum::Story_City})
      eng::SceneManager::Register(Scenes::GetSceneName(s), [s](eng::Scene&) {
        eng::GameObject::Create("Controller")->AddComponent<StubController>(s);
      });
    Boot("Core");
    ASSERT_TRUE(StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }, 5));
    StepSeconds(1);
  }
  // The game on another folder, as `saffron --data-dir DIR` starts it.
  void UseFolder(const std::string& dir) {
    StopEngine();
    platform::Storage::Close();
    platform::Storage::Open(dir);
    StartEngine();
  }
  bool NoticeShown() {
    eng::GameObject* banner = Find("Core/SaveNotice/Banner");
    return banner && banner->activeInHierarchy();
  }
  std::string CoinsShown() { return CoinSystem::Instance()->CoinText->text; }
  void Shot(const char* name) {
    if (const char* dir = std::getenv("SAFFRON_SHOTS")) eng::Renderer::SaveScreenshot(std::string(dir) + "/" + name);
  }
};

}  // namespace

TEST_F(SaveProblemsTest, ReadOnlyFolderShowsTheProgressAndTellsThePlayer) {
  Tmpfs disk(dataDir_ + "/disk", "1m");
  if (!disk.mounted) GTEST_SKIP() << "needs root to mount a read-only tmpfs";
  UseFolder(disk.dir);
  UserData::SetInt("Coin", 1782);
  platform::PlayerPrefs::SetInt("IsTutorialPlayed", 1);
  platform::Storage::Close();
  ASSERT_TRUE(disk.ReadOnly(true));
  UseFolder(disk.dir);
  BootToMenu();
  EXPECT_EQ(CoinsShown(), "1,782");
  EXPECT_TRUE(NoticeShown());
  Shot("save_notice_read_only.png");
  StepSeconds(9);
  EXPECT_FALSE(NoticeShown()) << "the notice makes way after a few seconds";
  platform::Storage::Close();
  disk.ReadOnly(false);
}

TEST_F(SaveProblemsTest, FullFolderKeepsEarningsShowsTheNoticeOnceAndSavesWhenThereIsRoom) {
  Tmpfs disk(dataDir_ + "/disk", "512k");
  if (!disk.mounted) GTEST_SKIP() << "needs root to mount a small tmpfs";
  UseFolder(disk.dir);
  BootToMenu();
  EXPECT_FALSE(NoticeShown());
  CoinSystem* w = CoinSystem::Instance();
  // Fill the disk to the last byte.
  const std::string filler = disk.dir + "/filler";
  {
    int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
  }
  for (int i = 0; i < 400 && platform::Storage::IsSaving(); ++i)
    platform::PlayerPrefs::SetString("pad" + std::to_string(i), std::string(2000, 'p'));
  ASSERT_FALSE(platform::Storage::IsSaving());
  w->AddCoin(393, true);  // a shift's pay
  Step();
  EXPECT_TRUE(NoticeShown());
  StepSeconds(2);
  EXPECT_EQ(CoinsShown(), "1,393");
  Shot("save_notice_full.png");
  fs::remove(filler);
  w->AddCoin(7, true);
  EXPECT_TRUE(platform::Storage::IsSaving());
  UseFolder(disk.dir);
  EXPECT_EQ(UserData::GetInt("Coin", 0), 1400);
  platform::Storage::Close();
}

// Two autoplayed shifts, the first played and paid while another program holds the store's write
// lock past the wait: nothing is lost and nothing is counted twice.
TEST_F(SaveProblemsTest, ShiftsPaidWhileAnotherHoldsTheLockEndWithTheWalletExact) {
  options_.autoplay = true;
  saffron::RegisterScenes(options_);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dataDir_ + "/prefs.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  Boot("Market");
  ASSERT_TRUE(StepUntil([] { return CoinSystem::Instance() != nullptr; }, 5));
  const int start = CoinSystem::Instance()->Coin();
  std::vector<int> tallies;
  bool overShown = false;
  for (int frame = 0; frame < 2 * 170 * 30 && tallies.size() < 2; ++frame) {
    Step();
    Market* m = Market::instance;
    bool shown = m && m->endGamePanel && m->endGamePanel->gameObject()->activeInHierarchy();
    if (shown && !overShown) {
      tallies.push_back(m->coinManager->coinMarket->coin);
      if (tallies.size() == 1) {
        StepSeconds(3);  // the first pay lands in the wallet, still unsaved
        EXPECT_FALSE(platform::Storage::IsSaving());
        EXPECT_TRUE(Find("Core/SaveNotice")->GetComponent<SaveNotice>()->HasShown()) << "the player was told";
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        other = nullptr;
      }
    }
    overShown = shown;
  }
  StepSeconds(3);
  if (other) sqlite3_close(other);
  ASSERT_EQ(tallies.size(), 2u);
  EXPECT_GT(tallies[0], 0);
  EXPECT_TRUE(platform::Storage::IsSaving());
  const int expected = start + tallies[0] + tallies[1];
  EXPECT_EQ(CoinSystem::Instance()->Coin(), expected);
  Restart();
  EXPECT_EQ(UserData::GetInt("Coin", 0), expected) << "in the file";
}

// A screenshot onto a full disk is reported as failed and leaves no truncated picture.
TEST_F(SaveProblemsTest, ScreenshotOntoAFullDiskFailsAndLeavesNothing) {
  Tmpfs disk(dataDir_ + "/shots", "64k");
  if (!disk.mounted) GTEST_SKIP() << "needs root to mount a small tmpfs";
  BootToMenu();
  {
    int fd = ::open((disk.dir + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
    fs::resize_file(disk.dir + "/filler", fs::file_size(disk.dir + "/filler") - 8192);  // room for a little
  }
  const int failures = eng::Renderer::ScreenshotFailures();
  EXPECT_FALSE(eng::Renderer::SaveScreenshot(disk.dir + "/shot.png"));
  EXPECT_EQ(eng::Renderer::ScreenshotFailures(), failures + 1);
  EXPECT_FALSE(fs::exists(disk.dir + "/shot.png"));
}
