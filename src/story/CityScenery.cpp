/*
 * Reads the street's values and turns their picture entries into sprites. Values loads the JSON
 * once, and Num, Pair, Str and Node look up a key and fall back to a default when it is missing,
 * so callers can chain them without checks. BuildItems passes each entry to BuildItem, which needs
 * a known kind, a position and a size, and logs and skips an entry that lacks one.
 */
#include "story/CityScenery.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneValues.h"

using nlohmann::json;

namespace citylife {
namespace {
// Leaves out untouched unless both numbers are there.
bool ReadPair(const json& j, const char* key, eng::Vec2& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
    return false;
  out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
  return true;
}
}  // namespace

float Num(const json& j, const char* key, float def) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : def;
}

eng::Vec2 Pair(const json& j, const char* key, eng::Vec2 def) {
  eng::Vec2 out;
  return ReadPair(j, key, out) ? out : def;
}

std::string Str(const json& j, const char* key, const std::string& def) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : def;
}

// Returns a reference into j or to a shared empty object, so j must outlive the result.
const json& Node(const json& j, const char* key) {
  static const json empty = json::object();
  auto it = j.find(key);
  return it != j.end() ? *it : empty;
}

eng::Color Hex(const std::string& s, eng::Color def) {
  eng::Color c = def;
  eng::ParseHexColour(s, c);
  return c;
}

namespace {

// Builds the sprite's name, for example "text:72b:Open" for bold text at 72 px. An empty result
// means the entry cannot be drawn.
std::string SpriteKey(const json& item) {
  const std::string k = Str(item, "k");
  if (k == "rect" || k == "circle" || k == "roundrect" || k == "triangle") return "shape:" + k;
  if (k == "emoji") {
    std::string e = Str(item, "e");
    return e.empty() ? std::string() : "emoji:" + e;
  }
  if (k == "text") {
    std::string t = Str(item, "t");
    int px = int(Num(item, "px", 72));
    if (t.empty() || px <= 0 || px > 512) return {};
    bool bold = item.value("b", false);
    return "text:" + std::to_string(px) + (bold ? "b" : "") + ":" + t;
  }
  return {};
}

}  // namespace

eng::SpriteRenderer* BuildItem(eng::GameObject* parent, const json& item, const std::string& name) {
  eng::Vec2 p, s;
  // SpriteKey is asked only about objects, because value() throws on other JSON types.
  std::string key = item.is_object() ? SpriteKey(item) : std::string();
  if (key.empty() || !ReadPair(item, "p", p) || !ReadPair(item, "s", s)) {
    eng::Log::Error("Story_CityLife: unreadable picture '" + name + "'");
    return nullptr;
  }
  auto* g = eng::GameObject::Create(name, parent);
  g->transform.localPosition = p;
  g->transform.localRotation = Num(item, "r", 0);
  auto* sr = g->AddComponent<eng::SpriteRenderer>(eng::Sprite(key));
  sr->size = s;
  eng::Color c = eng::Color::White();
  if (std::string hex = Str(item, "c"); !hex.empty()) eng::ParseHexColour(hex, c);
  // Multiplies the colour's own alpha, so plain white with "a" 0.5 ends at 0.5.
  c.a *= Num(item, "a", 1);
  sr->color = c;
  sr->sortingOrder = int(Num(item, "o", 0));
  sr->flipX = item.value("fx", false);
  return sr;
}

int BuildItems(eng::GameObject* parent, const json& items, const std::string& prefix, bool isStatic) {
  if (!items.is_array()) return 0;
  int made = 0;
  for (size_t i = 0; i < items.size(); ++i)
    if (eng::SpriteRenderer* sr = BuildItem(parent, items[i], prefix + std::to_string(i))) {
      sr->isStatic = isStatic;
      ++made;
    }
  return made;
}

const json& Values() {
  // Loaded on the first call. A failed load is kept as an empty object, so it is logged once and
  // not tried again.
  static const json values = [] {
    auto j = eng::Resources::LoadJson("scenes/Story_CityLife");
    if (!j || !j->is_object()) {
      eng::Log::Error("Story_CityLife: scenes/Story_CityLife.json is missing or broken; the street stays bare");
      return json::object();
    }
    return *j;
  }();
  return values;
}

}  // namespace citylife
