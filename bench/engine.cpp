// The engine's own cost: a frame of 10,000 active objects with one Update each, and the whole
// process of `saffron --headless --frames 1` against a bare SDL program that presents one frame.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"

// Measures the engine from inside and from outside. The first benchmark steps frames in this
// process over a scene of trivial components, so the time is mostly engine overhead. The two
// startup benchmarks launch a program per iteration through RunProcess and wait for it to end, so
// their figures cover process creation, initialisation, one frame and exit.
extern char** environ;

namespace {

class Spinner : public eng::Component {
 public:
  void Update() override { angle += 1.0f; }
  float angle = 0;
};

void BM_FrameWithActiveObjects(benchmark::State& state) {
  eng::Log::SetQuiet(true);
  eng::Engine::Init({.headless = true});
  const int n = int(state.range(0));
  eng::SceneManager::Register("Bench", [n](eng::Scene&) {
    for (int i = 0; i < n; ++i) eng::GameObject::Create("O")->AddComponent<Spinner>();
  });
  eng::SceneManager::LoadSceneNow("Bench");
  eng::Engine::Frame(eng::Engine::kHeadlessStep);  // Start of every newcomer
  for (auto _ : state) eng::Engine::Frame(eng::Engine::kHeadlessStep);
  // Counts one item per object per frame, so 10 frames of 10,000 objects report as 100,000 items.
  state.SetItemsProcessed(state.iterations() * n);
  eng::Engine::Shutdown();
  eng::SceneManager::ClearRegistry();
}
BENCHMARK(BM_FrameWithActiveObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Runs args[0] as a path, without a PATH search, and blocks until it ends. Returns the exit code,
// or -1 if the spawn failed or a signal ended the child.
int RunProcess(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // These pointers borrow the strings in args, which outlive the spawn call.
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The redirections happen in the child only, so the benchmark's own report still reaches the
  // terminal.
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_StartupSaffronOneFrame(benchmark::State& state) {
  // All iterations share this folder, so later launches find what earlier ones left there.
  std::string data = (std::filesystem::temp_directory_path() / "saffron-bench-startup").string();
  for (auto _ : state)
    if (RunProcess({SAFFRON_EXE, "--headless", "--frames", "1", "--data-dir", data}) != 0)
      state.SkipWithError("saffron failed");
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_StartupSaffronOneFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_StartupBareSdlOneFrame(benchmark::State& state) {
  for (auto _ : state)
    if (RunProcess({BARE_SDL_EXE, "--headless"}) != 0) state.SkipWithError("bare SDL failed");
}
BENCHMARK(BM_StartupBareSdlOneFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
