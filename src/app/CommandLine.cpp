#include "app/CommandLine.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/Log.h"

namespace saffron {
namespace {

// Seeds stay within 2^53 so that every seed survives a trip through a JSON number (a double) in
// the tools that record runs; above it two seeds would silently name the same game.
constexpr unsigned long long kMaxSeed = 1ull << 53;
constexpr unsigned long long kMaxFrames = 1ull << 40;
// A century of engine time: far beyond any run, and exact in the engine's double clock.
constexpr double kMaxSeconds = 100.0 * 365 * 24 * 3600;

// An argument as shown in an error: control characters escaped, long ones cut.
std::string Shown(const std::string& v) { return eng::Log::Shown(v, 80); }

}  // namespace

const char* HelpText() {
  return "Usage: saffron [options]\n"
         "  --help                 show this text\n"
         "  --headless             no window and no sound device; runs as fast as it can\n"
         "  --scene NAME           open this scene first (Core, Menu, Market, Story_City)\n"
         "  --data-dir DIR         where saves live (default $XDG_DATA_HOME/saffron)\n"
         "  --seed N               seed the random generator\n"
         "  --frames N             stop after N frames\n"
         "  --seconds S            stop after S seconds of engine time\n"
         "  --screenshot PATH      save a PNG of the last frame when the run ends\n"
         "  --script FILE          play an automation script (tap, hold, drag, key, keydown, keyup,\n"
         "                         type, wait, screenshot, dump, quit, clock, ad)\n"
         "  --services URL         https address of the online services (none: offline)\n"
         "  --draw-every-frame     headless: draw every frame (for measuring drawing)\n"
         "  --world-only           draw the world without the screens (pictures for the clips)\n"
         "  --autoplay             built-in players play the story street and the restaurant shifts\n";
}

std::optional<Options> ParseCommandLine(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    // Whole numbers are read as integers (no detour through double, which rounds above 2^53);
    // a number must be finite and fit its field.
    auto whole = [&](unsigned long long max, unsigned long long& out) {
      std::string v;
      if (!value(v)) return false;
      errno = 0;
      char* end = nullptr;
      unsigned long long n = v.empty() || v[0] == '-' || v[0] == '+' || std::isspace((unsigned char)v[0])
                                 ? 0
                                 : std::strtoull(v.c_str(), &end, 10);
      if (!end || *end != 0 || errno == ERANGE || n > max) {
        error = a + " needs a whole number from 0 to " + std::to_string(max) + ", not '" + Shown(v) + "'";
        return false;
      }
      out = n;
      return true;
    };
    auto seconds = [&](double& out) {
      std::string v;
      if (!value(v)) return false;
      char* end = nullptr;
      double d = v.empty() || std::isspace((unsigned char)v[0]) ? -1 : std::strtod(v.c_str(), &end);
      if (!end || *end != 0 || !std::isfinite(d) || d < 0 || d > kMaxSeconds) {
        error = a + " needs a number of seconds from 0 to " + std::to_string(long(kMaxSeconds)) + ", not '" + Shown(v) +
                "'";
        return false;
      }
      out = d;
      return true;
    };
    auto text = [&](std::string& out, const char* what) {
      if (!value(out)) return false;
      if (out.empty()) {
        error = a + " needs " + what + ", not an empty text";
        return false;
      }
      return true;
    };
    if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--headless")
      o.headless = true;
    else if (a == "--draw-every-frame")
      o.drawEveryFrame = true;
    else if (a == "--world-only")
      o.worldOnly = true;
    else if (a == "--autoplay")
      o.autoplay = true;
    else if (a == "--scene") {
      if (!text(o.scene, "a scene name")) return std::nullopt;
    } else if (a == "--data-dir") {
      if (!text(o.dataDir, "a folder")) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!text(o.screenshot, "a file name")) return std::nullopt;
    } else if (a == "--script") {
      if (!text(o.script, "a file name")) return std::nullopt;
    } else if (a == "--services") {
      if (!text(o.services, "an address")) return std::nullopt;
      // The session sends the device id: only over a connection whose certificate is checked.
      if (o.services.rfind("https://", 0) != 0 || o.services.size() <= 8) {
        error = "--services needs an https address, not \"" + o.services + "\"";
        return std::nullopt;
      }
    } else if (a == "--frames") {
      unsigned long long n = 0;
      if (!whole(kMaxFrames, n)) return std::nullopt;
      o.frames = static_cast<long>(n);
    } else if (a == "--seconds") {
      if (!seconds(o.seconds)) return std::nullopt;
    } else if (a == "--seed") {
      unsigned long long n = 0;
      if (!whole(kMaxSeed, n)) return std::nullopt;
      o.seed = n;
    } else {
      error = "unknown option '" + Shown(a) + "' (see --help)";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace saffron
