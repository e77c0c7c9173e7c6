// What the city sells: the purchase page, Javad and Farid with their offers, the crew's tiers.
#include <string>
#include <vector>

#include "core/UiKit.h"
#include "economy/OfflineWorker.h"
#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneValues.h"
#include <nlohmann/json.hpp>
#include "narrative/PersianChar.h"
#include "story/CityLife.h"
#include "story/CoinCharacters.h"
#include "story/HirableLooks.h"
#include "story/Story_Farid.h"
#include "story/Story_Javad.h"
#include "story/Story_ShopPage.h"

using eng::GameObject;
using eng::Vec2;
using namespace uikit;
using namespace uikit::palette;

namespace {

constexpr Vec2 kPromptPos{0, -34};  // from the bottom centre of the screen
// The crew's collection button is 380 wide at offset 0 and this one is 400 wide, so a shift of 420
// keeps the two apart when both points are in reach.
constexpr Vec2 kHirePromptPos{420, -34};  // beside the crew's own collection button
constexpr Vec2 kPromptSize{400, 96};
constexpr int kPromptText = 32;
constexpr Vec2 kTipPos{0, 110};  // under the wallet, from the top centre
constexpr Vec2 kTipSize{640, 70};
constexpr int kTipText = 30;

// Makes the walk-up button for one CoinPoint on the shared canvas. It starts hidden, and
// CoinPoint::Update shows it once the character is in reach. Without a canvas it returns nullptr,
// and the point then has nothing to show.
GameObject* Prompt(GameObject* canvas, const std::string& name, const std::string& logical, const std::string& icon,
                   Vec2 pos, CoinPoint* point) {
  if (!canvas) return nullptr;
  eng::Button* b = Button(canvas, name, {0.5f, 1}, pos, kPromptSize, kSaffron, "", 1, [point] { point->Use(); }, kInk);
  GameObject* g = b->gameObject();
  Label(g, "Caption2", {20, 0, 300, kPromptSize.y}, saffron::PersianText(logical), kPromptText, kInk, true);
  Emoji(g, "Icon", {316, 18, 60, 60}, icon);
  g->SetActive(false);
  return g;
}

// Builds one purchase from the scene values, with the arguments as defaults for name, price and
// icon. `at` must end with a slash because the keys are joined directly: "Shops/Javad/Item2/"
// gives "Shops/Javad/Item2/CoinPrice". The price is bounded to 0..1000000.
InteractivePoint::BuyItem Item(const eng::SceneValues& v, const std::string& at, const std::string& name, int price,
                               const std::string& icon) {
  InteractivePoint::BuyItem item;
  item.Name = v.Text(at + "Name", name);
  item.Icon = v.Text(at + "Icon", icon);
  item.FarsiName = v.Text(at + "FarsiName", "");
  item.CoinPrice = v.Int(at + "CoinPrice", price, 0, 1000000);
  item.SuccessConversation = v.Text(at + "SuccessConversation", "");
  item.FailConversation = v.Text(at + "FailConversation", "");
  return item;
}

// One character: its place, start event, conversations and items from "Shops/<who>/", its looks,
// and a walk-up offer under each of its first two looks (so an offer exists only at its level).
template <class T>
T* BuildHirable(const eng::SceneValues& v, const CityParts& parts, const std::string& who, float x,
                const char* startEvent, int price2, int price3, const char* offer2, const char* icon2,
                const char* offer3, const char* icon3, const char* tipNote, std::vector<int> tips,
                void (*looks)(T&, GameObject*)) {
  // Scene values are looked up under this prefix, so `who` is at once the object's name, the key
  // in the values and part of the default conversation paths.
  const std::string at = "Shops/" + who + "/";
  GameObject* root = GameObject::Create(who, parts.envRoots[0]);
  root->transform.localPosition = {v.Number(at + "X", x, -1000, 1000), 0};
  T* c = root->AddComponent<T>();
  c->StartEvent = v.Text(at + "StartEvent", startEvent);
  c->Con2 = v.Text(at + "Con2", "DataBases/Conversations/" + who + "_Con2");
  c->Con3 = v.Text(at + "Con3", "DataBases/Conversations/" + who + "_Con3");
  // The items are numbered by the look they lead to, while their names count from one: Item2 of
  // Javad is "JavadLevel1" and Item3 is "JavadLevel2".
  c->Item2 = Item(v, at + "Item2/", who + "Level1", price2, icon2);
  c->Item3 = Item(v, at + "Item3/", who + "Level2", price3, icon3);
  // Must run before the offers are made below, because they are parented to c->Levels[0] and
  // c->Levels[1], which have to exist by then.
  looks(*c, root);
  c->ShiftTips.clear();
  // The three defaults are read by index, so `tips` must hold at least three numbers. The list is
  // cleared first so that these amounts replace whatever the component held.
  for (float f : v.Numbers(at + "ShiftTips", {float(tips[0]), float(tips[1]), float(tips[2])}, 3, 0, 100000))
    c->ShiftTips.push_back(int(f));
  c->TipNote = Node(parts.canvas, who + "Tip", {0.5f, 0}, kTipPos, kTipSize);
  Box(c->TipNote, "Back", {0, 0, kTipSize.x, kTipSize.y}, kCream, "roundrect");
  Emoji(c->TipNote, "Coin", {kTipSize.x - 70, 10, 50, 50}, "🪙");
  c->TipText = Label(c->TipNote, "Text", {20, 0, kTipSize.x - 100, kTipSize.y}, "", kTipText, kInk, true);
  c->TipLine = tipNote;
  c->TipNote->SetActive(false);
  const char* captions[] = {offer2, offer3};
  const char* icons[] = {icon2, icon3};
  for (int level = 0; level < 2; ++level) {
    GameObject* offer = GameObject::Create("Offer", c->Levels[level]);
    // The offer is a child of its look, so switching the look off also stops this point, and
    // CoinPoint::OnDisable then takes its button off the canvas.
    auto* point = offer->AddComponent<CoinPoint>();
    point->Radius = v.Number(at + "OfferRadius", 2.4f, 0.5f, 10);
    // substr(6) drops the six characters of "emoji:", since Emoji() is given the bare glyph here
    // while the shop item keeps the prefix: "emoji:🚲" becomes "🚲".
    point->Prompt = Prompt(parts.canvas, who + "Offer" + std::to_string(level + 1), captions[level],
                           std::string(icons[level]).substr(6), kPromptPos, point);
    // The handler holds the character weakly, so a tap after it has gone does nothing. Both
    // character types must offer the two OnBuyJavad clicks, because this template calls them for
    // Farid as well.
    eng::Weak<T> self(c);
    point->OnUse = [self, level] {
      if (T* h = self.get()) level == 0 ? h->OnBuyJavad2Click() : h->OnBuyJavad3Click();
    };
  }
  for (GameObject* g : c->Levels) g->SetActive(false);  // Check() shows the right one
  return c;
}

}  // namespace

