// saffron-voices: makes the voice clip of every voiced conversation line at build time.
//
//   saffron-voices <assets source dir> <assets output dir> <cache file> [--jobs N]
//
// Reads the cast (DataBases/Cast.json) and every conversation under DataBases/Conversations/,
// and for each voiced line writes <output>/<clip>.wav: espeak-ng reads the line's own text with its
// speaker's voice, pitch and speed, sox trims the silence at both ends, applies the speaker's
// effects, if any, and normalises it (as the recipe voices of tools/build_audio.sh), so the
// clip's length is the spoken line. A line whose
// text and voice settings hash to what the cache file holds for its clip, and whose clip is still
// there, is left alone: a build where nothing changed makes nothing.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "narrative/Cast.h"
#include "narrative/ConversationVoices.h"

extern char** environ;

namespace fs = std::filesystem;
using Conversation::Cast;
using Conversation::VoicedLine;

namespace {

constexpr const char* kUsage = "usage: saffron-voices <assets source dir> <assets output dir> <cache file> [--jobs N]\n";

std::string Hex(uint64_t v) {
  char b[17];
  std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
  return b;
}

std::optional<nlohmann::json> ReadJson(const fs::path& p, std::string& error) {
  std::ifstream in(p, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    return nlohmann::json::parse(ss.str());
  } catch (const std::exception& e) {
    error = std::string("is not JSON: ") + e.what();
    return std::nullopt;
  }
}

// Runs a program with these arguments (no shell: a line's text can hold anything); true on exit 0.
bool Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (int e = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ); e != 0) {
    std::cerr << "saffron-voices: cannot run " << args[0] << ": " << std::strerror(e)
              << (e == ENOENT ? " (run scripts/setup)" : "") << "\n";
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Job {
  VoicedLine line;
  fs::path target;
  std::string key;
  std::string from;  // file, for messages
};

bool Make(const Job& j) {
  std::error_code ec;
  fs::create_directories(j.target.parent_path(), ec);
  fs::path text = j.target.string() + ".txt", raw = j.target.string() + ".raw.wav", part = j.target.string() + ".part.wav";
  {
    std::ofstream t(text, std::ios::binary);
    t << j.line.text << "\n";
    if (!t) return false;
  }
  const auto& r = *j.line.reader;
  std::vector<std::string> sox = {"sox", "-q", raw.string(), "-r", "22050", "-c", "1", part.string(),
                                  "silence", "1", "0.01", "0.5%", "reverse", "silence", "1", "0.01", "0.5%", "reverse"};
  sox.insert(sox.end(), r.effects.begin(), r.effects.end());
  sox.insert(sox.end(), {"norm", "-3"});
  bool ok = Run({"espeak-ng", "-v", r.voice, "-p", std::to_string(r.pitch), "-s", std::to_string(r.speed), "-w",
                 raw.string(), "-f", text.string()}) &&
            Run(sox) && fs::file_size(part, ec) > 44 && !ec;
  if (ok) fs::rename(part, j.target, ec);
  ok = ok && !ec;
  fs::remove(text, ec);
  fs::remove(raw, ec);
  fs::remove(part, ec);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> pos;
  unsigned jobs = std::min(6u, std::max(1u, std::thread::hardware_concurrency()));
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a == "--jobs" && i + 1 < argc) {
      jobs = unsigned(std::clamp(std::atoi(argv[++i]), 1, 64));
      continue;
    }
    pos.push_back(a);
  }
  if (pos.size() != 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const fs::path src = pos[0], out = pos[1], cacheFile = pos[2];
  int problems = 0;
  auto warn = [&](const std::string& line) {
    std::cerr << "saffron-voices: " << line << "\n";
    ++problems;
  };

  std::string err;
  Cast cast;
  if (auto j = ReadJson(src / "DataBases" / "Cast.json", err)) {
    std::vector<std::string> errors;
    cast = Cast::FromJson(*j, &errors);
    for (auto& e : errors) warn(e);
  } else {
    warn("DataBases/Cast.json " + err + "; every line is read with the plain Persian voice");
  }

  nlohmann::json cache = nlohmann::json::object();
  if (fs::exists(cacheFile)) {
    if (auto j = ReadJson(cacheFile, err); j && j->is_object()) cache = *j;
  }

  // Every voiced line of every conversation, in file order.
  std::vector<fs::path> files;
  std::error_code ec;
  fs::path dir = src / "DataBases" / "Conversations";
  if (fs::is_directory(dir, ec))
    for (auto& e : fs::recursive_directory_iterator(dir, ec))
      if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());

  nlohmann::json next = nlohmann::json::object();
  std::vector<Job> todo;
  std::map<std::string, std::string> owner;  // clip -> where it was first asked for
  int total = 0;
  for (auto& f : files) {
    std::string rel = fs::relative(f, src, ec).string();
    auto j = ReadJson(f, err);
    if (!j) {
      warn(rel + " " + err + "; its lines are not voiced");
      continue;
    }
    // Question sets live beside the conversations; their answers are conversations of their own.
    if (j->is_object() && !j->contains("Dialogues") && j->contains("Questions")) continue;
    std::vector<std::string> errors;
    auto lines = Conversation::VoicedLines(*j, f.stem().string(), cast, &errors);
    for (auto& e : errors) warn(rel + ": " + e);
    for (auto& l : lines) {
      std::string where = rel + " line " + std::to_string(l.index);
      if (auto [it, fresh] = owner.emplace(l.clip, where); !fresh) {
        warn(where + ": clip '" + l.clip + "' is already " + it->second + "'s; not voiced");
        continue;
      }
      ++total;
      Job job{l, out / (l.clip + ".wav"), Hex(Conversation::VoiceKey(l)), where};
      bool same = cache.contains(l.clip) && cache[l.clip].is_string() && cache[l.clip].get<std::string>() == job.key;
      if (same && fs::file_size(job.target, ec) > 44 && !ec) {
        next[l.clip] = job.key;
        continue;
      }
      todo.push_back(std::move(job));
    }
  }

  std::atomic<size_t> cursor{0};
  std::atomic<int> failed{0};
  std::mutex m;
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < std::min<size_t>(jobs, todo.size()); ++t)
    pool.emplace_back([&] {
      for (size_t i; (i = cursor++) < todo.size();) {
        const Job& j = todo[i];
        bool ok = Make(j);
        std::lock_guard<std::mutex> lock(m);
        if (ok) {
          next[j.line.clip] = j.key;
        } else {
          ++failed;
          std::cerr << "saffron-voices: " << j.from << ": espeak-ng or sox failed for '" << j.line.clip << "'\n";
        }
      }
    });
  for (auto& t : pool) t.join();

  // The cache holds exactly what is on disk now; written whole, then moved into place.
  fs::create_directories(cacheFile.parent_path().empty() ? fs::path(".") : cacheFile.parent_path(), ec);
  fs::path tmp = cacheFile.string() + ".part";
  {
    std::ofstream o(tmp, std::ios::binary);
    o << next.dump(1) << "\n";
  }
  fs::rename(tmp, cacheFile, ec);
  if (ec) std::cerr << "saffron-voices: cannot write " << cacheFile << ": " << ec.message() << "\n";

  std::cout << "saffron-voices: " << total << " voiced lines, " << (todo.size() - size_t(failed)) << " made, "
            << (total - int(todo.size())) << " unchanged" << (problems ? ", see the lines above" : "") << "\n";
  return failed ? 1 : 0;
}
