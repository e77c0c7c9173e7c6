// The Market scene's stations: where each food stands in the kitchen, and how a station is drawn.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/AudioClip.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Physics2D.h"
#include "engine/SpriteRenderer.h"
#include "restaurant/DataDish.h"
#include "restaurant/DataFood.h"
#include "restaurant/Look.h"
#include "restaurant/Market.h"
#include "restaurant/MarketBuild.h"
#include "restaurant/ShiftPieces.h"
#include "restaurant/Stations.h"

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using namespace uikit;
using namespace look;
using namespace shiftpieces;

namespace {

constexpr Color kOfferGlow = Rgb(255, 226, 120, 0.8f);

struct StationDef {
  std::string name;  // food Name, or "Plate"/"Bowl"
  int column;
  bool upper;
};

// The kitchen's plan: rice dishes and kebabs on the worktop (they go on the plate), stews,
// drinks and side dishes on the shelf; the starting foods nearest the counter.
const std::vector<StationDef> kStations = {
    {"Plate", 0, false},       {"Chelow", 1, false},      {"Joojeh", 2, false},         {"Koobideh", 3, false},
    {"ZereshkPolo", 4, false}, {"Barg", 5, false},        {"SabziPolo", 6, false},      {"Shishlik", 7, false},
    {"BaghaliPolo", 8, false}, {"AlbalooPolo", 9, false}, {"Dampokhtak", 10, false},    {"Bowl", 0, true},
    {"GhormehSabzi", 1, true}, {"Doogh", 2, true},        {"MastoKhiar", 3, true},      {"Gheymeh", 4, true},
    {"Nooshabeh", 5, true},    {"SaladShirazi", 6, true}, {"KhoreshBademjan", 7, true}, {"Chai", 8, true},
    {"Torshi", 9, true},       {"Fesenjan", 10, true},    {"Sekanjabin", 11, true},     {"ZeytoonParvardeh", 12, true},
};

Item* BuildStation(GameObject* parent, const StationDef& def, Vec2 pos, float size, eng::AudioClip* select,
                   eng::AudioSource* audio) {
  DataFood& df = DataFood::Instance();
  DataDish& dd = DataDish::Instance();
  std::string sprite;
  Color tint = Color::White();
  std::string display;
  GameObject* g = GameObject::Create(def.name, parent);
  g->transform.localPosition = pos;
  // The glow behind a station on offer in the shop ("Buying").
  WorldShape(g, "Glow", {0, 0}, {size * 1.25f, size * 1.25f}, kOfferGlow, 1, "shape:circle")->SetActive(false);
  auto* item = g->AddComponent<Item>();
  if (def.name == "Plate") {
    item->type = Type::Plate;
    item->plate = dd.plate();
    sprite = dd.plate() && !dd.plate()->sprite.empty() ? dd.plate()->sprite : "emoji:🍽️";
    item->srPlate = sprite;
    display = Persian("بشقاب");
  } else if (def.name == "Bowl") {
    item->type = Type::Bowl;
    item->bowl = dd.bowl();
    sprite = dd.bowl() && !dd.bowl()->sprite.empty() ? dd.bowl()->sprite : "emoji:🥣";
    item->srBowl = sprite;
    display = Persian("کاسه");
  } else if (auto* f = df.FindMainFood(def.name)) {
    item->type = Type::MainFood;
    item->mainFood = f;
  } else if (auto* f = df.FindStew(def.name)) {
    item->type = Type::stew;
    item->stew = f;
  } else if (auto* f = df.FindKebab(def.name)) {
    item->type = Type::kebab;
    item->kebab = f;
  } else if (auto* f = df.FindDrinks(def.name)) {
    item->type = Type::drink;
    item->drinks = f;
  } else if (auto* f = df.FindWithFood(def.name)) {
    item->type = Type::withFood;
    item->withFood = f;
  } else {
    eng::Log::Error("Market: no food named " + def.name + " in the catalogue; its station is left out");
    GameObject::Destroy(g);
    return nullptr;
  }
  if (auto* food = item->Food()) {
    sprite = food->sprite;
    tint = food->TintColor();
    display = food->text;
  }
  // A stack of plates, pots for rice and stews, a grill for kebabs; a plain board for the rest.
  StationStand(g, size,
               item->type == Type::Plate        ? Stand::PlateStack
               : (item->mainFood || item->stew) ? Stand::Pot
               : item->kebab                    ? Stand::Grill
                                                : Stand::Board);
  item->name = display;
  auto* sr = g->AddComponent<eng::SpriteRenderer>(eng::Sprite(sprite));
  sr->size = {size * 0.9f, size * 0.9f};
  sr->sortingOrder = 4;
  sr->color = tint;
  auto* box = g->AddComponent<eng::BoxCollider2D>();
  box->size = {size * 1.1f, size * 1.25f};
  item->an = g->AddComponent<eng::Animator>("Animations/Station");
  item->audio = audio;
  item->clipSelect = select;
  return item;
}

}  // namespace

