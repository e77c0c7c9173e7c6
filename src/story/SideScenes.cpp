/*
 * Turns a scene's JSON values into a separate interior with its own root, camera, backdrop,
 * people, steam and jobs. RegisterSideScene vets a name and its file and hands BuildSideScene to
 * the scene manager; nothing is built until that function is run with the scene. Missing values
 * fall back to defaults in code. People go through BuildCastFigure, which stacks shapes measured
 * as fractions of the person's height, and two small components then move the upper bodies and the
 * steam from the global clock.
 */
#include "story/SideScenes.h"

#include <cctype>
#include <cmath>
#include <functional>

#include "core/UiKit.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneValues.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "narrative/Cast.h"
#include "narrative/PersianChar.h"
#include "story/CityScenery.h"
#include "story/Story_CustomScene.h"

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using nlohmann::json;

namespace story {
namespace {

constexpr const char* kBuilderName = "CustomScene";

// Reads a colour from `look`, falling back to `def` when the key is missing or not a string, and
// again when its text does not parse. `def` must therefore be a colour that parses.
Color Hex(const json& look, const char* key, const char* def) {
  Color c = Color::White();
  const std::string s = look.is_object() && look.contains(key) && look[key].is_string() ? look[key].get<std::string>()
                                                                                        : std::string(def);
  if (!eng::ParseHexColour(s, c)) eng::ParseHexColour(def, c);
  return c;
}
std::string Str(const json& j, const char* key) {
  return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}
Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// The name becomes part of a resource path, so '/', '.' and the like are refused. The prefix has
// 10 characters, so a size of 10 means nothing follows it: "Story_Add_Home1" passes, "Story_Add_"
// does not.
bool PlainName(const std::string& name) {
  if (name.rfind("Story_Add_", 0) != 0 || name.size() == 10) return false;
  // isalnum is undefined for negative values, which bytes of UTF-8 text can have as plain char;
  // hence the cast.
  for (char ch : name)
    if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_')) return false;
  return true;
}

// A slow breath: the upper body rises and falls a little, each person at their own pace.
class SideBreath : public eng::Component {
 public:
  float amount = 0.02f, period = 3.6f, phase = 0;
  // The rest position is taken once and Update writes base_ plus an offset, so the motion does not
  // drift; a later move of the object is overwritten on the next frame.
  void Start() override { base_ = gameObject()->transform.localPosition; }
  void Update() override {
    // One full turn per `period`, which must not be zero: with 3.6 and no phase, the body is
    // highest at 0.9, a quarter of the way through.
    const float t = eng::Time::time * 6.2831853f / period + phase;
    gameObject()->transform.localPosition = {base_.x, base_.y + amount * std::sin(t)};
  }