// ---- The crew's tiers -------------------------------------------------------------------------

void Story_CrewHire::Start() {
  // Listens for changes of the worker, so a tier gained elsewhere also updates the point. The
  // direct Refresh below sets the first state without waiting for a change.
  if (OfflineWorker* w = OfflineWorker::Instance())
    changed_ = w->OnChanged.Connect([self = eng::Weak<Story_CrewHire>(this)] {
      if (auto* h = self.get()) h->Refresh();
    });
  Refresh();
}

void Story_CrewHire::OnDestroy() { changed_.Disconnect(); }

// Finds the tier directly after the current one, or nullptr when it can't be hired here. With four
// tiers and worker index 3, next is 4 and nothing is left; an index below 0 is refused too. It
// doesn't look further ahead, so a gem tier hides the coin tiers behind it until it is owned.
// `index` is written only on success.
const OfflineWorkerTier* Story_CrewHire::NextTier(int* index) const {
  OfflineWorker* w = OfflineWorker::Instance();
  if (!w) return nullptr;
  const int next = w->WorkerIndex() + 1;
  const auto& tiers = OfflineWorkerDB::Instance().Tiers;
  if (next < 1 || next >= static_cast<int>(tiers.size())) return nullptr;
  const OfflineWorkerTier& t = tiers[size_t(next)];
  // The city's page takes coins only; a tier sold for gems stays in the wallet shop's worker tab.
  if (t.BuyWithCurrency != CurrencyType::Coin || t.Price <= 0) return nullptr;
  if (index) *index = next;
  return &t;
}

void Story_CrewHire::Refresh() {
  // Point is a child object, so hiding it leaves this component running and able to show it again
  // later.
  if (Point) Point->SetActive(NextTier() != nullptr);
}

