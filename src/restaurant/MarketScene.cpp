/*
 * Assembles the shift scene in one pass. A single MarketBuild travels through the build functions,
 * carrying the scene, its tuning values, the layout heights and the pointers that earlier steps
 * leave for later ones. The controller comes first because later steps attach their parts to it;
 * the optional tutorial and autoplayer come after the world and the screens. Two small components
 * that act while the shift runs sit at the top.
 */
#include "restaurant/MarketScene.h"

#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneValues.h"
#include "restaurant/Autoplay.h"
#include "restaurant/DataFood.h"
#include "restaurant/Market.h"
#include "restaurant/MarketBuild.h"
#include "restaurant/OrderList.h"

using eng::GameObject;
using eng::Vec2;

// ---------------------------------------------------------------- small components

void FollowObject::LateUpdate() {
  // The target is a weak reference: once it yields null, this object stays where it was last
  // placed.
  if (GameObject* t = target.get()) gameObject()->SetPosition(t->position() + offset);
}

void OrderReaderButton::onClickDown() {
  // Instance() is null before the reader's Awake and after its OnDestroy, so a press then does
  // nothing. Play itself turns away presses while a reading is under way.
  if (auto* d = OrderDescriber::Instance()) d->Play();
}

void OrderReaderButton::Update() {
  if (eng::Input::GetKeyDown("o")) onClickDown();
}

// ---------------------------------------------------------------- the scene

MarketBuild::MarketBuild(const eng::Scene& s)
    : scene(s),
      values(s),
      floorY(Number("Kitchen/floorY", -5.5f)),
      counterTopY(Number("Kitchen/counterTopY", -0.9f)),
      shelfY(Number("Kitchen/shelfRowY", 1.75f)),
      counterX(Number("Counter/x", -10.4f)) {}

float MarketBuild::Number(const std::string& path, float def, float min, float max) const {
  return values.Number(path, def, min, max);
}

Vec2 MarketBuild::Vector(const std::string& path, Vec2 def, float min, float max) const {
  return values.Vector(path, def, min, max);
}

void BuildController(MarketBuild& b) {
  GameObject* root = GameObject::Create("Market");
  auto* market = root->AddComponent<Market>();
  market->GameTime = b.Number("Market/GameTime", 120, 10, 3600);
  market->distanceOfDisk = b.Number("Market/distanceOfDisk", 6, 0, 50);
  market->percentage = b.Number("Market/percentage", 0.1f, 0, 1);
  market->bigSizeCamera = b.Number("Market/bigSizeCamera", 5.4f, 0.5f, 50);
  market->smallSizeCamera = b.Number("Market/smallSizeCamera", 3.4f, 0.5f, 50);
  market->posYItemName = b.Number("Market/posYItemName", 1.3f);
  market->colorAddItem = b.values.Colour("Market/colorAddItem", market->colorAddItem);
  // These are borrowed pointers into the DataFood singleton's list, so the market must not free
  // them.
  for (auto& f : DataFood::Instance().mainFoods) market->mainFoods.push_back(f.get());
  market->tutorial = nullptr;  // BuildTutorial sets it
  // Later steps reach the controller through this field; BuildStations, for one, stores its item
  // manager in it.
  b.market = market;
}

// The parts in the order their objects are made (see MarketBuild.h).
void BuildMarketScene(eng::Scene& scene, const MarketOptions& options) {
  MarketBuild b(scene);
  BuildController(b);
  // The world.
  BuildKitchen(b);
  BuildCamera(b);
  BuildAudio(b);
  BuildStations(b);
  BuildCook(b);
  BuildTray(b);
  BuildRecycleBin(b);
  BuildCounterCoin(b);
  BuildOrderList(b);
  BuildCustomers(b);
  BuildOrderTemplates(b);
  // The screen.
  BuildCanvas(b);
  BuildHud(b);
  BuildPanels(b);
  BuildPurchaseSparkle(b);
  // The guided first shift of a new player.
  if (options.buildTutorial) options.buildTutorial(scene, b.market);
  // Made last, when the objects it looks up by name have been built.
  if (options.autoplay) GameObject::Create("Autoplay")->AddComponent<Autoplay>();
}
