// The tutorial's world: its three stations, the cook's spots, the arrow over the station to tap,
// the cook and its tray, the customer and the fixed order.
#include <string>

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "restaurant/Customer.h"
#include "restaurant/DataFood.h"
#include "restaurant/DataVoices.h"
#include "restaurant/Look.h"
#include "restaurant/MarketScene.h"
#include "restaurant/Order.h"
#include "restaurant/Player.h"
#include "restaurant/RecycleBin.h"
#include "restaurant/ShiftPieces.h"
#include "tutorial/SelectItemTotorial.h"
#include "tutorial/Totorial.h"
#include "tutorial/TotorialPlayer.h"
#include "tutorial/TutorialBuild.h"

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using namespace uikit;
using namespace look;
using namespace shiftpieces;

namespace tutorial {
namespace {

// A thick arrow pointing down, drawn from shapes with a light rim so it reads on any background.
void WorldDownArrow(GameObject* parent, float size, int order) {
  // The arrow is drawn twice: a white shape at the given order and a slimmer coloured one at order
  // + 1, so the white shows as a rim. For size 0.6 the shafts are 0.3 and 0.204 wide, which leaves
  // 0.048 on each side.
  WorldSprite(parent, "RimShaft", "shape:roundrect", {0, size * 0.55f}, {size * 0.5f, size * 0.8f}, order,
              Color::White());
  GameObject* rimHead = WorldSprite(parent, "RimHead", "shape:triangle", {0, -size * 0.05f},
                                    {size * 1.15f, size * 0.8f}, order, Color::White());
  // The triangle shape points up, so half a turn makes it the tip of a downward arrow.
  rimHead->transform.localRotation = 180;
  WorldSprite(parent, "Shaft", "shape:roundrect", {0, size * 0.55f}, {size * 0.34f, size * 0.7f}, order + 1, kPointer);
  GameObject* head = WorldSprite(parent, "Head", "shape:triangle", {0, -size * 0.02f}, {size * 0.95f, size * 0.62f},
                                 order + 1, kPointer);
  head->transform.localRotation = 180;
}

// A tutorial station: the food on its stand, a tap area and the tap logic.
SelectItemTotorial* BuildStation(GameObject* parent, const std::string& name, SelectItemTotorial::typeItem type,
                                 const std::string& sprite, Color tint, Vec2 pos, float size, Stand stand,
                                 eng::AudioSource* audio, eng::AudioClip* clip) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform.localPosition = pos;
  StationStand(g, size, stand);
  auto* sr = g->AddComponent<eng::SpriteRenderer>(eng::Sprite(sprite));
  sr->size = {size * 0.9f, size * 0.9f};
  sr->sortingOrder = 4;
  sr->color = tint;
  // The tap area is larger than the picture, which makes the station easier to hit. At size 1.25
  // the sprite is 1.125 square and the collider 1.375 by about 1.56.
  g->AddComponent<eng::BoxCollider2D>()->size = {size * 1.1f, size * 1.25f};
  auto* st = g->AddComponent<SelectItemTotorial>();
  st->type = type;
  st->audio = audio;
  st->clip = clip;
  g->SetActive(false);  // the tutorial shows them on its first frame
  return st;
}

// Covers both a food that was not found and one without a picture; either way the station shows
// the given default.
std::string SpriteOf(const DataFood::FoodStructure* f, const char* def) {
  return f && !f->sprite.empty() ? f->sprite : std::string(def);
}
// An empty tray picture goes straight to the default, not to the picture used on the station.
std::string TraySpriteOf(const DataFood::FoodStructure* f, const char* def) {
  return f && !f->spriteForTray.empty() ? f->spriteForTray : std::string(def);
}
Color TintOf(const DataFood::FoodStructure* f) { return f && !f->tint.empty() ? f->TintColor() : Color::White(); }

}  // namespace

