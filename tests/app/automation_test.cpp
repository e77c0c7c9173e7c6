// The automation script drives a small scene through the real input path; the app's command
// line ends runs, takes the closing screenshot and prints the dump format tools rely on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "engine/Renderer.h"
#include "engine/Text.h"
#include "support/GameFixture.h"

namespace {

// Records what a component sees of input during its own Update. Presses are counted on the frame
// the key goes down, while hold time and drag are copied only on the frame the pointer goes up, so
// both fields keep the values of the last finished gesture.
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

// Builds one small scene per test: a button under a canvas, and a Probe on an object of its own.
// Tests feed script lines through Run and then compare clicks, probe and errors_ with what the
// script should have caused. The scene owns probe; the fixture only borrows the pointer.
class AutomationTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    saffron::WireAutomation();
    // The builder captures the fixture itself, so clicks and probe are written straight into the
    // running test's members.
    eng::SceneManager::Register("Small", [this](eng::Scene&) {
      auto* ui = eng::GameObject::Create("UI");
      ui->AddComponent<eng::Canvas>();
      auto* button = eng::GameObject::Create("Play", ui);
      // Centred and 200 wide, the button runs from x 540 to 740 around the centre at 640. The
      // literal coordinates in the tests below depend on this placement.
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
  // Tick comes before Step, so input made by a script line is in place for that frame's Update.
  // The loop ends when the script is finished or after maxFrames. Reaching the cap reports nothing
  // by itself, so a stuck script shows only through the expectations that follow the call.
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
  // Traced in order: the button by path is click 1, its centre at 640,360 is click 2, 10,10 misses
  // it, x is one press, and the hold's release is click 3. The drag begins at 100,100, outside the
  // button, so it adds no click.
  Run({"tap UI/Play", "tap 640 360", "tap 10 10", "key x", "hold UI/Play 0.5", "drag 100 100 300 150 0.4"});
  EXPECT_EQ(clicks, 3);  // two taps and the hold, which releases over the button
  EXPECT_EQ(probe->xPresses, 1);
  // The drag is the last gesture to release, so lastDrag holds its travel: 300 - 100 = 200 across
  // and 150 - 100 = 50 along y.
  EXPECT_NEAR(probe->lastDrag.x, 200, 1);
  EXPECT_NEAR(probe->lastDrag.y, 50, 1);
}

TEST_F(AutomationTest, HoldLastsItsTimeAndWaitCountsEngineTime) {
  Run({"hold UI/Play 0.5"});
  EXPECT_NEAR(probe->lastHold, 0.5f, 0.05f);
  // Engine time has already moved on during the hold, so the wait is measured as a difference and
  // not as an absolute time. Time passes in whole frames, hence the tolerance.
  float before = eng::Time::unscaledTime;
  Run({"wait 2"});
  EXPECT_NEAR(eng::Time::unscaledTime - before, 2.0f, 0.05f);
}

TEST_F(AutomationTest, MissingObjectAndUnknownCommandAreErrorsAndTheScriptGoesOn) {
  // Two bad lines of different kinds come first, so the single click can come only from the third
  // line. The logged errors and the script's own count must agree on 2.
  Run({"tap UI/Nowhere", "frobnicate", "tap UI/Play"});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(errors_.size(), 2u);
  EXPECT_EQ(eng::Automation::ErrorCount(), 2);
}

// Each malformed line is one short error naming its line number; nothing of it happens, and the
// lines after it still run.
TEST_F(AutomationTest, MalformedLinesAreOneShortErrorEachWithTheirLineNumber) {
  // At 50 MiB this path makes an error that quoted its line in full fail the 200 character limit
  // below.
  const std::string longPath(50 * 1024 * 1024, 'p');
  // The rows cover missing arguments, surplus ones, and numbers that are not numeric, negative,
  // nan or infinite. The row with an embedded zero byte needs its explicit length: built from the
  // bare literal, the string would stop at "tap UI/No" and the zero would never reach the parser.
  const std::string cases[] = {
      "tap",
      "tap 100",
      "tap 100 abc",
      "tap UI/Play extra",
      "key",
      "key x y",
      "keydown",
      "keyup",
      "wait",
      "wait abc",
      "wait -1",
      "wait nan",
      "wait inf",
      "hold UI/Play",
      "hold 100 100 -1",
      "hold UI/Play nan",
      "drag 1 2 3",
      "drag 1 2 3 4 -1",
      "screenshot",
      "dump now",
      "quit now",
      std::string("tap UI/No\0where", 16),
      "tap " + longPath,
      "bogus\x01",
  };
  for (const std::string& bad : cases) {
    // Only the first 40 characters label a failure, so the huge case does not flood the output.
    SCOPED_TRACE(bad.substr(0, 40));
    // errors_ gathers across runs and has to be emptied for each case; clicks also keeps growing
    // and is compared with its earlier value instead.
    errors_.clear();
    const int before = clicks;
    Run({"# a comment", bad, "tap UI/Play"});
    // This must be an ASSERT, because errors_[0] is read next.
    ASSERT_EQ(errors_.size(), 1u);
    // The count is 1 for every case, not a growing total, so it starts again with each loaded
    // script.
    EXPECT_EQ(eng::Automation::ErrorCount(), 1);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(errors_[0].rfind("automation: line 2: ", 0), 0u) << errors_[0];
    EXPECT_LT(errors_[0].size(), 200u);
    EXPECT_EQ(errors_[0].find('\0'), std::string::npos);
    EXPECT_EQ(clicks, before + 1) << "the next line still runs";
    // A refused hold or drag must not leave the pointer pressed, or the press would carry over
    // into the next case.
    EXPECT_FALSE(eng::Input::GetPointer()) << "no press is left down";
  }
  // A key's release belongs to the key's own line.
  errors_.clear();
  Run({"key x", "tap"});
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("line 2:"), std::string::npos) << errors_[0];
}

// A screenshot shows the frame as it stood when its line was read, not after the next line's key.
TEST_F(AutomationTest, ScreenshotShowsTheFrameBeforeTheNextLinesInput) {
  auto* image = Find("UI/Play")->GetComponent<eng::Image>();
  // Turns the button blue on the frame x goes down, so the colour in the picture tells whether it
  // was taken before or after the key line.
  struct Recolour : eng::Component {
    eng::Image* image = nullptr;
    void Update() override {
      if (eng::Input::GetKeyDown("x")) image->color = eng::Color::FromHex("#0000ff");
    }
  };
  Find("UI/Play")->AddComponent<Recolour>()->image = image;
  Step();
  const std::string shot = dataDir_ + "/before.png";
  Run({"screenshot " + shot, "key x", "wait 0.1"});
  EXPECT_EQ(eng::Automation::ErrorCount(), 0);
  ASSERT_TRUE(std::filesystem::exists(shot));
  // The point is 15 pixels inside the button's left edge at 540, clear of the centred label. The
  // starting colour #c8102e has red 200 and blue 46, which pass both limits; the recoloured
  // #0000ff has red 0 and blue 255 and would fail both.
  eng::Pixel p = eng::Renderer::ReadPixel(555, 330);  // the last capture is the screenshot
  EXPECT_GT(p.r, 150) << "red as it was";
  EXPECT_LT(p.b, 100);
  EXPECT_EQ(image->color.b, 1.0f) << "the key did arrive afterwards";
  // A picture that cannot be written is an error of its line.
  Run({"screenshot /nonexistent-folder/x.png"});
  EXPECT_EQ(eng::Automation::ErrorCount(), 1);
}

TEST_F(AutomationTest, DumpListsEveryObjectWithItsRectAndText) {
  Step();
  auto d = eng::Automation::Dump();
  EXPECT_EQ(d["scene"], "Small");
  ASSERT_TRUE(d["scenes"].is_array());
  // The checks inside the loop run only for objects that are found. These flags make a missing
  // object fail instead of passing unnoticed.
  bool sawButton = false, sawLabel = false;
  for (auto& o : d["objects"]) {
    if (o["path"] == "UI/Play") {
      sawButton = true;
      EXPECT_TRUE(o["active"].get<bool>());
      auto comps = o["components"].get<std::vector<std::string>>();
      EXPECT_NE(std::find(comps.begin(), comps.end(), "Button"), comps.end());
      ASSERT_TRUE(o.contains("rect"));
      // The first rect entry is the left edge, 640 - 200 / 2 = 540, and the third is the width.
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
  // args starts with the program name, as argv does, and ok says whether parsing should yield
  // options. The seed rows sit on both sides of 2^53, beyond which a double no longer holds every
  // whole number: 2^53 + 1 would round to 2^53. The 20 digit frame count is 2^64, one more than an
  // unsigned 64-bit integer can hold.
  struct Case {
    std::vector<const char*> args;
    bool ok;
  } cases[] = {
      {{"saffron", "--headless", "--seconds", "120", "--scene", "Market", "--seed", "7"}, true},
      {{"saffron", "--frames", "-3"}, false},
      {{"saffron", "--frames", "1.5"}, false},
      {{"saffron", "--frames", "1e19"}, false},
      {{"saffron", "--frames", "18446744073709551616"}, false},
      {{"saffron", "--seconds"}, false},
      {{"saffron", "--seconds", "nan"}, false},
      {{"saffron", "--seconds", "inf"}, false},
      {{"saffron", "--seconds", "-1"}, false},
      {{"saffron", "--seconds", "1e300"}, false},
      {{"saffron", "--seconds", ""}, false},
      {{"saffron", "--seconds", "1100000"}, true},
      {{"saffron", "--seed", "18446744073709551615"}, false},
      {{"saffron", "--seed", "9007199254740993"}, false},  // 2^53 + 1
      {{"saffron", "--seed", "9007199254740992"}, true},
      {{"saffron", "--seed", "-1"}, false},
      {{"saffron", "--seed", " 5"}, false},
      {{"saffron", "--data-dir", ""}, false},
      {{"saffron", "--script", ""}, false},
      {{"saffron", "--screenshot", ""}, false},
      {{"saffron", "--scene", ""}, false},
      {{"saffron", "--bogus"}, false},
      {{"saffron", "--autoplay", "--draw-every-frame", "--data-dir", "/tmp/x", "--services", "https://127.0.0.1:1"},
       true},
      // The session sends the device id: never in the clear, never to a file or another scheme.
      {{"saffron", "--services", "http://127.0.0.1:1"}, false},
      {{"saffron", "--services", "file:///etc"}, false},
      {{"saffron", "--services", "https://"}, false},
  };
  for (auto& c : cases) {
    std::string err;
    auto o = saffron::ParseCommandLine(int(c.args.size()), const_cast<char**>(c.args.data()), err);
    // Some rows have no value after the option, so args[2] is read only when it exists.
    SCOPED_TRACE(std::string(c.args[1]) + " " + (c.args.size() > 2 ? c.args[2] : ""));
    EXPECT_EQ(o.has_value(), c.ok) << err;
    if (!c.ok) {
      EXPECT_FALSE(err.empty());
      // This works because each refused row has its faulty option at args[1]. A new refused row
      // must put it there too.
      EXPECT_NE(err.find(c.args[1]), std::string::npos) << "the error names the option: " << err;
    }
  }
  std::string err;
  const char* a[] = {"saffron", "--headless", "--seconds", "120", "--scene", "Market", "--seed", "9007199254740992"};
  // The 8 is the number of entries in a and has to change with it.
  auto o = saffron::ParseCommandLine(8, const_cast<char**>(a), err);
  EXPECT_TRUE(o->headless);
  EXPECT_DOUBLE_EQ(o->seconds, 120);
  EXPECT_EQ(o->scene, "Market");
  EXPECT_EQ(*o->seed, 9007199254740992ull);
}

namespace {

// A status of -1 stands for a command that could not be started or did not exit normally, so it
// can't be mistaken for one of the exit codes tested here.
struct ExeResult {
  int status = -1;
  std::string out;
};

// Runs the real executable with a shell command line's arguments; stderr joins stdout.
ExeResult RunExe(const std::string& args) {
  // The shell splits args, which is why a row can pass an empty value as ''.
  std::string cmd = std::string(SAFFRON_EXE) + " " + args + " 2>&1";
  ExeResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  // pclose waits for the process and returns a wait status, not the exit code, so the code has to
  // be unpacked.
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

}  // namespace

// Bad values and scripts that are not files stop the game at once with status 2 and one clear
// line; a script's errors and a picture that cannot be written make the run's status 1.
TEST(SaffronExecutable, ExitStatusTellsBadInputAndRunErrors) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's folders.
  fs::path dir = fs::temp_directory_path() / ("saffron-status-" + std::to_string(::getpid()));
  fs::create_directories(dir / "folder");
  {
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the game reads them. The second line of bad.txt is a tap without a target.
    std::ofstream(dir / "bad.txt") << "wait 0.1\ntap\n";
    std::ofstream(dir / "good.txt") << "wait 0.1\n";
    std::ofstream(dir / "shot.txt") << "screenshot " << (dir / "no/such/folder/x.png").string() << "\n";
  }
  const std::string data = " --headless --data-dir " + (dir / "data").string();
  // Another copy of the game holding a folder.
  fs::create_directories(dir / "busy");
  // The descriptor must stay open until the loop is over, since closing it would drop the lock
  // that makes the folder count as in use. LOCK_NB makes a failed lock return at once instead of
  // blocking the test.
  int lockFd = ::open((dir / "busy/prefs.lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_EQ(flock(lockFd, LOCK_EX | LOCK_NB), 0);
  // says must occur somewhere in the joined output. An empty string is found in any output, so the
  // successful row checks its status alone.
  struct Case {
    std::string args;
    int status;
    const char* says;
  } cases[] = {
      {"--seconds nan", 2, "--seconds"},
      {"--frames 1e19", 2, "--frames"},
      {"--seed 18446744073709551615", 2, "--seed"},
      {"--data-dir ''", 2, "--data-dir"},
      {data + " --script " + (dir / "folder").string(), 2, "not a regular file"},
      {data + " --script " + (dir / "missing.txt").string(), 2, "no such file"},
      // No --seconds, --frames or --autoplay: the run ends with its script.
      {data + " --script " + (dir / "good.txt").string(), 0, ""},
      {data + " --script " + (dir / "bad.txt").string(), 1, "line 2"},
      {data + " --script " + (dir / "shot.txt").string(), 1, "screenshot"},
      {data + " --frames 2 --screenshot " + (dir / "no/such/folder/y.png").string(), 1, "could not be saved"},
      {"--headless --frames 2 --data-dir " + (dir / "busy").string(), 1, "in use by another copy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ExeResult r = RunExe(c.args);
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
  EXPECT_FALSE(fs::exists(dir / "busy/prefs.db")) << "the second copy touched nothing";
  ::close(lockFd);
  fs::remove_all(dir);
}

// The real executable: a script's dump is one JSON line, standard output holds the dumps and nothing
// else (the log goes to stderr, even from a scene that logs as it starts), and --screenshot writes
// the last frame.
TEST(SaffronExecutable, ScriptDumpAndClosingScreenshot) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("saffron-exe-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  {
    // The inner block closes the stream, and so flushes the script, before the command starts.
    std::ofstream script(dir / "s.txt");
    script << "wait 0.5\ndump\nwait 0.5\ndump\nquit\n";
  }
  // Unlike RunExe, this discards stderr, so whatever is read is standard output alone.
  std::string cmd = std::string(SAFFRON_EXE) + " --headless --data-dir " + (dir / "data").string() + " --script " +
                    (dir / "s.txt").string() + " --screenshot " + (dir / "shot.png").string() + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  EXPECT_EQ(pclose(p), 0);
  nlohmann::json dump;
  int dumps = 0;
  // Splits the output at newlines. On a last piece without one, end is npos and substr stops at
  // the end of the text. The break must come before pos moves on, because npos + 1 wraps to 0 and
  // the scan would start over.
  for (size_t pos = 0; pos < out.size();) {
    size_t end = out.find('\n', pos);
    std::string line = out.substr(pos, end - pos);
    if (!line.empty()) {
      // With exceptions turned off, text that is not JSON gives a discarded value, which the
      // is_object check then reports along with the line.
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
  // dump now holds the last line parsed, written after both waits: 0.5 + 0.5 = 1.0.
  EXPECT_NEAR(dump["time"].get<double>(), 1.0, 0.05);
  EXPECT_TRUE(fs::exists(dir / "shot.png"));
  fs::remove_all(dir);
}