void BuildStations(MarketBuild& b) {
  DataFood& df = DataFood::Instance();
  eng::AudioClip* clipPick = eng::AudioClip::Load("Sounds/Sfx/Pick");
  GameObject* stations = GameObject::Create("Stations", b.kitchen);
  auto* itemManager = stations->AddComponent<ItemManager>();
  itemManager->timeClick = b.Number("ItemManager/timeClick", 0.4f, 0.05f, 5);
  itemManager->clipBuyingItem = eng::AudioClip::Load("Sounds/Sfx/Purchase");
  b.market->itemManager = itemManager;
  b.itemManager = itemManager;
  const float x0 = b.Number("Kitchen/firstColumnX", -6.8f), dx = b.Number("Kitchen/columnSpacing", 1.4f, 0.1f, 20);
  b.firstColumnX = x0;
  b.columnSpacing = dx;
  const float stationSize = b.Number("Kitchen/stationSize", 1.25f, 0.1f, 20);
  const float lowY = b.Number("Kitchen/counterRowY", -0.35f);
  // One source for every station's sounds: a station hidden again when the shop closes still
  // plays its closing sound.
  eng::AudioSource* stationAudio = Sound(GameObject::Create("StationAudio", b.kitchen), "");
  std::map<std::string, Item*> byName;
  int maxColumn = 0;
  for (auto& def : kStations) {
    Vec2 pos{x0 + def.column * dx, def.upper ? b.shelfY : lowY};
    Item* it = BuildStation(stations, def, pos, stationSize, clipPick, stationAudio);
    if (!it) continue;
    byName[def.name] = it;
    maxColumn = std::max(maxColumn, def.column);
    if (it->Food()) {
      itemManager->items.push_back(it);
      // Stations of locked foods start hidden; the item manager shows the unlocked ones.
      it->gameObject()->SetActive(it->Food()->addPrice == 0);
    }
  }
  // Foods of the catalogue that the plan above does not place get a column of their own.
  for (auto* f : df.AllFoods()) {
    if (byName.count(f->Name)) continue;
    ++maxColumn;
    Item* it = BuildStation(stations, {f->Name, maxColumn, false}, {x0 + maxColumn * dx, lowY}, stationSize, clipPick,
                            stationAudio);
    if (!it) continue;
    byName[f->Name] = it;
    itemManager->items.push_back(it);
    it->gameObject()->SetActive(f->addPrice == 0);
  }
  b.lastColumn = maxColumn;
  auto station = [&](const std::string& n) -> Item* {
    auto i = byName.find(n);
    return i == byName.end() ? nullptr : i->second;
  };
  itemManager->dampokhtak = station("Dampokhtak");
  if (Item* i = station("Plate")) itemManager->plate = i->gameObject();
  if (Item* i = station("Chelow")) itemManager->rice = i->gameObject();
  if (Item* i = station("Joojeh")) itemManager->roastChicken = i->gameObject();
  for (auto& n : df.saleOrder)
    if (Item* i = station(n)) itemManager->notAvailableItem.push_back(i);
  itemManager->MainCountNotAvailable = int(df.saleOrder.size());
}