// Where the shift's three basic stations stand.
void BuildStations(TutorialBuild& b) {
  Totorial* tut = b.tut;
  GameObject* stations = GameObject::Create("Stations", b.root);
  // One source on the parent serves the three stations, and each station is given the clip it
  // uses.
  eng::AudioSource* stationAudio = Sound(stations, "");
  const float size = b.stationSize;
  auto* sPlate = BuildStation(stations, "Plate", SelectItemTotorial::typeItem::plate, b.plateSprite, Color::White(),
                              b.platePos, size, Stand::PlateStack, stationAudio, b.pickClip);
  auto* sRice = BuildStation(stations, "Rice", SelectItemTotorial::typeItem::rice, SpriteOf(b.rice, "emoji:🍚"),
                             TintOf(b.rice), b.ricePos, size, Stand::Pot, stationAudio, b.pickClip);
  auto* sChicken =
      BuildStation(stations, "RoastChicken", SelectItemTotorial::typeItem::RoastChicken, SpriteOf(b.chicken, "emoji:🍗"),
                   TintOf(b.chicken), b.chickenPos, size, Stand::Grill, stationAudio, b.pickClip);
  tut->plate = sPlate->gameObject();
  tut->rice = sRice->gameObject();
  tut->roastChicken = sChicken->gameObject();
  tut->colliderPlate = sPlate->gameObject()->GetComponent<eng::BoxCollider2D>();
  tut->colliderRice = sRice->gameObject()->GetComponent<eng::BoxCollider2D>();
  tut->colliderRoastChicken = sChicken->gameObject()->GetComponent<eng::BoxCollider2D>();
}

void BuildStandingSpots(TutorialBuild& b) {
  Totorial* tut = b.tut;
  const float spot = b.AnyNumber("Kitchen/standingSpotOffset", 0.8f);
  // A spot lies to the left of its station at the cook's starting height, unless the scene places
  // it itself. With the defaults, rice at -5.4 gives x = -5.4 - 0.8 = -6.2 and y = -2.2.
  auto spotAt = [&](const std::string& n, Vec2 station) {
    GameObject* g = GameObject::Create(n, b.root);
    g->transform.localPosition = b.V("spots/" + n, {station.x - spot, b.cookStart.y});
    return g;
  };
  tut->trPlate = spotAt("trPlate", b.platePos);
  tut->trRice = spotAt("trRice", b.ricePos);
  tut->trRoastChicken = spotAt("trRoastChicken", b.chickenPos);
}

void BuildDownArrow(TutorialBuild& b) {
  Totorial* tut = b.tut;
  const float arrowLift = b.F("downArrowLift", 1.35f);
  // The order plate, rice, chicken fixes the meaning of each index, here and in the scene's
  // overrides. By default each arrow hangs at -0.35 + 1.35 = 1.0.
  for (Vec2 p : {b.platePos, b.ricePos, b.chickenPos}) tut->targetDownArrow.push_back({p.x, p.y + arrowLift});
  // The computed place is passed as the default, so the scene can override a single arrow and
  // leave the others. The path is written out in full because Any does not add the section name as
  // V does.
  for (size_t i = 0; i < tut->targetDownArrow.size(); ++i)
    tut->targetDownArrow[i] = b.Any("Totorial/targetDownArrow/" + std::to_string(i), tut->targetDownArrow[i]);

  GameObject* down = GameObject::Create("DownArrow", b.root);
  // Starts over the plate. The glow below is offset by the plate's height minus the arrow's, -0.35
  // - 1.0 = -1.35 by default, which puts it back on the station. That one offset is reused
  // wherever the arrow moves, so it fits other stations only while their arrows have the same
  // lift.
  down->transform.localPosition = tut->targetDownArrow[0];
  // A warm glow under the station to tap, moving with the arrow.
  GameObject* glow = WorldSprite(down, "Glow", "shape:circle", {0, b.platePos.y - tut->targetDownArrow[0].y},
                                 {b.stationSize * 1.45f, b.stationSize * 1.45f}, 1, Rgb(255, 214, 90, 0.6f));
  glow->AddComponent<eng::Animator>("Animations/TutorialPulse");
  // The arrow's shapes get a node of their own, so they can be moved without dragging the glow
  // along.
  GameObject* bob = GameObject::Create("Bob", down);
  WorldDownArrow(bob, b.F("downArrowSize", 0.6f), 80);
  down->AddComponent<eng::Animator>("Animations/TutorialBob");
  tut->downArrow = down;
}

