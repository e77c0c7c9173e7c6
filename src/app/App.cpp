#include "app/App.h"

#include "platform/Ads.h"
#include "platform/Backend.h"
#include "platform/Web.h"
#include "platform/Clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/CommandLine.h"
#include "app/DumpProgress.h"
#include "app/SceneRegistry.h"
#include "engine/Audio.h"
#include "engine/Automation.h"
#include "engine/AutomationInput.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "platform/Preferences.h"

namespace saffron {
namespace {

// Ends the run at --frames / --seconds / quit, taking the closing screenshot on a drawn frame first.
class RunLimiter {
 public:
  explicit RunLimiter(const Options& o) : opt_(o) {}
  void AfterFrame() {
    if (closing_) {
      if (--closingFrames_ <= 0) eng::Engine::Quit();
      return;
    }
    bool done = eng::Automation::QuitRequested();
    // A headless run told nothing else about its length ends with its script.
    if (opt_.headless && opt_.frames < 0 && opt_.seconds < 0 && !opt_.autoplay && eng::Automation::HasScript() &&
        eng::Automation::Finished())
      done = true;
    if (opt_.frames >= 0 && eng::Time::frameCount >= opt_.frames) done = true;
    if (opt_.seconds >= 0 && eng::Time::unscaledTime + 1e-4 >= opt_.seconds) done = true;
    if (!done) return;
    if (opt_.screenshot.empty()) {
      eng::Engine::Quit();
      return;
    }
    // One more frame, drawn, then the picture is written.
    closing_ = true;
    closingFrames_ = 1;
    eng::Engine::RequestDraw();
    eng::Renderer::RequestScreenshot(opt_.screenshot);
  }

 private:
  const Options& opt_;
  bool closing_ = false;
  int closingFrames_ = 0;
};

}  // namespace

void WireAutomation() {
  eng::Automation::SetHooks(eng::PresentationAutomationHooks());
  // The outside world a script may move: the device clock and the scripted adverts.
  eng::Automation::AddCommand("clock", platform::RunClockCommand);
  eng::Automation::AddCommand("ad", platform::RunAdCommand);
  WireDumpProgress();
}

// SAFFRON_TRACE_STARTUP=1 prints how long each start-up phase took (for the start-up benchmark).
struct StartupTrace {
  bool on = std::getenv("SAFFRON_TRACE_STARTUP") != nullptr;
  std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
  void Mark(const char* phase) {
    if (!on) return;
    auto now = std::chrono::steady_clock::now();
    std::fprintf(stderr, "startup %-10s %7.2f ms\n", phase,
                 std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  }
};

int RunApp(int argc, char** argv) {
  StartupTrace trace;
  std::string error;
  auto parsed = ParseCommandLine(argc, argv, error);
  if (!parsed) {
    std::fprintf(stderr, "saffron: %s\n", error.c_str());
    return 2;
  }
  Options opt = *parsed;
  if (opt.help) {
    std::fputs(HelpText(), stdout);
    return 0;
  }

  // A script that cannot be read is a mistake in the command, found before anything starts.
  if (!opt.script.empty() && !eng::Automation::LoadFile(opt.script)) return 2;

  const std::string dataDir = opt.dataDir.empty() ? platform::DefaultDataDir() : opt.dataDir;
  platform::Storage::Open(dataDir);
  if (platform::Storage::IsInUse()) {
    // Two copies on one folder would each write their own balance over the other's.
    std::fprintf(stderr, "saffron: the data folder %s is in use by another copy of the game; close that one first\n",
                 dataDir.c_str());
    platform::Storage::Close();
    return 1;
  }
  if (opt.seed) eng::Random::Seed(*opt.seed);
  trace.Mark("store");

  eng::EngineConfig config;
  config.title = "زعفران — Saffron";
  config.headless = opt.headless;
  config.drawEveryFrame = opt.drawEveryFrame;
  eng::Engine::Init(config);
  if (!eng::Renderer::Init(config)) {
    std::fprintf(stderr, "saffron: could not open a window\n");
    return 1;
  }
  trace.Mark("video");
  if (opt.worldOnly) eng::Renderer::SetDrawScreens(false);
  eng::Input::Init();
  eng::Audio::Init(opt.headless);
  trace.Mark("audio");

  // Headless runs have no one to watch an advert: their outcomes come from the script.
  if (opt.headless) platform::SetAdProvider(std::make_unique<platform::ScriptedAdProvider>());

  GameOptions game;
  game.autoplay = opt.autoplay;
  game.storyAutoplay = opt.autoplay;
  game.servicesUrl = opt.services;
  // Nothing waits on it: the session connects in the background once Core is up.
  platform::Services::SetBaseUrl(opt.services);
  if (platform::Services::IsConfigured()) platform::Web::Prepare();
  RegisterScenes(game);

  WireAutomation();

  // The first scene: a scene opened without Core hands over to Core itself.
  std::string first = opt.scene.empty() ? "Core" : opt.scene;
  if (!eng::SceneManager::IsRegistered(first)) {
    eng::Log::Error("Scene '" + first + "' is not built yet; starting from Core");
    first = "Core";
  }
  eng::SceneManager::LoadSceneNow(first);
  trace.Mark("scene");

  RunLimiter limiter(opt);
  eng::Engine::SetAfterFrame([&] { limiter.AfterFrame(); });
  eng::Engine::SetBeforeFrame([] { eng::Automation::Tick(); });
  eng::Engine::Run();
  trace.Mark("run");

  // The run's status says whether anything went wrong that a caller must not miss.
  int status = 0;
  if (int n = eng::Automation::ErrorCount()) {
    std::fprintf(stderr, "saffron: the script had %d error%s\n", n, n == 1 ? "" : "s");
    status = 1;
  }
  if (int n = eng::Renderer::ScreenshotFailures()) {
    std::fprintf(stderr, "saffron: %d screenshot%s could not be saved\n", n, n == 1 ? "" : "s");
    status = 1;
  }

  // Requests still waiting (a server that never answered) end here, unanswered.
  platform::Web::CancelAll();
  eng::Engine::Shutdown();
  eng::Audio::Shutdown();
  eng::Renderer::Shutdown();
  platform::Storage::Close();
  trace.Mark("shutdown");
  return status;
}

}  // namespace saffron
