#include "tutorial/TutorialScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneValues.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "narrative/PersianChar.h"
#include "restaurant/Customer.h"
#include "restaurant/DataDish.h"
#include "restaurant/DataFood.h"
#include "restaurant/DataVoices.h"
#include "restaurant/Market.h"
#include "restaurant/MarketScene.h"
#include "restaurant/Order.h"
#include "restaurant/Player.h"
#include "restaurant/SceneKit.h"
#include "restaurant/ShiftScreen.h"
#include "restaurant/Stations.h"
#include "tutorial/SelectItemTotorial.h"
#include "tutorial/TaskTextTutorial.h"
#include "tutorial/Totorial.h"
#include "tutorial/TotorialPage.h"
#include "tutorial/TotorialPlayer.h"

using eng::Color;
using eng::GameObject;
using eng::Vec2;

namespace {

using namespace scenekit;

const Color kCream = Rgb(253, 246, 227), kBrown = Rgb(110, 60, 20), kEdge = Rgb(176, 120, 40);
const Color kGreen = Rgb(46, 150, 70), kArrow = Rgb(255, 138, 28), kDark = Rgb(40, 30, 24, 0.8f);
const Color kWoodDark = Rgb(102, 60, 30);


// ---- editor values

// Times and places of the tutorial (world units, seconds or screen pixels): checked, within +-4000.
struct Values {
  const eng::Scene& s;
  eng::SceneValues checked{s};
  float F(const std::string& p, float d) const { return checked.Number("Totorial/" + p, d, -4000, 4000); }
  Vec2 V(const std::string& p, Vec2 d) const { return Any("Totorial/" + p, d); }
  // A 2D value anywhere in the scene's values (the shift's own sections included).
  Vec2 Any(const std::string& path, Vec2 d) const { return checked.Vector(path, d, -4000, 4000); }
  std::string S(const std::string& p, const std::string& d) const { return checked.Text("Totorial/" + p, d); }
  std::vector<std::string> Strings(const std::string& p, size_t count) const {
    std::vector<std::string> out;
    const nlohmann::json* n = eng::SceneValueNode(s, "Totorial/" + p);
    if (n && n->is_array())
      for (auto& v : *n) out.push_back(v.is_string() ? v.get<std::string>() : std::string());
    if (out.size() != count)
      eng::Log::Error("Totorial: " + p + " holds " + std::to_string(out.size()) + " texts instead of " +
                      std::to_string(count));
    out.resize(count);
    return out;
  }
};

// ---- world pieces

// A thick arrow pointing down, drawn from shapes with a light rim so it reads on any background.
void WorldDownArrow(GameObject* parent, float size, int order) {
  Spr(parent, "RimShaft", "shape:roundrect", {0, size * 0.55f}, {size * 0.5f, size * 0.8f}, order, Color::White());
  GameObject* rimHead = Spr(parent, "RimHead", "shape:triangle", {0, -size * 0.05f}, {size * 1.15f, size * 0.8f}, order, Color::White());
  rimHead->transform.localRotation = 180;
  Spr(parent, "Shaft", "shape:roundrect", {0, size * 0.55f}, {size * 0.34f, size * 0.7f}, order + 1, kArrow);
  GameObject* head = Spr(parent, "Head", "shape:triangle", {0, -size * 0.02f}, {size * 0.95f, size * 0.62f}, order + 1, kArrow);
  head->transform.localRotation = 180;
}

// ---- UI pieces (logical 1280x720 frame, y down)

// A thick UI arrow in one of four directions ("left", "right", "up", "down"), pulsing in place.
GameObject* UiArrow(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, const std::string& dir, float len) {
  GameObject* g = UiObj(parent, name, anchor, pos, {len, len});
  g->AddComponent<eng::Animator>("Animations/TutorialPulse");
  bool horizontal = dir == "left" || dir == "right";
  float sign = (dir == "right" || dir == "down") ? 1.0f : -1.0f;  // towards the tip, in screen axes
  float rot = dir == "up" ? 0 : dir == "down" ? 180 : dir == "left" ? 90 : -90;
  auto along = [&](float d) { return horizontal ? Vec2{d * sign, 0} : Vec2{0, d * sign}; };
  auto box = [&](float a, float b) { return horizontal ? Vec2{a, b} : Vec2{b, a}; };  // (length, thickness)
  Img(UiObj(g, "RimShaft", {0.5f, 0.5f}, along(-len * 0.2f), box(len * 0.62f, len * 0.36f)), "shape:roundrect", Color::White(), false);
  GameObject* rimHead = UiObj(g, "RimHead", {0.5f, 0.5f}, along(len * 0.2f), {len * 0.66f, len * 0.56f});
  Img(rimHead, "shape:triangle", Color::White(), false);
  rimHead->transform.localRotation = rot;
  Img(UiObj(g, "Shaft", {0.5f, 0.5f}, along(-len * 0.2f), box(len * 0.54f, len * 0.24f)), "shape:roundrect", kArrow, false);
  GameObject* head = UiObj(g, "Head", {0.5f, 0.5f}, along(len * 0.22f), {len * 0.52f, len * 0.42f});
  Img(head, "shape:triangle", kArrow, false);
  head->transform.localRotation = rot;
  return g;
}

// One text page: a card with the chef's face, the typed text and an OK button with a pointing
// hand, and optionally an arrow from the card's edge towards what the page talks about.
TotorialPage* BuildPage(GameObject* canvas, const Values& v, int n, eng::AudioClip* click, const std::string& chefFace,
                        float timePerLetter) {
  std::string key = "pages/page" + std::to_string(n) + "/";
  Vec2 pos = v.V(key + "position", {0, -120});
  Vec2 size = v.V(key + "size", {660, 230});
  GameObject* root = UiObj(canvas, "Page" + std::to_string(n), {0.5f, 0.5f}, pos, size);
  root->AddComponent<eng::CanvasGroup>();  // the show and hide clips fade the whole page
  auto* page = root->AddComponent<TotorialPage>();
  page->an = root->AddComponent<eng::Animator>("Animations/TotorialPage");
  page->audio = root->AddComponent<eng::AudioSource>();
  page->audio->clip = click;
  page->TimeLeftForText = v.F(key + "TimeLeftForText", timePerLetter);

  std::string pointer = v.S(key + "pointer", "");
  if (!pointer.empty()) {
    Vec2 at = v.V(key + "pointerAt", {0, 0});  // relative to the card's centre
    UiArrow(root, "Pointer", {0.5f, 0.5f}, at, pointer, 78);
  }

  GameObject* border = UiObj(root, "Card", {0.5f, 0.5f}, {0, 0}, {size.x + 12, size.y + 12});
  Img(border, "shape:roundrect", kEdge);
  GameObject* inner = UiObj(border, "Inner", {0.5f, 0.5f}, {0, 0}, size);
  Img(inner, "shape:roundrect", kCream);

  // The chef on the right, where a Persian reader starts.
  GameObject* face = UiObj(inner, "Chef", {1, 0}, {-22, 22}, {104, 104});
  Img(face, "shape:circle", Rgb(255, 226, 160), false);
  Img(UiObj(face, "Face", {0.5f, 0.5f}, {0, 0}, {84, 84}), chefFace, Color::White(), false);
  std::string icon = v.S(key + "icon", "");
  if (!icon.empty()) Img(UiObj(inner, "Icon", {1, 1}, {-40, -24}, {70, 70}), icon, Color::White(), false);

  // Right-aligned lines, typed from the right as a Persian reader reads; the OK row sits below.
  auto* txt = Label(inner, "Text", "", int(v.F(key + "fontSize", 28)), {0, 0}, {24, 14}, {size.x - 160, size.y - 90},
                    kBrown, false);
  txt->alignment = eng::Text::HAlign::Right;
  txt->verticalAlignment = eng::Text::VAlign::Top;
  txt->lineSpacing = 0.74f;
  page->txt = txt;

  eng::Button* ok = Btn(inner, "Ok", {0, 1}, {28, -14}, {170, 60}, kGreen, Fa("باشه"), 30, [page] { page->DeActive(); });
  // Right of the button, pointing left at it, its fingertip at the button's edge.
  GameObject* hand = UiObj(ok->gameObject(), "Hand", {1, 0.5f}, {36, 0}, {60, 60});
  Img(hand, "emoji:👈", Color::White(), false);
  hand->AddComponent<eng::Animator>("Animations/TutorialPulse");
  page->obj_Ok = ok->gameObject();
  ok->gameObject()->SetActive(false);
  root->SetActive(false);
  return page;
}

// A tutorial station: the food on its stand, a tap area and the tap logic.
SelectItemTotorial* BuildStation(GameObject* parent, const std::string& name, SelectItemTotorial::typeItem type,
                                 const std::string& sprite, Color tint, Vec2 pos, float size, bool pot,
                                 eng::AudioSource* audio, eng::AudioClip* clip) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform.localPosition = pos;
  Spr(g, "Stand", "shape:roundrect", {0, -size * 0.42f}, {size * 1.05f, size * 0.2f}, 2, kWoodDark);
  if (pot) Spr(g, "Pot", "shape:roundrect", {0, -size * 0.2f}, {size * 0.95f, size * 0.45f}, 3, Rgb(150, 150, 160));
  if (type == SelectItemTotorial::typeItem::RoastChicken)
    for (int i = -2; i <= 2; ++i)
      Spr(g, "Coal", "shape:circle", {i * size * 0.18f, -size * 0.3f}, {size * 0.14f, size * 0.14f}, 3, Rgb(230, 90, 30));
  if (type == SelectItemTotorial::typeItem::plate)
    Spr(g, "Stack", "shape:roundrect", {0, -size * 0.18f}, {size * 0.9f, size * 0.28f}, 3, Rgb(245, 245, 245));
  auto* sr = g->AddComponent<eng::SpriteRenderer>(eng::Sprite(sprite));
  sr->size = {size * 0.9f, size * 0.9f};
  sr->sortingOrder = 4;
  sr->color = tint;
  g->AddComponent<eng::BoxCollider2D>()->size = {size * 1.1f, size * 1.25f};
  auto* st = g->AddComponent<SelectItemTotorial>();
  st->type = type;
  st->audio = audio;
  st->clip = clip;
  g->SetActive(false);  // the tutorial shows them on its first frame
  return st;
}

}  // namespace

