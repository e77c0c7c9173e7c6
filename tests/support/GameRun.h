#pragma once
// Runs the real game executable headless with a script, as a player's machine would, and keeps
// what it said: the dump lines on stdout, the log on stderr, the exit status and its peak memory.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;  // NOLINT

namespace gamerun {

struct GameRun {
  int status = -1;
  long peakRssKiB = 0;  // the child's own maximum resident set
  std::vector<nlohmann::json> dumps;
  std::vector<std::string> errorLines;
  std::string log;
};

inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// `dir` gets the data folder, the script and the output; a fresh dir is a fresh profile.
// `env` entries ("NAME=value") are added to the game's environment, replacing one of the same name.
// The game runs in `dir`, so a script's screenshots land there.
inline GameRun RunGame(const std::filesystem::path& dir, const std::vector<std::string>& script,
                       const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
  std::filesystem::create_directories(dir);
  {
    std::ofstream s(dir / "script");
    for (const auto& l : script) s << l << "\n";
  }
  std::vector<std::string> words = {SAFFRON_EXE, "--headless", "--data-dir", (dir / "data").string(),
                                    "--script", (dir / "script").string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const std::string out = (dir / "stdout").string(), err = (dir / "stderr").string();
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
  GameRun run;
  pid_t pid = 0;
  std::vector<std::string> vars = env;
  for (char** e = environ; *e; ++e) {
    const std::string var = *e, name = var.substr(0, var.find('='));
    bool replaced = false;
    for (const auto& v : env) replaced = replaced || v.substr(0, v.find('=')) == name;
    if (!replaced) vars.push_back(var);
  }
  std::vector<char*> envp;
  for (auto& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return run;
  // The child's own high-water mark, read while it runs: the rusage of a spawned child also
  // counts the memory of the parent it was cloned from, which grows from run to run.
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (done < 0) break;
    std::ifstream proc("/proc/" + std::to_string(pid) + "/status");
    for (std::string l; std::getline(proc, l);)
      if (l.rfind("VmHWM:", 0) == 0) run.peakRssKiB = std::max(run.peakRssKiB, std::atol(l.c_str() + 6));
    usleep(20000);
  }
  std::istringstream lines(ReadAll(out));
  for (std::string l; std::getline(lines, l);)
    if (!l.empty() && l[0] == '{') run.dumps.push_back(nlohmann::json::parse(l, nullptr, false));
  run.log = ReadAll(err);
  std::istringstream logLines(run.log);
  for (std::string l; std::getline(logLines, l);)
    if (l.rfind("error:", 0) == 0) run.errorLines.push_back(l);
  return run;
}

// A script of tests/scripts played on `dir`'s profile.
inline GameRun RunScriptFile(const std::filesystem::path& dir, const std::string& name,
                             const std::vector<std::string>& args = {}) {
  std::vector<std::string> lines;
  std::istringstream text(ReadAll(std::filesystem::path(SAFFRON_SOURCE_DIR) / "tests/scripts" / name));
  for (std::string l; std::getline(text, l);) lines.push_back(l);
  return RunGame(dir, lines, args);
}

// The dumped object at `path` (its "/"-joined scene path), or nullptr.
inline const nlohmann::json* DumpedObject(const nlohmann::json& dump, const std::string& path) {
  if (!dump.contains("objects")) return nullptr;
  for (const auto& o : dump["objects"])
    if (o.value("path", "") == path) return &o;
  return nullptr;
}

// The story autoplayed from a fresh profile for `seconds` of game time, from the menu or straight
// in the street: a dump at the start and one at the end.
inline GameRun AutoplayStory(const std::filesystem::path& dir, int seconds, bool fromMenu,
                             const std::vector<std::string>& env = {}) {
  std::filesystem::remove_all(dir);
  std::vector<std::string> args = {"--autoplay", "--seed", "7"};
  if (!fromMenu) args.insert(args.end(), {"--scene", "Story_City"});
  return RunGame(dir, {"wait 1", "dump", "wait " + std::to_string(seconds), "dump", "quit"}, args, env);
}

}  // namespace gamerun
