#include "restaurant/MarketScene.h"
#include "restaurant/SceneKit.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/Core.h"
#include "engine/Animator.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneValues.h"
#include "engine/SpriteRenderer.h"
#include "engine/StaticBatch.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "narrative/PersianChar.h"
#include "restaurant/Autoplay.h"
#include "restaurant/Coin.h"
#include "restaurant/Customer.h"
#include "restaurant/DataDish.h"
#include "restaurant/DataFood.h"
#include "restaurant/DataVoices.h"
#include "restaurant/Ghost.h"
#include "restaurant/Market.h"
#include "restaurant/Order.h"
#include "restaurant/Orders.h"
#include "restaurant/Player.h"
#include "restaurant/ShiftScreen.h"
#include "restaurant/Stations.h"
#include "restaurant/VoicePlayer.h"

using eng::Color;
using eng::GameObject;
using eng::Vec2;

// ---------------------------------------------------------------- small components

void FollowObject::LateUpdate() {
  if (GameObject* t = target.get()) gameObject()->SetPosition(t->position() + offset);
}

void OrderReaderButton::onClickDown() {
  if (auto* d = OrderDescriber::Instance()) d->Play();
}

void OrderReaderButton::Update() {
  if (eng::Input::GetKeyDown("o")) onClickDown();
}