// Describes a tier as a shop item for the purchase page. The name carries the index, so tier 2
// becomes "CrewTier2".
InteractivePoint::BuyItem Story_CrewHire::ItemFor(int index, const OfflineWorkerTier& t) {
  InteractivePoint::BuyItem item;
  item.Name = "CrewTier" + std::to_string(index);
  item.Icon = "emoji:" + t.Figure;
  item.FarsiName = "استخدام «" + t.FarsiNameLogical + "»$ساعتی " + std::to_string(t.InComeInHour) + " سکه";
  item.CoinPrice = t.Price;
  return item;
}

void Story_CrewHire::Hire() {
  int index = 0;
  const OfflineWorkerTier* t = NextTier(&index);
  Story_GamePlay* game = Story_GamePlay::Instance();
  // busy_ allows one purchase page at a time and is set before ShowShop, so a callback that comes
  // at once can still clear it.
  if (busy_ || !t || !game) return;
  busy_ = true;
  game->ShowShop(ItemFor(index, *t), [self = eng::Weak<Story_CrewHire>(this), index](bool paid) {
    // The grant stands outside the weak check: a paid tier is given even if this component has
    // gone meanwhile. It uses the index captured at the tap, so the tier granted is the one that
    // was offered.
    if (paid)
      if (OfflineWorker* w = OfflineWorker::Instance()) w->GrantTier(index);
    if (auto* h = self.get()) {
      h->busy_ = false;
      h->Refresh();
    }
  });
}

// ---- The builder -------------------------------------------------------------------------------

void BuildCityShops(eng::Scene& scene, const CityParts& parts) {
  // The canvas and the first environment root are both required; without them no shop is built at
  // all.
  if (!parts.canvas || parts.envRoots.empty() || !parts.envRoots[0]) return;
  eng::SceneValues v(scene);
  Story_ShopPage* page = BuildShopPage(parts.canvas);
  // The page's own speed is the default, so a scene without this value keeps it.
  page->rotateSpeed = v.Number("Shops/Page/rotateSpeed", page->rotateSpeed, -720, 720);
  if (parts.gamePlay) parts.gamePlay->ShopPage = page;
  // Each string entry sets the picture for its key, adding to or replacing the page's own; entries
  // of another type are skipped.
  if (auto* pictures = eng::SceneValueNode(scene, "Shops/Page/Pictures"); pictures && pictures->is_object())
    for (auto it = pictures->begin(); it != pictures->end(); ++it)
      if (it.value().is_string()) page->Pictures[it.key()] = it.value().get<std::string>();

  BuildHirable<Story_Javad>(v, parts, "Javad", 9.6f, "E01_StartMessage_End", 1500, 6000, "دوچرخه برای جواد",
                            "emoji:🚲", "موتور برای جواد", "emoji:🛵", "جواد: * سکه انعام پیک‌های امروز!", {0, 40, 120},
                            &BuildJavadLooks);
  BuildHirable<Story_Farid>(v, parts, "Farid", 17.4f, "E02_Photographer_Talk_End", 2500, 9000, "کیوسک برای فرید",
                            "emoji:📰", "مغازه برای فرید", "emoji:📚", "فرید: * سکه سهم تو از فروش امروز!", {0, 60, 180},
                            &BuildFaridLooks);

  // The crew's next tier, by the crew (the offline worker's figures by the bakery).
  GameObject* crew = parts.envRoots[0]->Find("Crew", false);
  // "Crew" is the object made by BuildCoinCharacters, so that has to run first for the hire point
  // to stand with the crew. Otherwise it stands at the street root's origin.
  GameObject* hireRoot = GameObject::Create("CrewHire", crew ? crew : parts.envRoots[0]);
  auto* hire = hireRoot->AddComponent<Story_CrewHire>();
  GameObject* pointObj = GameObject::Create("Point", hireRoot);
  auto* point = pointObj->AddComponent<CoinPoint>();
  point->Radius = v.Number("Shops/Crew/Radius", 3, 0.5f, 10);
  point->Prompt = Prompt(parts.canvas, "CrewHire", "استخدام گروه بهتر", "👷", kHirePromptPos, point);
  point->OnUse = [hire] { hire->Hire(); };
  hire->Point = pointObj;
}
