// A scene's editor values read through SceneValues: a value of the wrong type, not finite or out
// of its range is one error line naming the file and the key, and the default is used.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneValues.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

class SceneValuesTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    oldRoot_ = eng::Resources::Root();
    char tmpl[] = "/tmp/saffron-values-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    fs::create_directories(root_ + "/scenes");
    eng::Resources::SetRoot(root_);
    eng::Log::SetSink([this](eng::LogLevel level, const std::string& line) {
      if (level == eng::LogLevel::Error) errors_.push_back(line);
    });
  }
  void TearDown() override {
    eng::Log::SetSink({});
    eng::Resources::SetRoot(oldRoot_);
    fs::remove_all(root_);
    EngineTest::TearDown();
  }
  // Loads a scene named Probe whose values file holds json (none when json is empty) and runs read
  // inside its builder.
  void Load(const std::string& json, std::function<void(const eng::SceneValues&)> read) {
    fs::remove(root_ + "/scenes/Probe.json");
    if (!json.empty()) std::ofstream(root_ + "/scenes/Probe.json") << json;
    eng::SceneManager::Register("Probe", [read](eng::Scene& s) { read(eng::SceneValues(s)); });
    eng::SceneManager::LoadSceneNow("Probe");
  }
  std::string root_, oldRoot_;
  std::vector<std::string> errors_;
};

}  // namespace

TEST_F(SceneValuesTest, BadValuesAreOneErrorNamingFileAndKeyAndReadTheDefault) {
  using eng::Color;
  using eng::SceneValues;
  using eng::Vec2;
  struct Case {
    const char* json;
    std::function<bool(const SceneValues&)> readsDefault;
    const char* key = nullptr;  // the key the error names, when not the file's first two
  };
  auto gameTime = [](const SceneValues& v) { return v.Number("Market/GameTime", 120, 10, 3600) == 120; };
  auto cameraSize = [](const SceneValues& v) { return v.Number("Camera/orthographicSize", 5, 0.5f, 50) == 5; };
  auto tint = [](const SceneValues& v) { return v.Colour("Market/tint", Color::White()).g == 1; };
  auto count = [](const SceneValues& v) { return v.Int("Market/count", 3, 0, 10) == 3; };
  auto place = [](const SceneValues& v) { return v.Vector("Market/place", Vec2{1, 2}, -100, 100).y == 2; };
  auto name = [](const SceneValues& v) { return v.Text("Market/name", "x") == "x"; };
  auto speeds = [](const SceneValues& v) {
    return v.Numbers("Customers/speeds", {1, 2, 3}, 3, 0, 100) == std::vector<float>{1, 2, 3};
  };
  // A hand-edited list entry (the menu's scenery and credits), read by its index.
  auto scenerySize = [](const SceneValues& v) { return v.Int("Scenery/1/size", 32, 4, 400) == 32; };
  auto sceneryAlpha = [](const SceneValues& v) { return v.Number("Scenery/0/alpha", 1, 0, 1) == 1; };
  auto sceneryBold = [](const SceneValues& v) { return !v.Flag("Scenery/0/bold", false); };
  auto musicVolume = [](const SceneValues& v) { return v.Number("MainMusic/MaxVolume", 0.6f, 0, 1) == 0.6f; };
  auto coinPool = [](const SceneValues& v) { return v.Int("CoinVisualizer/PoolSize", 12, 5, 100) == 12; };
  const Case cases[] = {
      {R"({"Market": {"GameTime": 0}})", gameTime},
      {R"({"Market": {"GameTime": -30}})", gameTime},
      {R"({"Market": {"GameTime": "abc"}})", gameTime},
      {R"({"Market": {"GameTime": 1e300}})", gameTime},
      {R"({"Camera": {"orthographicSize": 0}})", cameraSize},
      {R"({"Camera": {"orthographicSize": [5]}})", cameraSize},
      {R"({"Market": {"tint": "#zz"}})", tint},
      {R"({"Market": {"tint": "#12345"}})", tint},
      {R"({"Market": {"tint": [1, 0, 2]}})", tint},
      {R"({"Market": {"tint": 7}})", tint},
      {R"({"Market": {"count": 2.5}})", count},
      {R"({"Market": {"count": 99999999999}})", count},
      {R"({"Market": {"place": [1]}})", place},
      {R"({"Market": {"place": [1, 1000]}})", place},
      {R"({"Market": {"name": 4}})", name},
      {R"({"Customers": {"speeds": [1, "fast", 3]}})", speeds},
      {R"({"Customers": {"speeds": [1, 2]}})", speeds},
      {R"({"Customers": {"speeds": [1, 2, 500]}})", speeds},
      {R"({"Customers": {"speeds": 4}})", speeds},
      {R"({"Scenery": [{}, {"size": "big"}]})", scenerySize, "Scenery/1/size"},
      {R"({"Scenery": [{}, {"size": 30.5}]})", scenerySize, "Scenery/1/size"},
      {R"({"Scenery": [{"alpha": "half"}]})", sceneryAlpha, "Scenery/0/alpha"},
      {R"({"Scenery": [{"alpha": 3}]})", sceneryAlpha, "Scenery/0/alpha"},
      {R"({"Scenery": [{"bold": "yes"}]})", sceneryBold, "Scenery/0/bold"},
      {R"({"MainMusic": {"MaxVolume": 2}})", musicVolume},
      {R"({"CoinVisualizer": {"PoolSize": 2}})", coinPool},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    errors_.clear();
    bool ok = false;
    Load(c.json, [&](const SceneValues& v) { ok = c.readsDefault(v); });
    EXPECT_TRUE(ok);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("scenes/Probe.json"), std::string::npos) << errors_[0];
    // The key: the section and the name, as written in the file.
    std::string key;
    if (c.key) {
      key = c.key;
    } else {
      std::smatch m;
      std::string text = c.json;
      ASSERT_TRUE(std::regex_search(text, m, std::regex(R"json(\{"(\w+)": \{"(\w+)")json")));
      key = m[1].str() + "/" + m[2].str();
    }
    EXPECT_NE(errors_[0].find("\"" + key + "\""), std::string::npos) << errors_[0];
  }
}

TEST_F(SceneValuesTest, GoodAndAbsentValuesAreReadSilentlyAndAMissingFileIsOneError) {
  Load(R"({"Market": {"GameTime": 90, "tint": "#ff000080", "rgb": [0, 1, 0], "count": 4, "place": [-3, 4.5],
                       "speeds": [1, 2.5, 6, 8]}})",
       [](const eng::SceneValues& v) {
         EXPECT_EQ(v.Number("Market/GameTime", 120, 10, 3600), 90);
         EXPECT_NEAR(v.Colour("Market/tint", eng::Color::White()).a, 0.5f, 0.01f);
         EXPECT_EQ(v.Colour("Market/rgb", eng::Color::White()).r, 0);
         EXPECT_EQ(v.Int("Market/count", 3, 0, 10), 4);
         EXPECT_EQ(v.Vector("Market/place", {0, 0}, -100, 100).y, 4.5f);
         EXPECT_EQ(v.Numbers("Market/speeds", {}, 3, 0, 100), (std::vector<float>{1, 2.5f, 6, 8}));
         EXPECT_EQ(v.Number("Market/absent", 7, 0, 10), 7);
       });
  EXPECT_TRUE(errors_.empty());
  // A list's entries by index; an index past the end, or into something that is not a list, is absent.
  Load(R"({"Scenery": [{"size": 30}, {"alpha": 0.35, "bold": true}], "Market": {"count": 4}})",
       [](const eng::SceneValues& v) {
         EXPECT_EQ(v.Int("Scenery/0/size", 32, 4, 400), 30);
         EXPECT_EQ(v.Number("Scenery/1/alpha", 1, 0, 1), 0.35f);
         EXPECT_TRUE(v.Flag("Scenery/1/bold", false));
         EXPECT_EQ(v.Int("Scenery/2/size", 32, 4, 400), 32);
         EXPECT_EQ(v.Int("Scenery/-1/size", 32, 4, 400), 32);
         EXPECT_EQ(v.Int("Market/0", 5, 0, 10), 5);
       });
  EXPECT_TRUE(errors_.empty());
  Load("", [](const eng::SceneValues& v) {
    EXPECT_EQ(v.Number("Market/GameTime", 120, 10, 3600), 120);
    EXPECT_EQ(v.Number("Camera/orthographicSize", 5, 0.5f, 50), 5);
  });
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("scenes/Probe.json"), std::string::npos) << errors_[0];
  EXPECT_NE(errors_[0].find("Market/GameTime"), std::string::npos) << errors_[0];
}

