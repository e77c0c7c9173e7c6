#include "app/CommandLine.h"

#include <cstdlib>

namespace saffron {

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
         "                         wait, screenshot, dump, quit)\n"
         "  --services URL         base address of the online services\n"
         "  --draw-every-frame     headless: draw every frame (for measuring drawing)\n"
         "  --autoplay             a built-in player plays the restaurant shift\n";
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
    auto number = [&](auto& out, bool integer) {
      std::string v;
      if (!value(v)) return false;
      char* end = nullptr;
      double d = std::strtod(v.c_str(), &end);
      if (v.empty() || *end != 0 || d < 0 || (integer && d != (long long)d)) {
        error = a + " needs a non-negative " + (integer ? "whole number" : "number") + ", not '" + v + "'";
        return false;
      }
      out = static_cast<std::remove_reference_t<decltype(out)>>(d);
      return true;
    };
    if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--headless") o.headless = true;
    else if (a == "--draw-every-frame") o.drawEveryFrame = true;
    else if (a == "--autoplay") o.autoplay = true;
    else if (a == "--scene") { if (!value(o.scene)) return std::nullopt; }
    else if (a == "--data-dir") { if (!value(o.dataDir)) return std::nullopt; }
    else if (a == "--screenshot") { if (!value(o.screenshot)) return std::nullopt; }
    else if (a == "--script") { if (!value(o.script)) return std::nullopt; }
    else if (a == "--services") { if (!value(o.services)) return std::nullopt; }
    else if (a == "--frames") { if (!number(o.frames, true)) return std::nullopt; }
    else if (a == "--seconds") { if (!number(o.seconds, false)) return std::nullopt; }
    else if (a == "--seed") {
      unsigned long long s = 0;
      if (!number(s, true)) return std::nullopt;
      o.seed = s;
    } else {
      error = "unknown option '" + a + "' (see --help)";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace saffron