void BuildTutorial(eng::Scene& scene, Market* market) {
  if (!market) return;
  const eng::Scene& s = scene;
  Values v{s};
  DataFood& df = DataFood::Instance();
  DataVoices& voices = DataVoices::Instance();

  GameObject* root = GameObject::Create("Totorial");
  auto* tut = root->AddComponent<Totorial>();
  tut->texts = v.Strings("texts", 14);
  tut->camera = market->camera;
  tut->finalOrders = market->finalOrders;
  if (!market->ticks.empty()) tut->TickOrder = market->ticks[0];  // rice with its kebab
  if (market->tray) tut->shiftTray = market->tray->gameObject();
  eng::AudioClip* clickClip = eng::AudioClip::Load("Sounds/Sfx/Click");
  eng::AudioClip* pickClip = eng::AudioClip::Load("Sounds/Sfx/Pick");
  const DataVoices::Character* chef = voices.Find(voices.cook);
  std::string chefFace = chef ? chef->face : "emoji:🧑‍🍳";

  // ---- The stations, where the shift's three basic ones stand
  GameObject* stations = GameObject::Create("Stations", root);
  eng::AudioSource* stationAudio = stations->AddComponent<eng::AudioSource>();
  stationAudio->outputGroup = "Environment";
  const float size = eng::SceneValue(s, "Kitchen/stationSize", 1.25f);
  const Vec2 platePos = v.V("stations/plate", {-6.8f, -0.35f});
  const Vec2 ricePos = v.V("stations/rice", {-5.2f, -0.35f});
  const Vec2 chickenPos = v.V("stations/roastChicken", {-3.6f, -0.35f});
  MainFood* riceFood = df.FindMainFood(v.S("order/mainFood", "Chelow"));
  Kebab* chickenFood = df.FindKebab(v.S("order/kebab", "Joojeh"));
  auto spriteOf = [](const DataFood::FoodStructure* f, const char* def) { return f && !f->sprite.empty() ? f->sprite : std::string(def); };
  auto tintOf = [](const DataFood::FoodStructure* f) { return f && !f->tint.empty() ? Color::FromHex(f->tint) : Color::White(); };
  const Plate* dish = DataDish::Instance().plate();
  std::string plateSprite = dish && !dish->sprite.empty() ? dish->sprite : "emoji:🍽️";
  auto* sPlate = BuildStation(stations, "Plate", SelectItemTotorial::typeItem::plate, plateSprite, Color::White(), platePos,
                              size, false, stationAudio, pickClip);
  auto* sRice = BuildStation(stations, "Rice", SelectItemTotorial::typeItem::rice, spriteOf(riceFood, "emoji:🍚"),
                             tintOf(riceFood), ricePos, size, true, stationAudio, pickClip);
  auto* sChicken = BuildStation(stations, "RoastChicken", SelectItemTotorial::typeItem::RoastChicken,
                                spriteOf(chickenFood, "emoji:🍗"), tintOf(chickenFood), chickenPos, size, false,
                                stationAudio, pickClip);
  tut->plate = sPlate->gameObject();
  tut->rice = sRice->gameObject();
  tut->roastChicken = sChicken->gameObject();
  tut->colliderPlate = sPlate->gameObject()->GetComponent<eng::BoxCollider2D>();
  tut->colliderRice = sRice->gameObject()->GetComponent<eng::BoxCollider2D>();
  tut->colliderRoastChicken = sChicken->gameObject()->GetComponent<eng::BoxCollider2D>();

  // ---- The cook's standing spots and the down arrow's places
  const Vec2 cookStart = v.V("cookStart", v.Any("Player/pointStart", {-4.4f, -2.2f}));
  const float spot = eng::SceneValue(s, "Kitchen/standingSpotOffset", 0.8f);
  auto spotAt = [&](const std::string& n, Vec2 station) {
    GameObject* g = GameObject::Create(n, root);
    g->transform.localPosition = v.V("spots/" + n, {station.x - spot, cookStart.y});
    return g;
  };
  tut->trPlate = spotAt("trPlate", platePos);
  tut->trRice = spotAt("trRice", ricePos);
  tut->trRoastChicken = spotAt("trRoastChicken", chickenPos);
  const float arrowLift = v.F("downArrowLift", 1.35f);
  for (Vec2 p : {platePos, ricePos, chickenPos}) tut->targetDownArrow.push_back({p.x, p.y + arrowLift});
  if (const nlohmann::json* n = eng::SceneValueNode(s, "Totorial/targetDownArrow"); n && n->is_array() && n->size() == 3) {
    for (size_t i = 0; i < 3; ++i) {
      const nlohmann::json& p = (*n)[i];
      if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
        tut->targetDownArrow[i] = {p[0].get<float>(), p[1].get<float>()};
    }
  }

  GameObject* down = GameObject::Create("DownArrow", root);
  down->transform.localPosition = tut->targetDownArrow[0];
  // A warm glow under the station to tap, moving with the arrow.
  GameObject* glow = Spr(down, "Glow", "shape:circle", {0, platePos.y - tut->targetDownArrow[0].y},
                         {size * 1.45f, size * 1.45f}, 1, Rgb(255, 214, 90, 0.6f));
  glow->AddComponent<eng::Animator>("Animations/TutorialPulse");
  GameObject* bob = GameObject::Create("Bob", down);
  WorldDownArrow(bob, v.F("downArrowSize", 0.6f), 80);
  down->AddComponent<eng::Animator>("Animations/TutorialBob");
  tut->downArrow = down;

  // ---- The tutorial cook and the tray it carries
  const float cookSize = eng::SceneValue(s, "Player/size", 2.4f);
  GameObject* cook = GameObject::Create("Cook", root);
  cook->transform.localPosition = cookStart;
  Spr(cook, "Shadow", "shape:circle", {0, -cookSize * 0.47f}, {cookSize * 0.7f, 0.25f}, 9, Rgb(0, 0, 0, 0.25f));
  Spr(cook, "Body", chefFace, {0, 0}, {cookSize, cookSize}, 10);
  auto* tp = cook->AddComponent<TotorialPlayer>();
  tp->an = cook->AddComponent<eng::Animator>("Animations/Cook");
  tp->sfx = cook->AddComponent<eng::AudioSource>();
  tp->sfx->clip = eng::AudioClip::Load("Sounds/Sfx/Deliver");
  tp->sfx->outputGroup = "Environment";
  tp->pointOfDelivery = v.F("pointOfDelivery", eng::SceneValue(s, "Player/pointOfDelivery", -8.8f));
  tut->totorialPlayer = tp;

  GameObject* trayObj = GameObject::Create("Tray", root);
  auto* follow = trayObj->AddComponent<FollowObject>();
  follow->target = cook;
  follow->offset = v.Any("Tray/offset", {0, -1.2f});
  trayObj->transform.localPosition = cookStart + follow->offset;
  Spr(trayObj, "Board", "shape:roundrect", {0, -0.05f}, {3.5f, 0.3f}, 20, Rgb(120, 74, 38));
  Spr(trayObj, "Rim", "shape:roundrect", {0, -0.2f}, {3.7f, 0.12f}, 21, Rgb(90, 54, 26));
  tut->objPlate = Spr(trayObj, "Plate", plateSprite, {-0.6f, 0.25f}, {1.2f, 1.2f}, 22);
  auto trayPic = [](const DataFood::FoodStructure* f, const char* def) {
    return f && !f->spriteForTray.empty() ? f->spriteForTray : std::string(def);
  };
  tut->objRice = Spr(trayObj, "Rice", trayPic(riceFood, "emoji:🍚"), {-0.8f, 0.42f}, {0.8f, 0.8f}, 23, tintOf(riceFood));
  tut->objRoastChicken = Spr(trayObj, "RoastChicken", trayPic(chickenFood, "emoji:🍗"), {-0.3f, 0.45f}, {0.7f, 0.7f}, 24,
                             tintOf(chickenFood));
  GameObject* smoke = GameObject::Create("Smoke", trayObj);
  smoke->transform.localPosition = {0, 0.6f};
  Spr(smoke, "Cloud", "emoji:💨", {0, 0}, {2.2f, 1.6f}, 30);
  smoke->AddComponent<eng::Animator>("Animations/Smoke");
  smoke->AddComponent<SmokeController>()->smoke = smoke;
  tut->smoke = smoke;

  // ---- The customer and its fixed order
  const std::string who = v.S("customer", voices.customers.empty() ? std::string() : voices.customers.front());
  const DataVoices::Character* guest = voices.Find(who);
  GameObject* figure = GameObject::Create("Customer", root);
  tut->startPosCustomer = v.V("startPosCustomer", v.Any("Customers/door", {-13.6f, -1.45f}));
  tut->endPosCustomer = v.V("endPosCustomer", v.Any("Customers/counter", {-11.7f, -1.45f}));
  figure->transform.localPosition = tut->startPosCustomer;
  const float personSize = eng::SceneValue(s, "Customers/size", 2.6f);
  std::string guestFace = guest ? guest->face : "emoji:👴";
  Spr(figure, "Body", guestFace, {0, 0}, {personSize, personSize}, 25);
  Spr(figure, "Anger", "emoji:💢", {personSize * 0.35f, personSize * 0.45f}, {0.7f, 0.7f}, 26)->SetActive(false);
  auto* customer = figure->AddComponent<Customer>();
  customer->imageHead = guestFace;
  customer->an = figure->AddComponent<eng::Animator>("Animations/Customer");
  figure->SetActive(false);
  tut->customer = customer;

  GameObject* orderObj = GameObject::Create("Order", root);
  auto* order = orderObj->AddComponent<Order>();
  order->mainFood = riceFood;
  order->kebab = chickenFood;
  if (!riceFood || !chickenFood) eng::Log::Error("Totorial: the fixed order names a food missing from the catalogue");
  tut->order = order;

  // ---- The tutorial's screen
  GameObject* canvas = GameObject::Create("Canvas", root);
  canvas->AddComponent<eng::Canvas>()->sortOrder = 20;  // over the shift's screen, under the wallet
  canvas->AddComponent<eng::RectTransform>()->Stretch();

  // The customer's patience, where the shift shows it; the tutorial customer waits for ever.
  GameObject* patience = UiObj(canvas, "Patience", {0.5f, 0}, {0, 122}, {380, 90});
  tut->objPatience = patience;
  tut->anPatience = patience->AddComponent<eng::Animator>("Animations/Patience");
  GameObject* barBack = UiObj(patience, "BarBack", {1, 0.5f}, {0, 0}, {284, 36});
  Img(barBack, "shape:roundrect", Rgb(40, 30, 24, 0.85f), false);
  Img(UiObj(barBack, "Bar", {0.5f, 0.5f}, {0, 0}, {270, 24}), "shape:rect", Rgb(90, 200, 80), false);
  GameObject* headFrame = UiObj(patience, "HeadFrame", {0, 0.5f}, {0, 0}, {88, 88});
  Img(headFrame, "shape:circle", Color::White(), false);
  Img(UiObj(headFrame, "Head", {0.5f, 0.5f}, {0, 0}, {68, 68}), guestFace, Color::White(), false);
  patience->SetActive(false);

  // The cook's walk buttons (shown while the cook may walk).
  GameObject* walk = UiObj(canvas, "ArrowPlayer", {0.5f, 0.5f}, {0, 0}, {1280, 720});
  walk->GetComponent<eng::RectTransform>()->Stretch();
  auto hold = [&](const std::string& n, Vec2 pos, const std::string& glyph, std::function<void()> press,
                  std::function<void()> release) {
    eng::Button* b = Btn(walk, n, {0, 1}, pos, {130, 130}, Rgb(40, 30, 24, 0.7f), "", 0, nullptr);
    Img(UiObj(b->gameObject(), "Arrow", {0.5f, 0.5f}, {0, 0}, {84, 84}), glyph, Color::White(), false);
    b->onPressed.AddListener(std::move(press));
    b->onReleased.AddListener(std::move(release));
  };
  hold("WalkLeft", {20, -20}, "emoji:⬅️", [tp] { tp->GotoLeft(); }, [tp] { tp->DonotMoveLeft(); });
  hold("WalkRight", {170, -20}, "emoji:➡️", [tp] { tp->GoToRight(); }, [tp] { tp->DonotMoveRight(); });
  tut->ArrowPlayer = walk;

  // Arrows at the screen's edges when the next station is out of view.
  tut->rightArrow = UiArrow(canvas, "RightArrow", {1, 0.5f}, {-70, 0}, "right", 96);
  tut->leftArrow = UiArrow(canvas, "LeftArrow", {0, 0.5f}, {70, 0}, "left", 96);

  // The hand-over button, where the shift's deliver button is.
  eng::Button* give = Btn(canvas, "Give", {1, 1}, {-20, -20}, {170, 130}, kGreen, "", 0, [tp] { tp->DeliveryOfOrder(); });
  Img(UiObj(give->gameObject(), "Icon", {0.5f, 0.5f}, {0, -14}, {64, 64}), "emoji:🛎️", Color::White(), false);
  Label(give->gameObject(), "Caption", Fa("تحویل"), 26, {0.5f, 1}, {0, -22}, {160, 36}, Color::White(), true);
  tut->ButtonOfGive = give;
  tut->GiveButton = give->gameObject();

  // The task line with its arrow towards the kitchen.
  GameObject* task = UiObj(canvas, "TaskText", {1, 0}, v.V("taskLine/position", {-24, 40}), v.V("taskLine/size", {420, 78}));
  auto* ttt = task->AddComponent<TaskTextTutorial>();
  ttt->an = task->AddComponent<eng::Animator>("Animations/TaskTextTutorial");
  ttt->taskText = v.Strings("taskText", 4);
  ttt->timeText = v.F("taskLine/timeText", 0.8f);
  GameObject* box = UiObj(task, "Box", {0.5f, 0.5f}, {0, 0}, v.V("taskLine/size", {420, 78}));
  box->GetComponent<eng::RectTransform>()->Stretch();
  Img(box, "shape:roundrect", Rgb(40, 30, 24, 0.88f), false);
  ttt->txt = Label(box, "Text", "", 32, {0.5f, 0.5f}, {30, 0}, {330, 70}, Rgb(255, 226, 120), true);
  ttt->objTasktext = box;
  GameObject* taskArrow = UiObj(task, "Arrow", {0, 0.5f}, {44, 0}, {54, 54});
  Img(taskArrow, "emoji:👇", Color::White(), false);
  taskArrow->AddComponent<eng::Animator>("Animations/TutorialPulse");
  ttt->objArrow = taskArrow;
  tut->taskTextTutorial = ttt;

  // The pages.
  const float perLetter = v.F("TimeLeftForText", 0.04f);
  TotorialPage** pages[] = {&tut->page1, &tut->page2, &tut->page3, &tut->page4,
                            &tut->page5, &tut->page6, &tut->page7, &tut->page8};
  for (int i = 0; i < 8; ++i) *pages[i] = BuildPage(canvas, v, i + 1, clickClip, chefFace, perLetter);

  // Leaving the walk-through at any step: low in the middle, below the cook, where no page goes.
  eng::Button* skip = Btn(canvas, "Skip", {0.5f, 1}, {0, -14}, {300, 54}, kDark, "", 0, [tut] { tut->StartGame(); });
  Label(skip->gameObject(), "Label", Fa("رد شدن از آموزش"), 26, {0.5f, 0.5f}, {22, 0}, {230, 48}, Color::White(), true);
  Img(UiObj(skip->gameObject(), "Icon", {0, 0.5f}, {30, 0}, {34, 34}), "emoji:⏭️", Color::White(), false);

  root->SetActive(false);  // the shift's scene start shows it to a new player
  market->tutorial = root;
}
