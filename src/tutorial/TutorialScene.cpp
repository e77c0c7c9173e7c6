/*
 * Assembles the tutorial under one root object and hands that root to the market. A TutorialBuild
 * travels through the part builders: BuildRoot fills in the shared clips, foods, faces and
 * positions, and later parts add the objects that their successors wire to. Layout numbers pass
 * through range-checked lookups that carry a default, so the scene's data can override a value
 * without being required to hold it.
 */
#include "tutorial/TutorialScene.h"

#include <string>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneValues.h"
#include "restaurant/DataDish.h"
#include "restaurant/DataFood.h"
#include "restaurant/DataVoices.h"
#include "restaurant/Market.h"
#include "restaurant/OrderList.h"
#include "restaurant/Stations.h"
#include "tutorial/Totorial.h"
#include "tutorial/TutorialBuild.h"

using eng::GameObject;
using eng::Vec2;

namespace tutorial {

TutorialBuild::TutorialBuild(const eng::Scene& s, Market* m) : scene(s), checked(s), market(m) {}

float TutorialBuild::F(const std::string& p, float d) const { return AnyNumber("Totorial/" + p, d); }

// Times and places of the tutorial (world units, seconds or screen pixels): checked, within +-4000.
float TutorialBuild::AnyNumber(const std::string& path, float d) const { return checked.Number(path, d, -4000, 4000); }

Vec2 TutorialBuild::Any(const std::string& path, Vec2 d) const { return checked.Vector(path, d, -4000, 4000); }

std::string TutorialBuild::S(const std::string& p, const std::string& d) const {
  return checked.Text("Totorial/" + p, d);
}

// The result has exactly count entries, so callers can index it without checking. An entry that is
// not a string becomes an empty one and keeps its place, so later texts do not shift. Three texts
// where four are expected log an error and gain one empty text; a missing node gives four empty
// ones.
std::vector<std::string> TutorialBuild::Strings(const std::string& p, size_t count) const {
  std::vector<std::string> out;
  const nlohmann::json* n = eng::SceneValueNode(scene, "Totorial/" + p);
  if (n && n->is_array())
    for (auto& v : *n) out.push_back(v.is_string() ? v.get<std::string>() : std::string());
  if (out.size() != count) {
    eng::Log::Error("Totorial: " + p + " holds " + std::to_string(out.size()) + " texts instead of " +
                    std::to_string(count));
  }
  out.resize(count);
  return out;
}

namespace {

// The tutorial's root, wired to the shift it runs in, and what its parts share.
void BuildRoot(TutorialBuild& b) {
  Market* market = b.market;
  b.root = GameObject::Create("Totorial");
  Totorial* tut = b.tut = b.root->AddComponent<Totorial>();
  tut->texts = b.Strings("texts", 14);
  tut->camera = market->camera;
  tut->finalOrders = market->finalOrders;
  if (!market->ticks.empty()) tut->TickOrder = market->ticks[0];  // rice with its kebab
  if (market->tray) tut->shiftTray = market->tray->gameObject();
  b.clickClip = eng::AudioClip::Load("Sounds/Sfx/Click");
  b.pickClip = eng::AudioClip::Load("Sounds/Sfx/Pick");
  DataVoices& voices = DataVoices::Instance();
  const DataVoices::Character* chef = voices.Find(voices.cook);
  b.chefFace = chef ? chef->face : "emoji:🧑‍🍳";
  DataFood& df = DataFood::Instance();
  // Either lookup may find nothing. The null is kept, and the builders that use these foods test
  // for it.
  b.rice = df.FindMainFood(b.S("order/mainFood", "Chelow"));
  b.chicken = df.FindKebab(b.S("order/kebab", "Joojeh"));
  const Plate* dish = DataDish::Instance().plate();
  b.plateSprite = dish && !dish->sprite.empty() ? dish->sprite : "emoji:🍽️";
  b.stationSize = b.AnyNumber("Kitchen/stationSize", 1.25f);
  b.platePos = b.V("stations/plate", {-6.8f, -0.35f});
  b.ricePos = b.V("stations/rice", {-5.4f, -0.35f});
  b.chickenPos = b.V("stations/roastChicken", {-4.0f, -0.35f});
  // Three levels of fallback: the tutorial's own start, then the shift player's start, then the
  // constant.
  b.cookStart = b.V("cookStart", b.Any("Player/pointStart", {-4.4f, -2.2f}));
}

}  // namespace
}  // namespace tutorial

void BuildTutorial(eng::Scene& scene, Market* market) {
  using namespace tutorial;
  if (!market) return;
  TutorialBuild b(scene, market);
  // Must come first, since every part hangs its objects under the root and reads the values
  // gathered here.
  BuildRoot(b);
  // The world.
  BuildStations(b);
  BuildStandingSpots(b);
  BuildDownArrow(b);
  // Comes before the tray, which follows the cook, and before the walk and give buttons, whose
  // callbacks capture the player pointer.
  BuildCook(b);
  BuildTray(b);
  // Comes before BuildPatience, which draws the guest's face chosen here.
  BuildCustomer(b);
  BuildOrder(b);
  // The screen.
  BuildCanvas(b);
  BuildPatience(b);
  BuildWalkButtons(b);
  BuildEdgeArrows(b);
  BuildGiveButton(b);
  BuildTaskLine(b);
  BuildPages(b);
  BuildSkip(b);
  b.root->SetActive(false);  // the shift's scene start shows it to a new player
  market->tutorial = b.root;
}