void BuildCook(TutorialBuild& b) {
  const float cookSize = b.AnyNumber("Player/size", 2.2f);
  GameObject* cook = GameObject::Create("Cook", b.root);
  cook->transform.localPosition = b.cookStart;
  CookFigure(cook, b.chefFace, cookSize);
  auto* tp = cook->AddComponent<TotorialPlayer>();
  tp->an = cook->AddComponent<eng::Animator>("Animations/Cook");
  tp->sfx = Sound(cook, "Sounds/Sfx/Deliver");
  // The tutorial's own value wins, then the shift player's, then the constant. TotorialPlayer uses
  // it as the x its delivery run heads for.
  tp->pointOfDelivery = b.F("pointOfDelivery", b.AnyNumber("Player/pointOfDelivery", -8.8f));
  b.tut->totorialPlayer = tp;
  b.cook = cook;
  b.player = tp;
}

void BuildTray(TutorialBuild& b) {
  Totorial* tut = b.tut;
  GameObject* trayObj = GameObject::Create("Tray", b.root);
  auto* follow = trayObj->AddComponent<FollowObject>();
  // The tray is a sibling of the cook and follows it by offset. As a child it would be mirrored
  // each time the cook turns, because turning negates the cook's x scale.
  follow->target = b.cook;
  follow->offset = b.Any("Tray/offset", {0, -0.95f});
  // Placed where following will hold it, so it starts in position: with the defaults, y = -2.2 -
  // 0.95 = -3.15.
  trayObj->transform.localPosition = b.cookStart + follow->offset;
  TrayBoard(trayObj);
  // Sorting orders 22, 23 and 24 stack the plate, the rice and the chicken, so the food overlaps
  // the plate and the chicken overlaps the rice.
  tut->objPlate = WorldSprite(trayObj, "Plate", b.plateSprite, {-0.6f, 0.25f}, {1.2f, 1.2f}, 22);
  tut->objRice =
      WorldSprite(trayObj, "Rice", TraySpriteOf(b.rice, "emoji:🍚"), {-0.8f, 0.42f}, {0.8f, 0.8f}, 23, TintOf(b.rice));
  tut->objRoastChicken = WorldSprite(trayObj, "RoastChicken", TraySpriteOf(b.chicken, "emoji:🍗"), {-0.3f, 0.45f},
                                     {0.7f, 0.7f}, 24, TintOf(b.chicken));
  GameObject* smoke = TraySmoke(trayObj);
  smoke->AddComponent<SmokeController>()->smoke = smoke;
  tut->smoke = smoke;
}

void BuildCustomer(TutorialBuild& b) {
  Totorial* tut = b.tut;
  DataVoices& voices = DataVoices::Instance();
  // Without a name in the scene the first listed customer is used. The list is tested before
  // front(), which is undefined on an empty vector.
  const std::string who = b.S("customer", voices.customers.empty() ? std::string() : voices.customers.front());
  const DataVoices::Character* guest = voices.Find(who);
  GameObject* figure = GameObject::Create("Customer", b.root);
  // Both ends of the customer's path fall back to the shift's door and counter, then to constants,
  // so the tutorial follows the shift's layout unless told otherwise.
  tut->startPosCustomer = b.V("startPosCustomer", b.Any("Customers/door", {-14.2f, -0.95f}));
  tut->endPosCustomer = b.V("endPosCustomer", b.Any("Customers/counter", {-12.3f, -0.95f}));
  figure->transform.localPosition = tut->startPosCustomer;
  // Kept in the shared build data because the patience display is built later and shows the same
  // face. An unknown character gets the emoji.
  b.guestFace = guest ? guest->face : "emoji:👴";
  CustomerFigure(figure, b.guestFace, b.AnyNumber("Customers/size", 2.6f));
  auto* customer = figure->AddComponent<Customer>();
  customer->imageHead = b.guestFace;
  customer->an = figure->AddComponent<eng::Animator>("Animations/Customer");
  figure->SetActive(false);
  tut->customer = customer;
}

void BuildOrder(TutorialBuild& b) {
  GameObject* orderObj = GameObject::Create("Order", b.root);
  auto* order = orderObj->AddComponent<Order>();
  // These are the same food entries the stations and the tray were drawn from, so what is ordered
  // and what is shown cannot differ.
  order->mainFood = b.rice;
  order->kebab = b.chicken;
  // A missing food is reported but does not stop the build: the order keeps the null, and the
  // station and tray show their default pictures.
  if (!b.rice || !b.chicken) eng::Log::Error("Totorial: the fixed order names a food missing from the catalogue");
  b.tut->order = order;
}

}  // namespace tutorial