namespace {

using namespace scenekit;

// ---------------------------------------------------------------- helpers

GameObject* Rect(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, Color c, int order,
                 const char* shape = "shape:rect") {
  return Spr(parent, name, shape, pos, size, order, c);
}

GameObject* Fill(GameObject* parent, const std::string& name, Color c) {
  GameObject* g = GameObject::Create(name, parent);
  g->AddComponent<eng::RectTransform>()->Stretch();
  g->AddComponent<eng::Image>()->color = c;
  return g;
}

GameObject* Card(GameObject* parent, const std::string& name, Vec2 size, Color c = Rgb(253, 246, 227)) {
  GameObject* border = UiObj(parent, name, {0.5f, 0.5f}, {0, 0}, {size.x + 12, size.y + 12});
  Img(border, "shape:roundrect", Rgb(176, 120, 40));
  GameObject* inner = UiObj(border, "Inner", {0.5f, 0.5f}, {0, 0}, size);
  Img(inner, "shape:roundrect", c);
  return inner;
}

eng::AudioSource* Source(GameObject* g, const std::string& clip, const std::string& group = "Environment") {
  auto* s = g->AddComponent<eng::AudioSource>();
  if (!clip.empty()) s->clip = eng::AudioClip::Load(clip);
  s->outputGroup = group;
  return s;
}

template <class V>
void LoadVoices(V* speaker, const DataVoices::Character* who, const std::vector<std::string>& stateNames) {
  if (!who) return;
  for (int i = 0; i < int(stateNames.size()); ++i) {
    const DataVoices::Line* line = who->Find(stateNames[i]);
    if (!line) continue;
    Voice v;
    v.type = i;
    v.force = line->force;
    v.waitingTime = line->wait;
    for (auto& c : line->clips) v.clip.push_back(eng::AudioClip::Load(c));
    speaker->voice.push_back(std::move(v));
  }
}

// ---------------------------------------------------------------- the scenery

const Color kTileA = Rgb(236, 224, 200), kTileB = Rgb(222, 206, 176);
const Color kWood = Rgb(140, 86, 44), kWoodDark = Rgb(102, 60, 30), kWoodLight = Rgb(176, 116, 62);
const Color kPlaster = Rgb(236, 222, 194);
const Color kTurquoise = Rgb(32, 142, 160), kLapis = Rgb(30, 62, 130), kGold = Rgb(226, 176, 58);

// The floor, the door and the counter: the same in both looks.
void BuildCommon(GameObject* root, float floorY, float counterTopY, float counterX) {
  // Floor: checked stone tiles.
  GameObject* floor = GameObject::Create("Floor", root);
  for (int i = 0; i < 34; ++i)
    for (int j = 0; j < 2; ++j)
      Rect(floor, "Tile", {-16.5f + i, floorY + 0.5f + j}, {1.0f, 1.0f}, ((i + j) % 2) ? Rgb(190, 160, 128) : Rgb(150, 118, 92), -89);
  // The door on the left wall, with its little sign.
  GameObject* door = GameObject::Create("Door", root);
  door->transform.localPosition = {-14.1f, floorY + 3.4f};
  Rect(door, "Frame", {0, 0}, {2.3f, 4.9f}, kWoodDark, -70, "shape:roundrect");
  Rect(door, "Panel", {0, -0.05f}, {1.9f, 4.6f}, kWood, -69, "shape:roundrect");
  Rect(door, "Glass", {0, 1.1f}, {1.3f, 1.6f}, Rgb(170, 215, 235), -68, "shape:roundrect");
  Rect(door, "Knob", {0.7f, -0.4f}, {0.18f, 0.18f}, kGold, -68, "shape:circle");
  Spr(door, "Bell", "emoji:🛎️", {0, 2.9f}, {0.6f, 0.6f}, -67);
  // The serving counter between the customers and the kitchen: customers stand behind it.
  GameObject* counter = GameObject::Create("Counter", root);
  counter->transform.localPosition = {counterX, 0};
  Rect(counter, "Front", {0, (floorY + counterTopY) / 2}, {2.0f, counterTopY - floorY}, kWood, 60);
  Rect(counter, "Panel", {0, (floorY + counterTopY) / 2 - 0.1f}, {1.5f, (counterTopY - floorY) - 0.9f}, kWoodLight, 61, "shape:roundrect");
  Rect(counter, "Top", {0, counterTopY}, {2.6f, 0.32f}, kWoodDark, 62, "shape:roundrect");
  // The kitchen's worktop under the lower row of stations, and the shelf above.
  GameObject* work = GameObject::Create("Worktop", root);
  Rect(work, "Cabinet", {3.2f, (floorY + counterTopY) / 2 + 0.6f}, {21.6f, counterTopY - floorY - 1.0f}, Rgb(190, 150, 105), -40);
  for (int i = 0; i < 9; ++i)
    Rect(work, "Drawer", {-6.0f + i * 2.4f, (floorY + counterTopY) / 2 + 0.7f}, {2.1f, 1.6f}, Rgb(165, 124, 82), -39, "shape:roundrect");
  Rect(work, "Top", {3.2f, counterTopY - 0.05f}, {21.8f, 0.3f}, Rgb(96, 96, 104), -38);
}

// The old look: plain tiles, a square window, a wall clock, a simple shelf.
void BuildOldLook(GameObject* set, float counterTopY, float shelfY) {
  for (int i = 0; i < 17; ++i)
    for (int j = 0; j < 4; ++j)
      Rect(set, "Tile", {-16 + i * 2.0f, counterTopY + 0.6f + j * 0.8f}, {1.9f, 0.72f}, (i + j) % 2 ? kTileA : kTileB, -99);
  Rect(set, "Window", {-8.2f, 3.6f}, {2.8f, 2.2f}, Rgb(90, 70, 50), -95);
  Rect(set, "Sky", {-8.2f, 3.6f}, {2.4f, 1.8f}, Rgb(150, 205, 240), -94);
  Rect(set, "Bar", {-8.2f, 3.6f}, {0.1f, 1.8f}, Rgb(90, 70, 50), -93);
  Spr(set, "Sun", "emoji:☀️", {-7.6f, 4.1f}, {0.6f, 0.6f}, -93);
  Rect(set, "Shelf", {3.2f, shelfY - 0.55f}, {21.6f, 0.22f}, kWood, -50);
  Spr(set, "Clock", "emoji:🕰️", {13.2f, 3.9f}, {1.1f, 1.1f}, -90);
  Spr(set, "Plant", "emoji:🪴", {14.0f, -2.3f}, {1.3f, 1.3f}, -30);
  Spr(set, "Calendar", "emoji:📅", {-2.6f, 3.3f}, {0.9f, 0.9f}, -90);
}

// A Persian arch (a pointed top over a panel), built from shapes.
void Arch(GameObject* parent, const std::string& name, Vec2 pos, float w, float h, Color frame, Color inside, int order) {
  GameObject* a = GameObject::Create(name, parent);
  a->transform.localPosition = pos;
  Rect(a, "Frame", {0, 0}, {w, h}, frame, order);
  Spr(a, "FrameTop", "shape:triangle", {0, h / 2 + w * 0.3f}, {w, w * 0.6f}, order, frame);
  Rect(a, "FrameRound", {0, h / 2}, {w, w * 0.5f}, frame, order, "shape:circle");
  Rect(a, "Inside", {0, -0.1f}, {w - 0.4f, h - 0.2f}, inside, order + 1);
  Spr(a, "InsideTop", "shape:triangle", {0, h / 2 + w * 0.22f}, {w - 0.4f, w * 0.5f}, order + 1, inside);
  Rect(a, "InsideRound", {0, h / 2 - 0.05f}, {w - 0.4f, (w - 0.4f) * 0.5f}, inside, order + 1, "shape:circle");
}

// The new look: turquoise tiles with a band of lapis diamonds, a Persian arch with a window,
// lanterns, a samovar and a carpet on the wall.
void BuildNewLook(GameObject* set, float counterTopY, float shelfY) {
  for (int i = 0; i < 23; ++i)
    for (int j = 0; j < 4; ++j)
      Rect(set, "Tile", {-16 + i * 1.5f, counterTopY + 0.6f + j * 0.75f}, {1.42f, 0.68f}, (i + j) % 2 ? kTurquoise : Rgb(58, 170, 186), -99);
  Rect(set, "Band", {0, counterTopY + 3.5f}, {34, 0.5f}, kLapis, -98);
  for (int i = 0; i < 46; ++i)
    Spr(set, "Diamond", "shape:triangle", {-16.5f + i * 0.75f, counterTopY + 3.5f}, {0.4f, 0.36f}, -97, kGold);
  Arch(set, "Arch", {-7.8f, 2.7f}, 2.4f, 1.9f, kLapis, Rgb(150, 205, 240), -95);
  Spr(set, "Moon", "emoji:🌙", {-7.4f, 3.2f}, {0.6f, 0.6f}, -92);
  Rect(set, "Shelf", {3.2f, shelfY - 0.55f}, {21.6f, 0.22f}, kWoodDark, -50);
  for (float x : {-3.0f, 2.0f, 7.0f, 12.0f}) {
    Rect(set, "Chain", {x, 4.3f}, {0.05f, 2.0f}, Rgb(80, 60, 40), -91);
    Spr(set, "Lantern", "emoji:🏮", {x, 3.1f}, {0.75f, 0.75f}, -90);
  }
  // Samovar on the far end, drawn from shapes, with a teapot on its crown.
  GameObject* sam = GameObject::Create("Samovar", set);
  sam->transform.localPosition = {13.6f, counterTopY + 1.25f};
  Rect(sam, "Base", {0, -0.85f}, {0.9f, 0.3f}, Rgb(184, 134, 40), -35, "shape:roundrect");
  Rect(sam, "Body", {0, 0}, {1.2f, 1.5f}, kGold, -35, "shape:roundrect");
  Rect(sam, "Band", {0, 0.1f}, {1.22f, 0.18f}, Rgb(170, 60, 40), -34);
  Rect(sam, "Tap", {-0.72f, -0.35f}, {0.35f, 0.12f}, Rgb(184, 134, 40), -34);
  Rect(sam, "Crown", {0, 0.85f}, {0.6f, 0.25f}, Rgb(184, 134, 40), -34, "shape:roundrect");
  Spr(sam, "Teapot", "emoji:🫖", {0, 1.3f}, {0.75f, 0.75f}, -33);
  // A carpet hung on the wall.
  GameObject* rug = GameObject::Create("Carpet", set);
  rug->transform.localPosition = {10.2f, 3.85f};
  Rect(rug, "Edge", {0, 0}, {2.6f, 1.5f}, Rgb(122, 24, 30), -92);
  Rect(rug, "Field", {0, 0}, {2.2f, 1.1f}, Rgb(176, 40, 44), -91);
  Spr(rug, "Medallion", "shape:triangle", {0, 0.15f}, {0.7f, 0.35f}, -90, kGold);
  Spr(rug, "Medallion2", "shape:triangle", {0, -0.15f}, {0.7f, -0.35f}, -90, kGold);
  Spr(set, "Plant", "emoji:🌿", {14.2f, -2.3f}, {1.2f, 1.2f}, -30);
}

// ---------------------------------------------------------------- stations

struct StationDef {
  std::string name;  // food Name, or "Plate"/"Bowl"
  int column;
  bool upper;
};

// The kitchen's plan: rice dishes and kebabs on the worktop (they go on the plate), stews,
// drinks and side dishes on the shelf; the starting foods nearest the counter.
const std::vector<StationDef> kStations = {
    {"Plate", 0, false},      {"Chelow", 1, false},       {"Joojeh", 2, false},
    {"Koobideh", 3, false},   {"ZereshkPolo", 4, false},  {"Barg", 5, false},
    {"SabziPolo", 6, false},  {"Shishlik", 7, false},     {"BaghaliPolo", 8, false},
    {"AlbalooPolo", 9, false}, {"Dampokhtak", 10, false},
    {"Bowl", 0, true},        {"GhormehSabzi", 1, true},  {"Doogh", 2, true},
    {"MastoKhiar", 3, true},  {"Gheymeh", 4, true},       {"Nooshabeh", 5, true},
    {"SaladShirazi", 6, true}, {"KhoreshBademjan", 7, true}, {"Chai", 8, true},
    {"Torshi", 9, true},      {"Fesenjan", 10, true},     {"Sekanjabin", 11, true},
    {"ZeytoonParvardeh", 12, true},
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
  Rect(g, "Glow", {0, 0}, {size * 1.25f, size * 1.25f}, Rgb(255, 226, 120, 0.8f), 1, "shape:circle")->SetActive(false);
  // A wooden board or a pot stand under the food.
  Rect(g, "Stand", {0, -size * 0.42f}, {size * 1.05f, size * 0.2f}, kWoodDark, 2, "shape:roundrect");
  auto* item = g->AddComponent<Item>();
  if (def.name == "Plate") {
    item->type = Type::Plate;
    item->plate = dd.plate();
    sprite = dd.plate() && !dd.plate()->sprite.empty() ? dd.plate()->sprite : "emoji:🍽️";
    item->srPlate = sprite;
    display = Fa("بشقاب");
    // A stack of plates.
    Rect(g, "Stack", {0, -size * 0.18f}, {size * 0.9f, size * 0.28f}, Rgb(245, 245, 245), 3, "shape:roundrect");
  } else if (def.name == "Bowl") {
    item->type = Type::Bowl;
    item->bowl = dd.bowl();
    sprite = dd.bowl() && !dd.bowl()->sprite.empty() ? dd.bowl()->sprite : "emoji:🥣";
    item->srBowl = sprite;
    display = Fa("کاسه");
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
    // Pots for rice and stews, a grill for kebabs.
    if (item->mainFood || item->stew)
      Rect(g, "Pot", {0, -size * 0.2f}, {size * 0.95f, size * 0.45f}, Rgb(150, 150, 160), 3, "shape:roundrect");
    if (item->kebab)
      for (int i = -2; i <= 2; ++i) Rect(g, "Coal", {i * size * 0.18f, -size * 0.3f}, {size * 0.14f, size * 0.14f}, Rgb(230, 90, 30), 3, "shape:circle");
  }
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

// ---------------------------------------------------------------- the scene

void BuildMarketScene(eng::Scene& scene, const MarketOptions& options) {
  const eng::Scene& s = scene;
  // Values with their sensible ranges; anything else placed in the world stays within +-100 units.
  const eng::SceneValues values(s);
  auto val = [&](const std::string& p, float d, float lo = -100, float hi = 100) { return values.Number(p, d, lo, hi); };
  DataFood& df = DataFood::Instance();
  DataVoices& voices = DataVoices::Instance();

  const float floorY = val("Kitchen/floorY", -5);
  const float counterTopY = val("Kitchen/counterTopY", -0.9f);
  const float counterX = val("Counter/x", -10.4f);

  // ---- Controller and scenery roots
  GameObject* root = GameObject::Create("Market");
  auto* market = root->AddComponent<Market>();
  market->GameTime = val("Market/GameTime", 120, 10, 3600);
  market->distanceOfDisk = val("Market/distanceOfDisk", 6, 0, 50);
  market->percentage = val("Market/percentage", 0.1f, 0, 1);
  market->bigSizeCamera = val("Market/bigSizeCamera", 5, 0.5f, 50);
  market->smallSizeCamera = val("Market/smallSizeCamera", 3.4f, 0.5f, 50);
  market->posYItemName = val("Market/posYItemName", 1.3f);
  market->colorAddItem = values.Colour("Market/colorAddItem", market->colorAddItem);
  for (auto& f : df.mainFoods) market->mainFoods.push_back(f.get());
  market->tutorial = nullptr;  // BuildTutorial below sets it

  GameObject* kitchen = GameObject::Create("Kitchen");
  kitchen->AddComponent<eng::StaticBatch>();  // the scenery, both looks: drawn from one cached picture
  auto* env = kitchen->AddComponent<Environment>();
  env->limitLeftCamera = val("Environment/limitLeftCamera", -14.5f);
  env->limitRightCamera = val("Environment/limitRightCamera", 14.5f);
  env->limitLeftPlayer = val("Environment/limitLeftPlayer", -9.2f);
  env->limitRightPlayer = val("Environment/limitRightPlayer", 13.4f);
  market->environment = env;

  const float shelfY = val("Kitchen/shelfRowY", 1.75f);
  BuildCommon(kitchen, floorY, counterTopY, counterX);
  GameObject* oldSet = GameObject::Create("OldLook", kitchen);
  BuildOldLook(oldSet, counterTopY, shelfY);
  GameObject* newSet = GameObject::Create("NewLook", kitchen);
  BuildNewLook(newSet, counterTopY, shelfY);
  market->oldMarket.push_back(oldSet);
  market->NewMarket.push_back(newSet);

  // ---- Camera (its per-frame step is also the shift's touch dispatch)
  GameObject* camObj = GameObject::Create("MainCamera");
  auto* cam = camObj->AddComponent<eng::Camera>();
  cam->orthographicSize = val("Camera/orthographicSize", 5, 0.5f, 50);
  // The plaster of the wall is the camera's clear colour: one full-screen fill less every frame.
  cam->backgroundColor = kPlaster;
  auto* camera = camObj->AddComponent<CameraController>();
  camera->MyCamera = cam;
  camera->offset = {val("Camera/offsetX", 0), val("Camera/offsetY", 2.2f)};
  camera->MoveSpeed = val("Camera/MoveSpeed", 4, 0, 100);
  camera->deadZone = val("Camera/deadZone", 0, 0, 100);
  camera->timeAutoMove = val("Camera/timeAutoMove", 0.8f, 0, 10);
  camera->timeSizeCamera = val("Camera/timeSizeCamera", 0.8f, 0, 10);
  camera->SetAreaCamera();
  market->camera = camera;

  // ---- Sounds shared by the scene
  eng::AudioClip* clipPick = eng::AudioClip::Load("Sounds/Sfx/Pick");
  eng::AudioClip* clipBuy = eng::AudioClip::Load("Sounds/Sfx/Purchase");

  // ---- Voice channel and order reader
  GameObject* audioRoot = GameObject::Create("Audio");
  auto* voicePlayer = audioRoot->AddComponent<VoicePlayer>();
  voicePlayer->mainAudio = Source(audioRoot, "", "Dialogue");
  market->voicePlayer = voicePlayer;
  GameObject* clockSfx = GameObject::Create("Clock", audioRoot);
  market->marketSfx = Source(clockSfx, "Sounds/Sfx/Clock");
  market->bellClip = eng::AudioClip::Load("Sounds/Sfx/Bell");
  GameObject* readerObj = GameObject::Create("OrderReader", audioRoot);
  auto* describer = readerObj->AddComponent<OrderDescriber>();
  describer->_source = Source(readerObj, "", "Dialogue");

  // ---- Stations
  GameObject* stations = GameObject::Create("Stations", kitchen);
  auto* itemManager = stations->AddComponent<ItemManager>();
  itemManager->timeClick = val("ItemManager/timeClick", 0.4f, 0.05f, 5);
  itemManager->clipBuyingItem = clipBuy;
  market->itemManager = itemManager;
  const float x0 = val("Kitchen/firstColumnX", -6.8f), dx = val("Kitchen/columnSpacing", 1.6f, 0.1f, 20);
  const float stationSize = val("Kitchen/stationSize", 1.25f, 0.1f, 20);
  const float lowY = val("Kitchen/counterRowY", -0.35f);
  // One source for every station's sounds: a station hidden again when the shop closes still
  // plays its closing sound.
  eng::AudioSource* stationAudio = Source(GameObject::Create("StationAudio", kitchen), "");
  std::map<std::string, Item*> byName;
  int maxColumn = 0;
  for (auto& def : kStations) {
    Vec2 pos{x0 + def.column * dx, def.upper ? shelfY : lowY};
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

  // ---- The cook
  Vec2 start = values.Vector("Player/pointStart", {-4.4f, -2.2f}, -100, 100);
  const float cookSize = val("Player/size", 2.2f, 0.1f, 20);
  GameObject* cook = GameObject::Create("Player");
  cook->transform.localPosition = start;
  Spr(cook, "Shadow", "shape:circle", {0, -cookSize * 0.47f}, {cookSize * 0.7f, 0.25f}, 9, Rgb(0, 0, 0, 0.25f));
  Spr(cook, "Body", voices.Find(voices.cook) ? voices.Find(voices.cook)->face : "emoji:🧑‍🍳", {0, 0},
      {cookSize, cookSize}, 10);
  auto* player = cook->AddComponent<Player>();
  player->an = cook->AddComponent<eng::Animator>("Animations/Cook");
  player->sfx = Source(cook, "Sounds/Sfx/Deliver");
  auto* playerVoice = cook->AddComponent<PlayerVoice>();
  playerVoice->voicePlayer = voicePlayer;
  LoadVoices(playerVoice, voices.Find(voices.cook), {"AngryCustomer", "AngryCustomerLeave", "RecycleBin", "Give", "ArriveCustomer"});
  player->playerVoice = playerVoice;
  player->pointStart = start;
  player->pointOfDelivery = val("Player/pointOfDelivery", -8.8f);
  const float spot = val("Kitchen/standingSpotOffset", 0.8f);
  for (int c = 0; c <= maxColumn + 1; ++c) {
    float x = x0 + c * dx - spot;
    player->targetPoints.push_back({std::min(x, env->limitRightPlayer), start.y});
  }
  market->player = player;
  cook->SetActive(false);  // the scene start shows the cook
  GameObject* arrow = GameObject::Create("MoveArrow");
  arrow->AddComponent<PlayerMoveArrow>()->trPlayer = cook;

  // ---- The tray in front of the cook, and the smoke that clears it
  GameObject* trayObj = GameObject::Create("Tray");
  auto* follow = trayObj->AddComponent<FollowObject>();
  follow->target = cook;
  follow->offset = values.Vector("Tray/offset", {0, -0.95f}, -100, 100);
  trayObj->transform.localPosition = start + follow->offset;
  Rect(trayObj, "Board", {0, -0.05f}, {3.5f, 0.3f}, Rgb(120, 74, 38), 20, "shape:roundrect");
  Rect(trayObj, "Rim", {0, -0.2f}, {3.7f, 0.12f}, Rgb(90, 54, 26), 21, "shape:roundrect");
  auto* tray = trayObj->AddComponent<Tray>();
  auto slot = [&](const std::string& n, Vec2 p, float sz, int order) {
    GameObject* g = Spr(trayObj, n, "", p, {sz, sz}, order);
    return g;
  };
  GameObject* plateObj = slot("Plate", {-0.95f, 0.25f}, 1.2f, 22);
  plateObj->GetComponent<eng::SpriteRenderer>()->sprite = eng::Sprite("emoji:🍽️");
  GameObject* bowlObj = slot("Bowl", {0.35f, 0.3f}, 0.95f, 22);
  bowlObj->GetComponent<eng::SpriteRenderer>()->sprite = eng::Sprite("emoji:🥣");
  tray->plate = plateObj;
  tray->bowl = bowlObj;
  GameObject* riceSlot = slot("MainFood", {-1.15f, 0.42f}, 0.8f, 23);
  GameObject* kebabSlot = slot("Kebab", {-0.65f, 0.45f}, 0.7f, 24);
  GameObject* stewSlot = slot("Stew", {0.35f, 0.55f}, 0.75f, 23);
  GameObject* drinkSlot = slot("Drink", {1.05f, 0.5f}, 0.8f, 23);
  GameObject* sideSlot = slot("WithFood", {1.6f, 0.4f}, 0.65f, 23);
  tray->srMainFood = riceSlot->GetComponent<eng::SpriteRenderer>();
  tray->srKebab = kebabSlot->GetComponent<eng::SpriteRenderer>();
  tray->srStew = stewSlot->GetComponent<eng::SpriteRenderer>();
  tray->srDrink = drinkSlot->GetComponent<eng::SpriteRenderer>();
  tray->srWithFood = sideSlot->GetComponent<eng::SpriteRenderer>();
  tray->trayItem_mainFood = riceSlot->AddComponent<TrayItem>();
  tray->trayItem_kebab = kebabSlot->AddComponent<TrayItem>();
  tray->trayItem_stew = stewSlot->AddComponent<TrayItem>();
  tray->trayItem_drink = drinkSlot->AddComponent<TrayItem>();
  tray->trayItem_WithFood = sideSlot->AddComponent<TrayItem>();
  tray->trayItem_Plate = plateObj->AddComponent<TrayItem>();
  tray->trayItem_bowl = bowlObj->AddComponent<TrayItem>();
  // Hints of a missing dish: a faint red plate or bowl.
  GameObject* ghostPlate = Spr(trayObj, "GhostPlate", "emoji:🍽️", {-0.95f, 0.25f}, {1.2f, 1.2f}, 25, Rgb(255, 80, 80, 0.8f));
  GameObject* ghostBowl = Spr(trayObj, "GhostBowl", "emoji:🥣", {0.35f, 0.3f}, {0.95f, 0.95f}, 25, Rgb(255, 80, 80, 0.8f));
  tray->ghostPlate = ghostPlate->AddComponent<Ghost>();
  tray->ghostBowl = ghostBowl->AddComponent<Ghost>();
  market->tray = tray;

  GameObject* smoke = GameObject::Create("Smoke", trayObj);
  smoke->transform.localPosition = {0, 0.6f};
  Spr(smoke, "Cloud", "emoji:💨", {0, 0}, {2.2f, 1.6f}, 30);
  smoke->AddComponent<eng::Animator>("Animations/Smoke");
  smoke->AddComponent<SmokeController>()->smoke = smoke;
  smoke->SetActive(false);
  market->smoke = smoke;

  // ---- The recycle bin beside the counter (an old and a new bin)
  GameObject* binObj = GameObject::Create("RecycleBin");
  binObj->transform.localPosition = {-7.9f, floorY + 1.2f};
  auto* bin = binObj->AddComponent<RecycleBin>();
  auto* binBox = binObj->AddComponent<eng::BoxCollider2D>();
  binBox->size = {1.3f, 1.5f};
  GameObject* oldBin = Spr(binObj, "OldBin", "emoji:🗑️", {0, 0}, {1.3f, 1.3f}, 8);
  GameObject* newBin = GameObject::Create("NewBin", binObj);
  Rect(newBin, "Can", {0, -0.1f}, {0.95f, 1.15f}, kTurquoise, 8, "shape:roundrect");
  Rect(newBin, "Lid", {0, 0.55f}, {1.15f, 0.22f}, kLapis, 8, "shape:roundrect");
  Spr(newBin, "Sign", "emoji:♻️", {0, -0.1f}, {0.6f, 0.6f}, 9);
  bin->oldRecycleBin = oldBin;
  bin->newRecycleBin = newBin;
  bin->oldAn = oldBin->AddComponent<eng::Animator>("Animations/RecycleBin");
  bin->newAn = newBin->AddComponent<eng::Animator>("Animations/RecycleBin");
  bin->audioSource = Source(binObj, "Sounds/Sfx/RecycleBin");
  market->recycleBin = bin;
  market->oldMarket.push_back(oldBin);
  market->NewMarket.push_back(newBin);

  // ---- The counter coin
  GameObject* coinObj = GameObject::Create("CounterCoin");
  coinObj->transform.localPosition = values.Vector("Counter/coin", {counterX, -0.55f}, -100, 100);
  Spr(coinObj, "Picture", "emoji:🪙", {0, 0}, {0.85f, 0.85f}, 70);
  auto* coin = coinObj->AddComponent<Coin>();
  coin->an = coinObj->AddComponent<eng::Animator>("Animations/Coin");
  coin->sr = coinObj->Find("Picture", true)->GetComponent<eng::SpriteRenderer>();
  coinObj->AddComponent<eng::BoxCollider2D>()->size = {1.1f, 1.1f};
  market->coin = coin;
  market->trDesk = GameObject::Create("Desk");
  market->trDesk->transform.localPosition = {counterX, counterTopY};

  // ---- The order list above the counter: four lines, four ticks, and the reader's button
  Vec2 listPos = values.Vector("OrderList/position", {-11.2f, 2.6f}, -100, 100);
  GameObject* listObj = GameObject::Create("OrderList");
  listObj->transform.localPosition = listPos;
  Rect(listObj, "Edge", {0, 0}, {3.3f, 3.9f}, Rgb(176, 120, 40), 40, "shape:roundrect");
  Rect(listObj, "Paper", {0, 0}, {3.05f, 3.65f}, Rgb(253, 246, 227), 41, "shape:roundrect");
  Spr(listObj, "Pin", "shape:circle", {0, 1.75f}, {0.25f, 0.25f}, 42, Rgb(200, 40, 40));
  auto* finalOrders = listObj->AddComponent<FinalOrders>();
  finalOrders->an = listObj->AddComponent<eng::Animator>("Animations/OrderList");
  auto line = [&](const std::string& n, int row) {
    GameObject* g = GameObject::Create(n, listObj);
    g->transform.localPosition = {-0.15f, 1.2f - row * 0.82f};
    Rect(g, "Rule", {0.1f, -0.38f}, {2.5f, 0.03f}, Rgb(200, 180, 150), 42);
    GameObject* pic = Spr(g, "Picture", "", {0, 0}, {0.7f, 0.7f}, 43);
    g->AddComponent<eng::BoxCollider2D>()->size = {2.6f, 0.78f};
    auto* ifo = g->AddComponent<ItemFinalOrder>();
    g->SetActive(false);
    return std::pair{g, std::pair{pic->GetComponent<eng::SpriteRenderer>(), ifo}};
  };
  auto [mainLine, mainParts] = line("MainFood", 0);
  auto [stewLine, stewParts] = line("Stew", 1);
  auto [drinkLine, drinkParts] = line("Drink", 2);
  auto [sideLine, sideParts] = line("WithFood", 3);
  // The kebab's picture sits beside the rice on the first line.
  mainLine->Find("Picture", true)->transform.localPosition = {-0.4f, 0};
  GameObject* kebabPic = Spr(mainLine, "Kebab", "", {0.35f, 0}, {0.65f, 0.65f}, 44);
  finalOrders->objectMainFood = mainLine;
  finalOrders->objectStew = stewLine;
  finalOrders->objectDrink = drinkLine;
  finalOrders->objectWithFood = sideLine;
  finalOrders->srMainFood = mainParts.first;
  finalOrders->srStew = stewParts.first;
  finalOrders->srDrink = drinkParts.first;
  finalOrders->srWithFood = sideParts.first;
  finalOrders->srKebab = kebabPic->GetComponent<eng::SpriteRenderer>();
  finalOrders->itemMainFood = mainParts.second;
  finalOrders->itemStew = stewParts.second;
  finalOrders->itemDrink = drinkParts.second;
  finalOrders->itemWithFood = sideParts.second;
  for (int i = 0; i < 4; ++i) {
    GameObject* t = Spr(listObj, "Tick" + std::to_string(i), "emoji:✅", {1.15f, 1.2f - i * 0.82f}, {0.5f, 0.5f}, 45);
    t->SetActive(false);
    market->ticks.push_back(t);
  }
  GameObject* reader = Spr(listObj, "Reader", "emoji:🔊", {1.2f, -1.9f}, {0.6f, 0.6f}, 46);
  Rect(reader, "Back", {0, 0}, {0.75f, 0.75f}, Rgb(255, 255, 255), 45, "shape:circle");
  reader->AddComponent<eng::BoxCollider2D>()->size = {0.8f, 0.8f};
  reader->AddComponent<OrderReaderButton>();
  auto* orderReport = listObj->AddComponent<OrderReport>();
  describer->_report = orderReport;
  market->finalOrders = finalOrders;
  market->orderReport = orderReport;
  listObj->SetActive(false);

  // ---- Customers and their orders
  GameObject* people = GameObject::Create("Customers");
  auto* customerManager = people->AddComponent<CustomerManager>();
  customerManager->addTimePatience = val("Customers/addTimePatience", 6, 0, 120);
  customerManager->AmountLowPatience = val("Customers/AmountLowPatience", 5, 0, 100);
  customerManager->TimeAngry = val("Customers/TimeAngry", 0.5f, 0, 10);
  customerManager->startPointCustomer = values.Vector("Customers/door", {-13.6f, -1.45f}, -100, 100);
  customerManager->endPointCustomer = values.Vector("Customers/counter", {-11.7f, -1.45f}, -100, 100);
  if (const auto* sp = eng::SceneValueNode(s, "Customers/speedAnHeadCustomer"); sp && sp->is_array() && sp->size() >= 3) {
    customerManager->speedAnHeadCustomer.clear();
    for (auto& v : *sp) customerManager->speedAnHeadCustomer.push_back(v.get<float>());
  }
  const float personSize = val("Customers/size", 2.6f, 0.1f, 20);
  const float timeArrive = val("Customers/timeArrive", 2.2f, 0, 60);
  for (auto& id : voices.customers) {
    const DataVoices::Character* who = voices.Find(id);
    if (!who) continue;
    GameObject* g = GameObject::Create(id, people);
    g->transform.localPosition = customerManager->startPointCustomer;
    Spr(g, "Body", who->face, {0, 0}, {personSize, personSize}, 25);
    Spr(g, "Anger", "emoji:💢", {personSize * 0.35f, personSize * 0.45f}, {0.7f, 0.7f}, 26)->SetActive(false);
    auto* c = g->AddComponent<Customer>();
    c->customerManager = customerManager;
    c->imageHead = who->face;
    c->timeArrive = timeArrive;
    c->an = g->AddComponent<eng::Animator>("Animations/Customer");
    auto* npc = g->AddComponent<NpcVoice>();
    npc->voicePlayer = voicePlayer;
    LoadVoices(npc, who, {"AngryLeave", "Angry", "Leave", "WrongItem", "arrive"});
    c->npcVoice = npc;
    customerManager->customers.push_back(c);
    g->SetActive(false);
  }
  if (customerManager->customers.empty()) eng::Log::Error("Market: no customer figures in the voice map");
  market->customerManager = customerManager;

  // Order templates. Every randomised slot starts on a food open from the start, so the list of
  // servable orders is never empty and a random draw always has a candidate.
  GameObject* orders = GameObject::Create("Orders");
  MainFood* chelow = df.FindMainFood("Chelow");
  Stew* ghormeh = df.FindStew("GhormehSabzi");
  Kebab* joojeh = df.FindKebab("Joojeh");
  Drinks* doogh = df.FindDrinks("Doogh");
  WithFood* mast = df.FindWithFood("MastoKhiar");
  struct Tpl {
    const char* name;
    bool rice, kebab, stew, drink, side;  // which slots are ordered
    bool random;                          // randomised slots, or the starting foods as they are
  };
  auto makeOrder = [&](GameObject* parent, const Tpl& t) {
    GameObject* g = GameObject::Create(t.name, parent);
    auto* o = g->AddComponent<Order>();
    if (t.rice) o->mainFood = chelow, o->mainFoodRandomize = t.random;
    if (t.kebab) o->kebab = joojeh, o->kebabRandomize = t.random;
    if (t.stew) o->stew = ghormeh, o->stewRandomize = t.random;
    if (t.drink) o->drinks = doogh, o->drinkRandomize = t.random;
    if (t.side) o->withFood = mast, o->withFoodRandomize = t.random;
    return o;
  };
  const Tpl templates[] = {
      {"Kebab", true, true, false, false, false, true},
      {"Khoresh", true, false, true, false, false, true},
      {"KebabDrink", true, true, false, true, false, true},
      {"KhoreshSide", true, false, true, false, true, true},
      {"Snack", false, false, false, true, true, true},
      {"KebabFeast", true, true, false, true, true, true},
      {"KhoreshFeast", true, false, true, true, false, true},
      {"House", true, true, false, true, false, false},
  };
  for (auto& t : templates) customerManager->orders.push_back(makeOrder(orders, t));
  // A new player's first customers: small orders first, growing to a full tray.
  GameObject* first = GameObject::Create("FirstOrders", orders);
  const Tpl firsts[] = {
      {"First1", true, true, false, false, false, false},
      {"First2", true, false, true, false, false, false},
      {"First3", true, true, false, true, false, false},
      {"First4", true, false, true, true, true, false},
  };
  for (auto& t : firsts) customerManager->FirstOrders.push_back(makeOrder(first, t));

  // ---- The screen
  GameObject* canvasObj = GameObject::Create("Canvas");
  canvasObj->AddComponent<eng::Canvas>()->sortOrder = 10;
  canvasObj->AddComponent<eng::RectTransform>()->Stretch();
  auto* ui = canvasObj->AddComponent<Ui>();
  market->ui = ui;

  // Shift display: clock, tally, patience, walk buttons, deliver and recycle.
  GameObject* hud = UiObj(canvasObj, "Hud", {0.5f, 0.5f}, {0, 0}, {1280, 720});
  hud->GetComponent<eng::RectTransform>()->Stretch();
  ui->panelHud = hud;
  GameObject* clockBox = UiObj(hud, "ClockBox", {0.5f, 0}, {0, 44}, {230, 70});
  Img(clockBox, "shape:roundrect", Rgb(40, 30, 24, 0.8f), false);
  GameObject* clockIcon = UiObj(clockBox, "ClockIcon", {0, 0.5f}, {42, 0}, {56, 56});
  Img(clockIcon, "emoji:⏰", Color::White(), false);
  market->anClock = clockIcon->AddComponent<eng::Animator>("Animations/Clock");
  ui->txtTime = Label(clockBox, "Time", Ui::FormatClock(market->GameTime), 40, {0.5f, 0.5f}, {30, 0}, {140, 60}, Color::White(), true);

  GameObject* tallyBox = UiObj(hud, "TallyBox", {1, 0}, {-130, 44}, {230, 70});
  Img(tallyBox, "shape:roundrect", Rgb(40, 30, 24, 0.8f), false);
  Img(UiObj(tallyBox, "CoinIcon", {0, 0.5f}, {42, 0}, {54, 54}), "emoji:🪙", Color::White(), false);
  auto* coinManager = tallyBox->AddComponent<CoinManager>();
  auto* coinMarket = tallyBox->AddComponent<CoinMarket>();
  coinMarket->txtCoinMarket = Label(tallyBox, "Tally", "0", 40, {0.5f, 0.5f}, {30, 0}, {140, 60}, Rgb(255, 220, 110), true);
  coinManager->coinMarket = coinMarket;
  market->coinManager = coinManager;
  // "+N" pop-up under the tally.
  // Below the tally box and rising only to its edge: the box never covers the "+N".
  GameObject* addCoin = UiObj(hud, "ShowAddCoin", {1, 0}, {-130, 150}, {200, 60});
  Label(addCoin, "Label", "", 40, {0.5f, 0.5f}, {0, 0}, {200, 60}, Rgb(120, 240, 120), true);
  ui->txtShowAddCoin = addCoin->Find("Label", true)->GetComponent<eng::Text>();
  ui->anButyCoins = addCoin->AddComponent<eng::Animator>("Animations/AddCoin");
  ui->showAddCoin = addCoin;
  ui->AudioCoin = Source(canvasObj, "Sounds/Sfx/Coin");  // still heard when the display hides at the bell

  // Patience: the customer's face beside a bar.
  GameObject* patience = UiObj(hud, "Patience", {0.5f, 0}, {0, 122}, {380, 90});
  customerManager->objPatience = patience;
  customerManager->AnObjPatience = patience->AddComponent<eng::Animator>("Animations/Patience");
  GameObject* barBack = UiObj(patience, "BarBack", {1, 0.5f}, {0, 0}, {284, 36});
  Img(barBack, "shape:roundrect", Rgb(40, 30, 24, 0.85f), false);
  GameObject* bar = UiObj(barBack, "Bar", {0.5f, 0.5f}, {0, 0}, {270, 24});
  auto* barImg = Img(bar, "shape:rect", Rgb(90, 200, 80), false);
  barImg->type = eng::Image::Type::Filled;
  barImg->fillMethod = eng::Image::FillMethod::Horizontal;
  customerManager->imagePatience = barImg;
  GameObject* headFrame = UiObj(patience, "HeadFrame", {0, 0.5f}, {0, 0}, {88, 88});
  customerManager->imagePatienceHead = Img(headFrame, "shape:circle", Color::White(), false);
  GameObject* head = UiObj(headFrame, "Head", {0.5f, 0.5f}, {0, 0}, {68, 68});
  customerManager->imageHeadCustomer = Img(head, "", Color::White(), false);
  customerManager->headCustomer = head;
  customerManager->anHeadCustomer = head->AddComponent<eng::Animator>("Animations/HeadCustomer");
  patience->SetActive(false);

  // Pause.
  Btn(hud, "Pause", {0, 0}, {16, 44}, {70, 70}, Rgb(40, 30, 24, 0.8f), "II", 34, [ui] { ui->DoPauseGame(); });
  // Walk buttons, held.
  auto hold = [&](const std::string& n, Vec2 pos, const std::string& glyph, std::function<void()> press,
                  std::function<void()> release) {
    eng::Button* b = Btn(hud, n, {0, 1}, pos, {130, 130}, Rgb(40, 30, 24, 0.7f), "", 0, nullptr);
    Img(UiObj(b->gameObject(), "Arrow", {0.5f, 0.5f}, {0, 0}, {84, 84}), glyph, Color::White(), false);
    b->onPressed.AddListener(std::move(press));
    b->onReleased.AddListener(std::move(release));
  };
  hold("WalkLeft", {20, -20}, "emoji:⬅️", [player] { player->GotoLeft(); }, [player] { player->DonotMoveLeft(); });
  hold("WalkRight", {170, -20}, "emoji:➡️", [player] { player->GoToRight(); }, [player] { player->DonotMoveRight(); });
  eng::Button* deliver = Btn(hud, "Deliver", {1, 1}, {-20, -20}, {170, 130}, Rgb(46, 150, 70), "", 0, [ui] { ui->OrderDelivery(); });
  Img(UiObj(deliver->gameObject(), "Icon", {0.5f, 0.5f}, {0, -14}, {64, 64}), "emoji:🛎️", Color::White(), false);
  Label(deliver->gameObject(), "Caption", Fa("تحویل"), 26, {0.5f, 1}, {0, -22}, {160, 36}, Color::White(), true);
  ui->buttonOrderDelivery = deliver->gameObject();
  deliver->gameObject()->SetActive(false);
  eng::Button* recycle = Btn(hud, "Recycle", {1, 1}, {-210, -20}, {130, 130}, Rgb(150, 70, 50), "", 0, [ui] { ui->RecycleBin(); });
  Img(UiObj(recycle->gameObject(), "Icon", {0.5f, 0.5f}, {0, -12}, {60, 60}), "emoji:🗑️", Color::White(), false);
  Label(recycle->gameObject(), "Caption", Fa("دور بریز"), 22, {0.5f, 1}, {0, -20}, {130, 32}, Color::White(), true);
  ui->buttonRecycleBin = recycle->gameObject();
  recycle->gameObject()->SetActive(false);

  // Food-name pop-up (placed over the pressed point).
  GameObject* namePop = UiObj(canvasObj, "NameItem", {0, 0}, {0, 0}, {300, 64});
  Img(namePop, "shape:roundrect", Rgb(40, 30, 24, 0.9f), false);
  ui->itemName = Label(namePop, "Text", "", 30, {0.5f, 0.5f}, {0, 0}, {290, 60}, Color::White(), true);
  ui->objNameItem = namePop;
  ui->trNameItem = namePop;

  // Start panel: the main view, the shop's offer and its "nothing left" view.
  GameObject* startPanel = Fill(canvasObj, "PanelStart", Rgb(0, 0, 0, 0.45f));
  ui->panelStart = startPanel;
  GameObject* mainStart = Card(startPanel, "MainStart", {560, 400});
  ui->mainStart = mainStart->parent();  // the whole card, border included
  ui->anUiMenuStart = mainStart->parent()->AddComponent<eng::Animator>("Animations/UiMenuStart");
  Img(UiObj(mainStart, "Icon", {0.5f, 0}, {0, 70}, {90, 90}), "emoji:🍲", Color::White(), false);
  Label(mainStart, "Title", Fa("رستوران زعفران"), 44, {0.5f, 0}, {0, 150}, {520, 60}, Rgb(110, 60, 20), true);
  Label(mainStart, "Hint", Fa("سفارش مشتری‌ها را آماده کن و سکه جمع کن"), 24, {0.5f, 0}, {0, 200}, {520, 40}, Rgb(110, 80, 50));
  Btn(mainStart, "StartButton", {0.5f, 1}, {-130, -70}, {220, 80}, Rgb(46, 150, 70), Fa("شروع"), 36, [ui] { ui->StartGame(); });
  Btn(mainStart, "ShopButton", {0.5f, 1}, {130, -70}, {220, 80}, Rgb(220, 140, 30), Fa("خرید ایستگاه"), 30, [ui] { ui->IsBuyingItem(); });
  Btn(mainStart, "DesignButton", {1, 0}, {-50, 45}, {70, 60}, Rgb(32, 142, 160), "", 0, [ui] { ui->ChangeDesign(); });
  Img(UiObj(mainStart->Find("DesignButton", true), "Icon", {0.5f, 0.5f}, {0, 0}, {44, 44}), "emoji:🎨", Color::White(), false);
  Btn(mainStart, "Back", {0, 0}, {75, 45}, {130, 60}, Rgb(150, 110, 80), Fa("بازگشت"), 26, [ui] { ui->BackFromStart(); });

  // The offer sits low on the screen: the camera glides to the station, which shows above it.
  GameObject* offer = UiObj(startPanel, "BuyingItem", {0.5f, 1}, {0, -16}, {760, 240});
  Img(offer, "shape:roundrect", Rgb(253, 246, 227));
  ui->imageBuyingItem = offer;
  GameObject* offerPic = UiObj(offer, "Picture", {0, 0.5f}, {100, 0}, {130, 130});
  Img(offerPic, "", Color::White(), false);
  ui->mainImageBuyingItem = offerPic;
  ui->nameItem = Label(offer, "Name", "", 40, {0.5f, 0}, {40, 24}, {420, 56}, Rgb(110, 60, 20), true);
  ui->PriceItem = Label(offer, "Price", "", 30, {0.5f, 0}, {40, 84}, {420, 44}, Rgb(150, 90, 20));
  ui->buyButton = Btn(offer, "BuyButton", {0.5f, 1}, {40, -18}, {220, 70}, Rgb(46, 150, 70), Fa("بخر"), 34, [ui] { ui->DoBuyingItem(); });
  Btn(offer, "Close", {1, 0}, {-62, 40}, {104, 56}, Rgb(180, 60, 50), Fa("بستن"), 26, [ui] { ui->DoNotBuyingItem(); });
  offer->SetActive(false);

  GameObject* nothing = Card(startPanel, "NotAvailable", {520, 260});
  Label(nothing, "Text", Fa("همهٔ ایستگاه‌ها را خریده‌ای!"), 34, {0.5f, 0}, {0, 90}, {500, 60}, Rgb(110, 60, 20), true);
  Btn(nothing, "Back", {0.5f, 1}, {0, -60}, {200, 70}, Rgb(220, 140, 30), Fa("باشه"), 32, [ui] { ui->DeActiveNotAvalableItem(); });
  ui->notAvalableItem = nothing->parent();
  nothing->parent()->SetActive(false);
  startPanel->SetActive(false);

  // Announcement of the rice dish the story opens.
  GameObject* dampPanel = Fill(canvasObj, "PanelDampokhtak", Rgb(0, 0, 0, 0.5f));
  GameObject* dampCard = Card(dampPanel, "Card", {600, 380});
  MainFood* damp = df.FindMainFood("Dampokhtak");
  Img(UiObj(dampCard, "Icon", {0.5f, 0}, {0, 90}, {130, 130}), damp ? damp->sprite : "emoji:🍛", damp ? damp->TintColor() : Color::White(), false);
  Label(dampCard, "Title", Fa("غذای تازه: دمپختک!"), 40, {0.5f, 0}, {0, 190}, {560, 56}, Rgb(110, 60, 20), true);
  Label(dampCard, "Text", Fa("از امروز مشتری‌ها دمپختک هم سفارش می‌دهند"), 26, {0.5f, 0}, {0, 240}, {560, 40}, Rgb(110, 80, 50));
  Btn(dampCard, "Ok", {0.5f, 1}, {0, -50}, {220, 70}, Rgb(46, 150, 70), Fa("عالی"), 32, [ui] { ui->ActivePanelStart(); });
  ui->panelDampokhtak = dampPanel;

  // Pause panel with its end confirmation.
  GameObject* pausePanel = Fill(canvasObj, "PanelPause", Rgb(0, 0, 0, 0.55f));
  GameObject* pauseCard = Card(pausePanel, "Card", {520, 340});
  Label(pauseCard, "Title", Fa("بازی متوقف شد"), 42, {0.5f, 0}, {0, 70}, {500, 60}, Rgb(110, 60, 20), true);
  Btn(pauseCard, "Resume", {0.5f, 0}, {0, 160}, {300, 76}, Rgb(46, 150, 70), Fa("ادامه"), 34, [ui] { ui->DoNotPauseGame(); });
  Btn(pauseCard, "End", {0.5f, 0}, {0, 255}, {300, 70}, Rgb(180, 60, 50), Fa("پایان شیفت"), 30, [ui] { ui->ConfirmationEndGame(); });
  ui->panelPause = pausePanel;
  GameObject* confirm = Fill(canvasObj, "ConfirmationEndGame", Rgb(0, 0, 0, 0.4f));
  // Larger than the pause card under it, so none of the pause buttons peeks out.
  GameObject* confirmCard = Card(confirm, "Card", {560, 380});
  Label(confirmCard, "Text", Fa("شیفت امروز تمام شود؟"), 36, {0.5f, 0}, {0, 120}, {520, 60}, Rgb(110, 60, 20), true);
  Btn(confirmCard, "Yes", {0.5f, 1}, {-115, -75}, {190, 76}, Rgb(180, 60, 50), Fa("بله"), 32, [ui] { ui->RestartByPause(); });
  Btn(confirmCard, "No", {0.5f, 1}, {115, -75}, {190, 76}, Rgb(46, 150, 70), Fa("نه"), 32,
      [confirm] { confirm->SetActive(false); });
  ui->confirmationEndGame = confirm;

  // Game-over panel with the tally and the coins that fly to the wallet.
  GameObject* overPanel = Fill(canvasObj, "PanelGameOver", Rgb(0, 0, 0, 0.55f));
  GameObject* overCard = Card(overPanel, "Card", {600, 420});
  Label(overCard, "Title", Fa("شیفت تمام شد"), 44, {0.5f, 0}, {0, 65}, {560, 60}, Rgb(110, 60, 20), true);
  Img(UiObj(overCard, "Bell", {0.5f, 0}, {0, 140}, {80, 80}), "emoji:🛎️", Color::White(), false);
  GameObject* salary = UiObj(overCard, "Salary", {0.5f, 0}, {0, 225}, {400, 70});
  Img(salary, "shape:roundrect", Rgb(255, 236, 170), false);
  ui->txtSalary = Label(salary, "Text", "", 44, {0.5f, 0.5f}, {0, 0}, {380, 64}, Rgb(150, 90, 20), true);
  Btn(overPanel, "Restart", {0.5f, 0.5f}, {-130, 165}, {230, 80}, Rgb(46, 150, 70), Fa("شیفت بعدی"), 32, [ui] { ui->ReStart(); });
  Btn(overPanel, "Story", {0.5f, 0.5f}, {130, 165}, {230, 80}, Rgb(220, 140, 30), Fa("بازگشت"), 32, [ui] { ui->GoToStory(); });
  auto* endPanel = overPanel->AddComponent<EndGamePanel>();
  endPanel->_coinRect = salary;
  for (int i = 0; i < 5; ++i) {
    GameObject* c = UiObj(canvasObj, "FlyingCoin", {0, 0}, {0, 0}, {56, 56});
    Img(c, "emoji:🪙", Color::White(), false);
    c->SetActive(false);
    endPanel->flightCoins.push_back(c);
  }
  ui->endGamePanel = endPanel;
  market->endGamePanel = endPanel;

  // The fade overlay of the screen.
  GameObject* black = Fill(canvasObj, "PanelBlack", Rgb(0, 0, 0, 1));
  black->GetComponent<eng::Image>()->raycastTarget = false;
  auto* blackPanel = black->AddComponent<BlackPanel>();
  blackPanel->an = black->AddComponent<eng::Animator>("Animations/BlackPanel");
  ui->blackPanel = blackPanel;
  ui->panelBlack = black;

  // Purchase sparkle at a bought station (the shift destroys it after 2 seconds).
  market->ParticlePrefab = [](Vec2 at) {
    GameObject* g = GameObject::Create("PurchaseSparkle");
    g->transform.localPosition = at;
    for (int i = 0; i < 5; ++i) {
      GameObject* p = Spr(g, "Spark", "emoji:✨", {0, 0}, {0.7f, 0.7f}, 50);
      float ang = i * 1.2566f;
      eng::Tween::MoveLocal(p, {std::cos(ang) * 1.3f, std::sin(ang) * 1.3f}, 0.6f);
      eng::Tween::Scale(p, {0.2f, 0.2f}, 1.2f).SetDelay(0.4f);
    }
    return g;
  };

  // The guided first shift of a new player.
  if (options.buildTutorial) options.buildTutorial(scene, market);

  if (options.autoplay) GameObject::Create("Autoplay")->AddComponent<Autoplay>();
}
