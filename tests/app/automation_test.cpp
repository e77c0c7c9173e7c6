// The automation script drives a small scene through the real input path; the app's command
// line ends runs, takes the closing screenshot and prints the dump format tools rely on.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/CommandLine.h"
#include "engine/Automation.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "support/GameFixture.h"

namespace {

class Probe : public eng::Component {
 public:
  void Update() override {
    if (eng::Input::GetKeyDown("x")) ++xPresses;
    if (eng::Input::GetPointerUp()) {
      lastHold = eng::Input::HoldTime();
      lastDrag = eng::Input::DragDelta();
    }
  }
  int xPresses = 0;
  float lastHold = 0;
  eng::Vec2 lastDrag;
};

class AutomationTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    saffron::WireAutomation();
    eng::SceneManager::Register("Small", [this](eng::Scene&) {
      auto* ui = eng::GameObject::Create("UI");
      ui->AddComponent<eng::Canvas>();
      auto* button = eng::GameObject::Create("Play", ui);
      button->AddComponent<eng::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {200, 80});
      button->AddComponent<eng::Image>()->color = eng::Color::FromHex("#c8102e");
      button->AddComponent<eng::Button>()->onClick.AddListener([this] { ++clicks; });
      auto* label = eng::GameObject::Create("Label", button);
      label->AddComponent<eng::RectTransform>()->Stretch();
      label->AddComponent<eng::Text>("Play", 28);
      probe = eng::GameObject::Create("Probe")->AddComponent<Probe>();
    });
    eng::SceneManager::LoadSceneNow("Small");
  }
  void Run(const std::vector<std::string>& lines, int maxFrames = 600) {
    eng::Automation::LoadLines(lines);
    for (int i = 0; i < maxFrames && !eng::Automation::Finished(); ++i) {
      eng::Automation::Tick();
      Step();
    }
  }
  int clicks = 0;
  Probe* probe = nullptr;
};

}  // namespace

TEST_F(AutomationTest, CommandsReachTheSceneThroughInput) {
  Run({"tap UI/Play", "tap 640 360", "tap 10 10", "key x", "hold UI/Play 0.5", "drag 100 100 300 150 0.4"});
  EXPECT_EQ(clicks, 3);  // two taps and the hold, which releases over the button
  EXPECT_EQ(probe->xPresses, 1);
  EXPECT_NEAR(probe->lastDrag.x, 200, 1);
  EXPECT_NEAR(probe->lastDrag.y, 50, 1);
}

TEST_F(AutomationTest, HoldLastsItsTimeAndWaitCountsEngineTime) {
  Run({"hold UI/Play 0.5"});
  EXPECT_NEAR(probe->lastHold, 0.5f, 0.05f);
  float before = eng::Time::unscaledTime;
  Run({"wait 2"});
  EXPECT_NEAR(eng::Time::unscaledTime - before, 2.0f, 0.05f);
}

TEST_F(AutomationTest, MissingObjectAndUnknownCommandAreErrorsAndTheScriptGoesOn) {
  Run({"tap UI/Nowhere", "frobnicate", "tap UI/Play"});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(errors_.size(), 2u);
}

TEST_F(AutomationTest, DumpListsEveryObjectWithItsRectAndText) {
  Step();
  auto d = eng::Automation::Dump();
  EXPECT_EQ(d["scene"], "Small");
  ASSERT_TRUE(d["scenes"].is_array());
  bool sawButton = false, sawLabel = false;
  for (auto& o : d["objects"]) {
    if (o["path"] == "UI/Play") {
      sawButton = true;
      EXPECT_TRUE(o["active"].get<bool>());
      auto comps = o["components"].get<std::vector<std::string>>();
      EXPECT_NE(std::find(comps.begin(), comps.end(), "Button"), comps.end());
      ASSERT_TRUE(o.contains("rect"));
      EXPECT_NEAR(o["rect"][0].get<float>(), 540, 0.5);
      EXPECT_NEAR(o["rect"][2].get<float>(), 200, 0.5);
    }
    if (o["path"] == "UI/Play/Label") {
      sawLabel = true;
      EXPECT_EQ(o["text"], "Play");
    }
  }
  EXPECT_TRUE(sawButton);
  EXPECT_TRUE(sawLabel);
}

TEST(CommandLine, OptionsAndErrors) {
  struct Case {
    std::vector<const char*> args;
    bool ok;
  } cases[] = {
      {{"saffron", "--headless", "--seconds", "120", "--scene", "Market", "--seed", "7"}, true},
      {{"saffron", "--frames", "-3"}, false},
      {{"saffron", "--frames", "1.5"}, false},
      {{"saffron", "--seconds"}, false},
      {{"saffron", "--bogus"}, false},
      {{"saffron", "--autoplay", "--draw-every-frame", "--data-dir", "/tmp/x", "--services", "http://127.0.0.1:1"}, true},
  };
  for (auto& c : cases) {
    std::string err;
    auto o = saffron::ParseCommandLine(int(c.args.size()), const_cast<char**>(c.args.data()), err);
    EXPECT_EQ(o.has_value(), c.ok) << c.args[1] << ": " << err;
    if (!c.ok) {
      EXPECT_FALSE(err.empty());
    }
  }
  std::string err;
  const char* a[] = {"saffron", "--headless", "--seconds", "120", "--scene", "Market", "--seed", "7"};
  auto o = saffron::ParseCommandLine(8, const_cast<char**>(a), err);
  EXPECT_TRUE(o->headless);
  EXPECT_DOUBLE_EQ(o->seconds, 120);
  EXPECT_EQ(o->scene, "Market");
  EXPECT_EQ(*o->seed, 7u);
}

// The real executable: a script's dump is one JSON line, standard output holds the dumps and nothing
// else (the log goes to stderr, even from a scene that logs as it starts), and --screenshot writes
// the last frame.
TEST(SaffronExecutable, ScriptDumpAndClosingScreenshot) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("saffron-exe-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  {
    std::ofstream script(dir / "s.txt");
    script << "wait 0.5\ndump\nwait 0.5\ndump\nquit\n";
  }
  std::string cmd = std::string(SAFFRON_EXE) + " --headless --data-dir " + (dir / "data").string() +
                    " --script " + (dir / "s.txt").string() + " --screenshot " + (dir / "shot.png").string() +
                    " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  EXPECT_EQ(pclose(p), 0);
  nlohmann::json dump;
  int dumps = 0;
  for (size_t pos = 0; pos < out.size();) {
    size_t end = out.find('\n', pos);
    std::string line = out.substr(pos, end - pos);
    if (!line.empty()) {
      dump = nlohmann::json::parse(line, nullptr, false);
      ASSERT_TRUE(dump.is_object()) << "not a dump line on stdout: " << line;
      ++dumps;
    }
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  EXPECT_EQ(dumps, 2) << out;
  ASSERT_TRUE(dump.is_object()) << out;
  for (const char* key : {"frame", "time", "scene", "scenes", "objects"}) EXPECT_TRUE(dump.contains(key)) << key;
  EXPECT_NEAR(dump["time"].get<double>(), 1.0, 0.05);
  EXPECT_TRUE(fs::exists(dir / "shot.png"));
  fs::remove_all(dir);
}