// Content kept in files of its own: lists append in include order, objects merge, a value the
// scene already sets is kept with one error line, and a missing file is one error line.
TEST_F(SceneValuesTest, IncludedFilesAppendListsAndMergeObjects) {
  std::ofstream(root_ + "/scenes/PartA.json") << R"({"Points": [{"Name": "a"}], "Story": {"Extra": 2}})";
  std::ofstream(root_ + "/scenes/PartB.json") << R"({"Points": [{"Name": "b"}], "Story": {"Base": 9}})";
  Load(R"({"Include": ["scenes/PartA", "scenes/Missing", "scenes/PartB"],
           "Points": [{"Name": "own"}], "Story": {"Base": 1}})",
       [](const eng::SceneValues&) {});
  const nlohmann::json seen = eng::SceneManager::GetActiveScene()->values();
  ASSERT_EQ(seen["Points"].size(), 3u);
  EXPECT_EQ(seen["Points"][0]["Name"], "own");
  EXPECT_EQ(seen["Points"][1]["Name"], "a");
  EXPECT_EQ(seen["Points"][2]["Name"], "b");
  EXPECT_EQ(seen["Story"]["Base"], 1);
  EXPECT_EQ(seen["Story"]["Extra"], 2);
  EXPECT_FALSE(seen.contains("Include"));
  // The resource layer names the missing file too; then one line each from the include.
  ASSERT_EQ(errors_.size(), 3u);
  EXPECT_NE(errors_[1].find("scenes/Missing"), std::string::npos);
  EXPECT_NE(errors_[2].find("Story/Base"), std::string::npos);
}