 private:
  Vec2 base_;
};

// Steam over a glass of tea or a samovar: a few pale puffs rising, widening and fading, in a loop.
class SideSteam : public eng::Component {
 public:
  std::vector<eng::SpriteRenderer*> puffs;
  float rise = 0.9f, period = 2.4f;
  void Update() override {
    for (size_t i = 0; i < puffs.size(); ++i) {
      // Where this puff is in its loop, from 0 up to 1, spaced by index: at time 0 four puffs
      // stand at 0, 0.25, 0.5 and 0.75.
      const float f = std::fmod(eng::Time::time / period + float(i) / float(puffs.size()), 1.0f);
      GameObject* g = puffs[i]->gameObject();
      g->transform.localPosition = {0.08f * std::sin(f * 9.0f + float(i)), f * rise};
      const float s = 0.12f + 0.22f * f;
      puffs[i]->size = {s, s};
      // Half a sine wave: alpha is 0 at both ends of the loop and 0.45 in the middle, so the jump
      // from top to bottom does not show.
      puffs[i]->color.a = 0.45f * std::sin(f * 3.1415926f);
    }
  }
};

// `at` is local to `parent`. The puffs hang under a node of their own because SideSteam rewrites
// their local positions every frame.
void BuildSteam(GameObject* parent, Vec2 at, int order) {
  GameObject* g = GameObject::Create("Steam", parent);
  g->transform.localPosition = at;
  auto* steam = g->AddComponent<SideSteam>();
  for (int i = 0; i < 4; ++i) {
    GameObject* p = uikit::WorldShape(g, "Puff" + std::to_string(i), {0, 0}, {0.15f, 0.15f}, Color(1, 1, 1, 0), order,
                                      "shape:circle");
    steam->puffs.push_back(p->GetComponent<eng::SpriteRenderer>());
  }
}

// Empty and unknown names both give the street, but only an unknown one is logged. A new ambient
// type needs its own line here.
Story_AmbientSfx::OtherType AmbientOf(const std::string& name, const std::string& scene) {
  if (name.empty() || name == "Street") return Story_AmbientSfx::OtherType::Street;
  if (name == "KhoneAtefeh") return Story_AmbientSfx::OtherType::KhoneAtefeh;
  if (name == "Vakil") return Story_AmbientSfx::OtherType::Vakil;
  eng::Log::Error("scenes/" + scene + ".json: unknown AmbientType '" + name + "'; the street's bed plays");
  return Story_AmbientSfx::OtherType::Street;
}

// Text pictures may be authored in logical order ("src"); they are drawn shaped.
json ShapedItems(const json& items) {
  // Works on a copy, so the scene's values keep the logical text. An item that already has "t"
  // keeps it, even beside a "src".
  json out = items.is_array() ? items : json::array();
  for (auto& item : out)
    if (item.is_object() && item.value("k", "") == "text" && !item.contains("t") && item.contains("src") &&
        item["src"].is_string())
      item["t"] = saffron::PersianText(item["src"].get<std::string>());
  return out;
}

}  // namespace

// ---------------------------------------------------------------- people

GameObject* BuildCastFigure(GameObject* parent, const std::string& castId, float h, bool seated, bool facingRight,
                            int o) {
  const Conversation::CastMember* who = Conversation::Cast::Get().Find(castId);
  if (!who) eng::Log::Error("Side scene: no cast member '" + castId + "'; a stranger stands in");
  // For a stranger this is an empty object rather than null, because the look.value calls below
  // throw on anything that is not an object.
  const json look = who ? who->look : json::object();
  GameObject* root = GameObject::Create(castId.empty() ? "Person" : castId, parent);
  // Seated, the waist is the origin; standing, the feet are.
  const float base = seated ? -0.44f : 0.0f;
  // A sign that shifts small details only: the shoes, a side parting, a beret and, through look3,
  // the features of the face.
  const float turn = facingRight ? 1.0f : -1.0f;
  const Color skin = Hex(look, "skin", "#E8B98E"), hair = Hex(look, "hair", "#2B1D14");
  const Color eyes = Hex(look, "eyes", "#2B1D14"), clothes = Hex(look, "clothes", "#4F8A8B");
  const Color accent = Hex(look, "accent", "#F3E9D2"), trim = Hex(look, "trim", "#3B4257");
  const std::string outfit = Str(look, "outfit"), headwear = Str(look, "headwear"), style = Str(look, "hairStyle");
  const bool old = Str(look, "age") == "old";

  GameObject* lower = GameObject::Create("Lower", root);
  GameObject* upper = GameObject::Create("Upper", root);
  // Centre and size are fractions of the height, with y counted from the feet. A seated head at
  // 0.895 with h = 3.4 lands (0.895 - 0.44) * 3.4 = 1.547 above the origin. Parts use orders o to
  // o + 11, so overlapping people need bases 12 apart.
  auto part = [&](GameObject* on, const std::string& n, float cx, float cy, float w, float ht, Color c, int order,
                  const char* shape = "shape:roundrect") {
    return uikit::WorldShape(on, n, {cx * h, (cy + base) * h}, {w * h, ht * h}, c, o + order, shape);
  };

  // Legs (standing only).
  if (!seated) {
    const Color legs = outfit == "chador" ? Shade(clothes, 0.8f) : Hex(look, "trousers", "#3B4257");
    part(lower, "LegL", -0.055f, 0.22f, 0.1f, 0.42f, legs, 0);
    part(lower, "LegR", 0.055f, 0.22f, 0.1f, 0.42f, Shade(legs, 0.92f), 0);
    part(lower, "ShoeL", -0.06f + 0.02f * turn, 0.02f, 0.13f, 0.05f, Color(0.13f, 0.1f, 0.08f, 1), 1);
    part(lower, "ShoeR", 0.06f + 0.02f * turn, 0.02f, 0.13f, 0.05f, Color(0.13f, 0.1f, 0.08f, 1), 1);
  }

  const float headY = 0.895f, headW = 0.2f, headH = 0.23f;
  if (headwear == "chador" || outfit == "chador") {
    // The chador falls from the crown to the ground (to the seat, seated), held closed at the chest.
    const Color c = Hex(look, "headwearColor", "#F3EFE6"), dots = Hex(look, "headwearPattern", "#8AA0C8");
    // Seated, 0.44 cancels the base of -0.44 in `part`, so the cloth ends exactly at the origin.
    const float bottom = seated ? 0.44f : 0.0f;
    part(upper, "ChadorHood", 0, headY + 0.005f, 0.3f, 0.32f, Shade(c, 0.94f), 1, "shape:circle");
    const float bodyTop = headY - 0.02f, bodyH = bodyTop - bottom;
    part(upper, "Chador", 0, bottom + bodyH * 0.5f, 0.5f, bodyH, c, 2, "shape:triangle");
    part(upper, "ChadorBody", 0, bottom + bodyH * 0.36f, 0.36f, bodyH * 0.72f, c, 2);
    // Its small flowers.
    for (int i = 0; i < 14; ++i) {
      // Two columns of seven, left for i < 7. (i * 5) % 3 runs 0, 2, 1, which scatters the flowers
      // at 0.05, 0.14 and 0.095 from the middle.
      const float fy = bottom + 0.05f + float(i % 7) * (bodyH - 0.12f) / 7.0f;
      const float fx = (i < 7 ? -1.0f : 1.0f) * (0.05f + 0.09f * float((i * 5) % 3) / 2.0f);
      part(upper, "Flower" + std::to_string(i), fx, fy, 0.028f, 0.028f, dots, 3, "shape:circle");
    }
    part(upper, "HandL", -0.03f, 0.66f, 0.07f, 0.07f, skin, 4, "shape:circle");
    part(upper, "HandR", 0.03f, 0.64f, 0.07f, 0.07f, Shade(skin, 0.95f), 4, "shape:circle");
  } else {
    // Torso, sleeves and hands.
    part(upper, "Torso", 0, 0.62f, 0.3f, 0.38f, clothes, 2);
    if (outfit == "jacket" || outfit == "vest") {
      part(upper, "Shirt", 0, 0.7f, 0.09f, 0.2f, accent, 3, "shape:triangle");
      part(upper, "LapelL", -0.055f, 0.7f, 0.04f, 0.18f, trim, 3);
      part(upper, "LapelR", 0.055f, 0.7f, 0.04f, 0.18f, trim, 3);
    } else {
      part(upper, "Collar", 0, 0.79f, 0.14f, 0.04f, accent, 3);
      for (int i = 0; i < 3; ++i) part(upper, "Button" + std::to_string(i), 0, 0.73f - 0.07f * float(i), 0.02f, 0.02f, trim, 3, "shape:circle");
    }
    // The key is read twice: as text it says whether there is a neckerchief at all, then as a
    // colour it paints it.
    if (std::string n = Str(look, "neckerchief"); !n.empty())
      part(upper, "Neckerchief", 0, 0.775f, 0.1f, 0.07f, Hex(look, "neckerchief", "#B5523B"), 4, "shape:triangle");
    part(upper, "SleeveL", -0.185f, 0.6f, 0.08f, 0.32f, Shade(clothes, 0.86f), 1);
    part(upper, "SleeveR", 0.185f, 0.6f, 0.08f, 0.32f, Shade(clothes, 0.86f), 1);
    part(upper, "HandL", -0.185f, 0.435f, 0.07f, 0.07f, skin, 2, "shape:circle");
    part(upper, "HandR", 0.185f, 0.435f, 0.07f, 0.07f, skin, 2, "shape:circle");
    part(upper, "Neck", 0, 0.8f, 0.07f, 0.06f, Shade(skin, 0.9f), 2);
  }

  // The head, turned a little towards `facingRight`.
  const float look3 = 0.014f * turn;
  part(upper, "Face", 0, headY, headW, headH, skin, 5, "shape:circle");
  if (headwear != "chador" && outfit != "chador") {
    if (style == "curly") {
      for (int i = 0; i < 6; ++i)
        part(upper, "Curl" + std::to_string(i), -0.08f + 0.032f * float(i), headY + 0.09f + 0.012f * float(i % 2), 0.07f,
             0.07f, hair, 6, "shape:circle");
    } else if (style == "bald") {
      part(upper, "HairL", -0.095f, headY, 0.03f, 0.08f, hair, 6);
      part(upper, "HairR", 0.095f, headY, 0.03f, 0.08f, hair, 6);
    } else {
      // The plain cap of hair, which an unknown or empty style also gets; "side" and "fringe" only
      // add to it.
      part(upper, "Hair", 0, headY + 0.085f, headW * 1.02f, 0.08f, hair, 6);
      if (style == "side") part(upper, "Part", -0.04f * turn, headY + 0.065f, 0.09f, 0.04f, hair, 6);
      if (style == "fringe") part(upper, "Fringe", 0, headY + 0.06f, 0.14f, 0.035f, hair, 6);
    }
  } else {
    part(upper, "Fringe", 0, headY + 0.075f, 0.12f, 0.03f, hair, 6);
    part(upper, "ChadorEdge", 0, headY + 0.1f, 0.22f, 0.06f, Hex(look, "headwearColor", "#F3EFE6"), 7);
  }
  if (headwear == "beret") {
    const Color b = Hex(look, "headwearColor", "#37474F");
    part(upper, "Beret", 0.02f * turn, headY + 0.11f, 0.24f, 0.07f, b, 8, "shape:circle");
    part(upper, "BeretTip", 0.02f * turn, headY + 0.15f, 0.025f, 0.025f, b, 8, "shape:circle");
  } else if (headwear == "scarf") {
    const Color s = Hex(look, "headwearColor", "#C25B56");
    part(upper, "Scarf", 0, headY + 0.07f, 0.24f, 0.1f, s, 8);
  }
  // Eyes, brows, nose, mouth.
  const Color brow = old ? Hex(look, "hair", "#9E9890") : Shade(hair, 1.0f);
  for (int side = -1; side <= 1; side += 2) {
    const float ex = 0.045f * float(side) + look3;
    // Rim, lens and eye go in at orders 8, 9 and 10: the smaller skin-coloured lens leaves a ring
    // of the rim showing, and the eye lies over both.
    if (look.value("glasses", false)) {
      part(upper, side < 0 ? "RimL" : "RimR", ex, headY + 0.005f, 0.07f, 0.07f, Color(0.36f, 0.27f, 0.21f, 1), 8,
           "shape:circle");
      part(upper, side < 0 ? "LensL" : "LensR", ex, headY + 0.005f, 0.056f, 0.056f, Shade(skin, 1.04f), 9,
           "shape:circle");
    }
    part(upper, side < 0 ? "EyeL" : "EyeR", ex, headY + 0.005f, 0.024f, 0.028f, eyes, 10, "shape:circle");
    part(upper, side < 0 ? "BrowL" : "BrowR", ex, headY + 0.045f, 0.05f, 0.012f, brow, 10);
  }
  if (look.value("glasses", false)) part(upper, "Bridge", look3, headY + 0.01f, 0.03f, 0.008f, Color(0.36f, 0.27f, 0.21f, 1), 10);
  // Shifted 1.6 times as far as the eyes, 0.0224 against 0.014, which makes the head look turned.
  part(upper, "Nose", look3 * 1.6f, headY - 0.03f, 0.03f, 0.035f, Shade(skin, 0.88f), 10, "shape:circle");
  part(upper, "CheekL", -0.06f + look3, headY - 0.045f, 0.04f, 0.03f, Color(0.9f, 0.45f, 0.4f, 0.25f), 9, "shape:circle");
  part(upper, "CheekR", 0.06f + look3, headY - 0.045f, 0.04f, 0.03f, Color(0.9f, 0.45f, 0.4f, 0.25f), 9, "shape:circle");
  if (std::string m = Str(look, "moustache"); !m.empty())
    part(upper, "Moustache", look3, headY - 0.06f, m == "thick" ? 0.09f : 0.07f, m == "thick" ? 0.03f : 0.015f,
         Hex(look, "facialHair", "#5A4332"), 11);
  part(upper, "Mouth", look3, headY - 0.078f, 0.045f, 0.014f, Color(0.63f, 0.32f, 0.29f, 1), 11);
  if (Str(look, "beard") == "stubble")
    part(upper, "Stubble", 0, headY - 0.07f, 0.17f, 0.07f, Color(0.1f, 0.07f, 0.05f, 0.25f), 9, "shape:circle");
  if (old) {
    part(upper, "LineL", -0.05f + look3, headY - 0.062f, 0.02f, 0.006f, Shade(skin, 0.8f), 10);
    part(upper, "LineR", 0.05f + look3, headY - 0.062f, 0.02f, 0.006f, Shade(skin, 0.8f), 10);
  }
  // Each breathes at their own pace (the name decides, so a run repeats).
  auto* breath = upper->AddComponent<SideBreath>();
  breath->amount = 0.006f * h;
  // The remainder runs from 0 to 627, so the phase stays between 0 and 6.27, just under a full
  // turn. Two figures of the same cast member breathe in step.
  breath->phase = float(std::hash<std::string>{}(castId) % 628) / 100.0f;
  breath->period = 3.2f + float(std::hash<std::string>{}(castId) % 10) / 10.0f;
  return root;
}

// ---------------------------------------------------------------- the scene

void BuildSideScene(eng::Scene& scene) {
  const json& v = scene.values();
  eng::SceneValues values(scene);
  GameObject* root = GameObject::Create(scene.name());
  // Must come before the first child is created: one made earlier would stay on another layer, out
  // of this scene's camera.
  root->SetLayer(kSideSceneLayer, false);  // children take their parent's layer
  // The camera hangs under this root too, so changing Origin moves the whole scene without
  // changing its picture.
  root->transform.localPosition = values.Vector("Origin", {0, 1000}, -1e6f, 1e6f);
  auto* custom = root->AddComponent<Story_CustomScene>();
  custom->Root = root;
  custom->AmbientType = AmbientOf(values.Text("AmbientType", "Street"), scene.name());
  custom->ConversationGap = values.Number("ConversationGap", 0.1f, 0, 5);

  GameObject* camObj = GameObject::Create("Camera", root);
  camObj->transform.localPosition = values.Vector("Camera/Pos", {0, 0}, -1e6f, 1e6f);
  auto* cam = camObj->AddComponent<eng::Camera>();
  cam->orthographicSize = values.Number("Camera/Size", 5, 0.5f, 50);
  cam->backgroundColor = values.Colour("Camera/Background", Color(0.23f, 0.16f, 0.12f, 1));
  cam->depth = kSideSceneCameraDepth;
  // One bit per layer: 1u << 9 is 512, so nothing on another layer is drawn.
  cam->cullingMask = 1u << kSideSceneLayer;
  cam->clearBackground = true;

  GameObject* backdrop = GameObject::Create("Backdrop", root);
  // v is const, and operator[] on a const json needs the key to exist, so contains comes first.
  if (v.contains("Backdrop")) citylife::BuildItems(backdrop, ShapedItems(v["Backdrop"]), "Item");

  GameObject* people = GameObject::Create("People", root);
  if (const json* list = eng::SceneValueNode(scene, "People"); list && list->is_array())
    for (size_t i = 0; i < list->size(); ++i) {
      const std::string q = "People/" + std::to_string(i) + "/";
      GameObject* holder = GameObject::Create("Place" + std::to_string(i), people);
      holder->transform.localPosition = values.Vector(q + "Pos", {0, -3}, -1e4f, 1e4f);
      // Only the exact words count: a Pose other than "Sit" stands, and a Facing other than
      // "Right" turns left.
      BuildCastFigure(holder, values.Text(q + "Cast", ""), values.Number(q + "Height", 3, 0.2f, 20),
                      values.Text(q + "Pose", "Stand") == "Sit", values.Text(q + "Facing", "Right") == "Right",
                      values.Int(q + "Order", 20, -1000, 1000));
    }
  // Order 60 keeps steam in front of people at the default order of 20, whose parts reach 31.
  if (const json* list = eng::SceneValueNode(scene, "Steam"); list && list->is_array())
    for (size_t i = 0; i < list->size(); ++i)
      BuildSteam(backdrop, values.Vector("Steam/" + std::to_string(i), {0, 0}, -1e4f, 1e4f), 60);

  if (const json* jobs = eng::SceneValueNode(scene, "Jobs"); jobs && jobs->is_array())
    for (size_t i = 0; i < jobs->size(); ++i) {
      const std::string q = "Jobs/" + std::to_string(i) + "/";
      Story_CustomScene::Job job;
      job.StartEvent = values.Text(q + "StartEvent", "");
      job.EndEvent = values.Text(q + "EndEvent", "");
      job.RefreshEnv = values.Flag(q + "RefreshEnv", false);
      job.ReachCheckPoint = values.Flag(q + "ReachCheckPoint", false);
      if (const json* datas = eng::SceneValueNode(scene, q + "Datas"); datas && datas->is_array())
        for (const auto& d : *datas) {
          if (d.is_string())
            job.Datas.push_back(d.get<std::string>());
          else
            eng::Log::Error("scenes/" + scene.name() + ".json: " + q + "Datas holds a value that is not a path; left out");
        }
      custom->Jobs.push_back(std::move(job));
    }
  // Only a message: the scene is still built and handed over.
  if (custom->Jobs.empty()) eng::Log::Error("scenes/" + scene.name() + ".json: a side scene without jobs closes at once");
}

// A name that is already registered returns true at once, without its file being read again.
// Otherwise the name is checked before it is used to look for a file.
bool RegisterSideScene(const std::string& name) {
  if (eng::SceneManager::IsRegistered(name)) return true;
  if (!PlainName(name) || !eng::Resources::Exists("scenes/" + name, ".json")) return false;
  auto j = eng::Resources::LoadJson("scenes/" + name);
  // The order matters: a failed load is caught first, then a file that is not an object, on which
  // json::value would throw.
  if (!j || !j->is_object() || j->value("Builder", "") != kBuilderName) return false;
  eng::SceneManager::Register(name, BuildSideScene);
  return true;
}

}  // namespace story
