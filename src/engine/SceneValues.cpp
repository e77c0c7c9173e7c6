/*
 * Reads a scene's values with checks on type and range. Each typed read takes the same path:
 * Usable confirms that the scene has a values file, SceneValueNode finds the entry, and a value
 * that fails its check goes to Bad, which logs it before the default is returned. An entry that is
 * simply absent gives the default without a log line, so defaults are a normal way to leave a
 * value out. Defaults themselves are not checked against the range.
 */
#include "engine/SceneValues.h"

#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Scene.h"

namespace eng {

namespace {
// Cuts long values to 40 bytes, so a big list or object doesn't flood the log line.
std::string Shown(const nlohmann::json& v) {
  std::string s = v.dump();
  return s.size() > 40 ? s.substr(0, 40) + "..." : s;
}
std::string Range(double min, double max) {
  auto f = [](double x) {
    std::string s = std::to_string(x);
    // to_string gives six decimals: "0.500000" becomes "0.5", and "10.000000" becomes "10." and
    // then "10". The point stops the trimming, so the zero of 10 stays.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  };
  return f(min) + ".." + f(max);
}
}  // namespace

// Accepts "#rrggbb" (7 characters) and "#rrggbbaa" (9). On false, out is left untouched.
bool ParseHexColour(const std::string& text, Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  for (size_t i = 1; i < text.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  out = Color::FromHex(text);
  return true;
}

SceneValues::SceneValues(const Scene& scene) : scene_(scene) {}

// The missing file is reported once per SceneValues object, naming the first path asked for; later
// reads fall back silently.
bool SceneValues::Usable(const std::string& path) const {
  if (scene_.HasValuesFile()) return true;
  if (!reportedMissingFile_)
    Log::Error("scenes/" + scene_.name() + ".json: the file is missing; \"" + path +
               "\" and every other value of the scene use their defaults");
  reportedMissingFile_ = true;
  return false;
}

void SceneValues::Bad(const std::string& path, const std::string& problem) const {
  Log::Error("scenes/" + scene_.name() + ".json: \"" + path + "\" " + problem + "; using the default");
}

// Logs nothing, and an entry holding null counts as present, though the typed reads refuse it.
bool SceneValues::Has(const std::string& path) const { return SceneValueNode(scene_, path) != nullptr; }

float SceneValues::Number(const std::string& path, float def, float min, float max) const {
  if (!Usable(path)) return def;
  const nlohmann::json* n = SceneValueNode(scene_, path);
  if (!n) return def;
  if (!n->is_number()) {
    Bad(path, "is " + Shown(*n) + ", not a number");
    return def;
  }
  // Checked as a double before narrowing, so a value too large for a float is compared as written.
  double v = n->get<double>();
  if (!std::isfinite(v) || v < min || v > max) {
    Bad(path, "is " + Shown(*n) + ", outside " + Range(min, max));
    return def;
  }
  return float(v);
}

int SceneValues::Int(const std::string& path, int def, int min, int max) const {
  if (!Usable(path)) return def;
  const nlohmann::json* n = SceneValueNode(scene_, path);
  if (!n) return def;
  // 3.0 is refused too, since JSON numbers written with a decimal point are stored as floating
  // point.
  if (!n->is_number_integer()) {
    Bad(path, "is " + Shown(*n) + ", not a whole number");
    return def;
  }
  // Read wide, so a huge value is out of range rather than wrapped.
  long long v =
      n->is_number_unsigned() && n->get<unsigned long long>() > (1ull << 62) ? (1ll << 62) : n->get<long long>();
  // An unsigned value above 2^62 was replaced by 2^62, still far above any int max, so it is
  // refused here and the narrowing below can't wrap.
  if (v < min || v > max) {
    Bad(path, "is " + Shown(*n) + ", outside " + Range(min, max));
    return def;
  }
  return int(v);
}

Vec2 SceneValues::Vector(const std::string& path, Vec2 def, float min, float max) const {
  if (!Usable(path)) return def;
  const nlohmann::json* n = SceneValueNode(scene_, path);
  if (!n) return def;
  // The size is tested before the elements, so [0] and [1] are read only when both exist.
  if (!n->is_array() || n->size() != 2 || !(*n)[0].is_number() || !(*n)[1].is_number()) {
    Bad(path, "is " + Shown(*n) + ", not [x, y]");
    return def;
  }
  double x = (*n)[0].get<double>(), y = (*n)[1].get<double>();
  if (!std::isfinite(x) || !std::isfinite(y) || x < min || x > max || y < min || y > max) {
    Bad(path, "is " + Shown(*n) + ", outside " + Range(min, max));
    return def;
  }
  return {float(x), float(y)};
}

std::vector<float> SceneValues::Numbers(const std::string& path, const std::vector<float>& def, size_t minCount,
                                        float min, float max) const {
  if (!Usable(path)) return def;
  const nlohmann::json* n = SceneValueNode(scene_, path);
  if (!n) return def;
  if (!n->is_array() || n->size() < minCount) {
    Bad(path, "is " + Shown(*n) + ", not a list of " + std::to_string(minCount) + " or more numbers");
    return def;
  }
  std::vector<float> out;
  for (const auto& v : *n) {
    // A non-number becomes NAN, so the finite test below refuses it along with out-of-range
    // values.
    double x = v.is_number() ? v.get<double>() : NAN;
    if (!std::isfinite(x) || x < min || x > max) {
      Bad(path, "holds " + Shown(v) + ", not a number in " + Range(min, max));
      // One bad entry drops the whole list; a partly read list is never returned.
      return def;
    }
    out.push_back(float(x));
  }
  return out;
}

Color SceneValues::Colour(const std::string& path, Color def) const {
  if (!Usable(path)) return def;
  const nlohmann::json* n = SceneValueNode(scene_, path);
  if (!n) return def;
  Color c;
  if (n->is_string() && ParseHexColour(n->get<std::string>(), c)) return c;
  if (n->is_array() && (n->size() == 3 || n->size() == 4)) {
    // Alpha starts at 1, so [1, 0.5, 0] is an opaque colour.
    float part[4] = {0, 0, 0, 1};
    bool ok = true;
    for (size_t i = 0; i < n->size() && ok; ++i) {
      ok = (*n)[i].is_number();
      if (ok) {
        double v = (*n)[i].get<double>();
        ok = std::isfinite(v) && v >= 0 && v <= 1;
        part[i] = float(v);
      }
    }
    if (ok) return {part[0], part[1], part[2], part[3]};
  }
  // Malformed hex strings, lists of the wrong length and parts outside 0..1 all end up here.
  Bad(path, "is " + Shown(*n) + ", not a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a] in 0..1)");
  return def;
}

std::string SceneValues::Text(const std::string& path, const std::string& def) const {
  if (!Usable(path)) return def;
  const nlohmann::json* n = SceneValueNode(scene_, path);
  if (!n) return def;
  if (!n->is_string()) {
    Bad(path, "is " + Shown(*n) + ", not a text");
    return def;
  }
  return n->get<std::string>();
}

bool SceneValues::Flag(const std::string& path, bool def) const {
  if (!Usable(path)) return def;
  const nlohmann::json* n = SceneValueNode(scene_, path);
  if (!n) return def;
  if (!n->is_boolean()) {
    Bad(path, "is " + Shown(*n) + ", not true or false");
    return def;
  }
  return n->get<bool>();
}

}  // namespace eng
