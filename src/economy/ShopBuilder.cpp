// The shop window and the house advert under the Core root. Structure lives here; the social
// addresses and share texts come from the Core scene's values ("CurrencyShop_FreeTab/...").
#include "core/UiKit.h"
#include "economy/CurrencyShop.h"
#include "economy/ShopTexts.h"
#include "economy/WorkerShop.h"
#include "economy/WorkerTexts.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneValues.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"

using eng::Color;
using eng::GameObject;
using namespace uikit;

namespace {

constexpr int kShopCanvasOrder = 38;      // under the wallet's boards (40): the balances show, and tap
constexpr int kHouseAdCanvasOrder = 950;  // over every screen and the message box, under the fade page

using namespace uikit::palette;
const Color kRow = Color::FromHex("#F6D9A8");
const Color kTabNormal = Color::FromHex("#E8C99A");

// Gives def when there is no scene, so the shop can be built without one.
std::string Text(eng::Scene* scene, const std::string& path, const std::string& def) {
  return scene ? eng::SceneValues(*scene).Text(path, def) : def;
}

eng::Text* RightLabel(GameObject* parent, const std::string& name, eng::Rect r, const std::string& text, int size,
                      Color c, bool bold = false) {
  auto* t = Label(parent, name, r, text, size, c, bold);
  t->alignment = eng::Text::HAlign::Right;
  return t;
}

// One row: the offer's icon at the right, what it gives, and the price button at the left.
UI_CurrencyShop_Item* MakeRow(GameObject* list, int i, const std::string& icon) {
  // Rows are 76 high at a pitch of 84, which leaves a gap of 8: row 2 starts at 168.
  auto* rowBox = Box(list, "Row" + std::to_string(i), {0, i * 84.f, 920, 76}, kRow, "roundrect");
  GameObject* row = rowBox->gameObject();
  auto* item = row->AddComponent<UI_CurrencyShop_Item>();
  Emoji(row, "Icon", {846, 8, 60, 60}, icon);
  // Both texts end at 380 + 450 = 830, 16 short of the icon, so a longer text grows leftwards to
  // the button, which ends at 280.
  item->AmountText = RightLabel(row, "Amount", {380, 4, 450, 44}, "", 34, kInk, true);
  item->DetailText = RightLabel(row, "Detail", {380, 44, 450, 30}, "", 22, kDeep);
  auto* buy = Button(row, "Buy", {20, 10, 260, 56}, "", 1, kSaffron, kInk, [item] { item->OnClick(); });
  GameObject* b = buy->gameObject();
  item->PriceText = Label(b, "Price", {10, 0, 180, 56}, "", 30, kInk, true);
  // The three icons share one place beside the price and are handed over as separate objects, so
  // one can show without moving anything else.
  item->CoinValueObj = Emoji(b, "CoinIcon", {196, 6, 44, 44}, "🪙")->gameObject();
  item->GemValueObj = Emoji(b, "GemIcon", {196, 6, 44, 44}, "💎")->gameObject();
  item->AdValueObj = Emoji(b, "AdIcon", {196, 6, 44, 44}, "🎬")->gameObject();
  return item;
}

GameObject* MakePage(GameObject* card, const std::string& name, const std::string& hint) {
  GameObject* page = Node(card, name, {30, 160, 920, 420});
  Label(page, "Hint", {0, 0, 920, 40}, hint, 28, kDeep);
  return page;
}

// The rows of a page in a scroll view: a masked view (a drag anywhere in it moves the list) over
// a list as tall as its rows.
std::vector<UI_CurrencyShop_Item*> MakeRows(GameObject* page, size_t count, const std::string& icon) {
  // Four rows less the last gap give a view 328 high, which ends at 378 inside the page's 420.
  GameObject* view = Node(page, "View", {0, 50, 920, 4 * 84.f - 8});
  view->AddComponent<eng::Image>()->color = Color::Clear();  // catches drags between rows
  view->AddComponent<eng::RectMask2D>();
  auto* scroll = view->AddComponent<eng::ScrollRect>();
  // The same sum over all rows gives the list's height: 6 offers make 496, so 168 of it lies
  // outside the view and is reached by scrolling.
  GameObject* list = Node(view, "List", {0, 0, 920, count * 84.f - 8});
  scroll->content = list;
  std::vector<UI_CurrencyShop_Item*> rows;
  for (size_t i = 0; i < count; ++i) rows.push_back(MakeRow(list, int(i), icon));
  return rows;
}

void BuildFreeTab(GameObject* page, CurrencyShop_FreeTab* free) {
  GameObject* video = Box(page, "Video", {0, 0, 920, 170}, kRow, "roundrect")->gameObject();
  // The states AdAvailble, Ad_Timer and Ad_NotAvailble fill the same 920 by 170 rectangle, and
  // each is one object, so a whole state can be switched at once. They are built on top of each
  // other and none is hidden here.
  GameObject* on = Node(video, "AdAvailble", {0, 0, 920, 170});
  RightLabel(on, "Offer", {270, 18, 570, 50}, shoptexts::kVideoOffer, 32, kInk, true);
  free->Ad_RewardCoinText = RightLabel(on, "Reward", {300, 86, 500, 56}, "", 38, kDeep, true);
  Emoji(on, "RewardIcon", {810, 88, 52, 52}, "🪙");
  auto* watch =
      Button(on, "Watch", {30, 36, 250, 100}, shoptexts::kWatch, 40, kSaffron, kInk, [free] { free->OnClickShowAd(); });
  Emoji(watch->gameObject(), "Icon", {14, 26, 48, 48}, "▶️");
  // A child of the video box and not of a state, so it stays whichever state shows. It starts at
  // 862, and the states' texts end at 860 or before.
  Emoji(video, "Tv", {862, 14, 52, 52}, "📺");
  GameObject* timer = Node(video, "Ad_Timer", {0, 0, 920, 170});
  RightLabel(timer, "Wait", {300, 56, 560, 56}, shoptexts::kVideoWait, 32, kInk, true);
  Box(timer, "Clock", {30, 40, 250, 90}, kCream, "roundrect");
  free->Ad_TimerText = Label(timer, "Time", {30, 40, 250, 90}, "", 40, kDeep, true);
  GameObject* none = Node(video, "Ad_NotAvailble", {0, 0, 920, 170});
  Label(none, "None", {40, 56, 820, 56}, shoptexts::kVideoNone, 32, kInk, true);
  free->AdAvailble = on;
  free->Ad_Timer = timer;
  free->Ad_NotAvailble = none;

  struct Social {
    const char* name;
    const char* text;
    const char* icon;
    // Addresses of the free tab's own fields: the loop below writes the created objects through
    // them, so one body can build all three rows.
    eng::Text** coins;
    GameObject** tick;
    std::function<void()> click;
  };
  Social rows[] = {
      {"Telegram", shoptexts::kTelegram, "✈️", &free->TelegramCoinTex, &free->TelegramTick,
       [free] { free->OnTelegramClick(); }},
      {"Instagram", shoptexts::kInstagram, "📷", &free->InstagramCoinText, &free->InstagramTick,
       [free] { free->OnInstagramClick(); }},
      {"Share", shoptexts::kShare, "📤", &free->ShareCoinText, &free->ShareTick, [free] { free->OnShareClick(); }},
  };
  for (int i = 0; i < 3; ++i) {
    // The rows start 14 below the video box and repeat every 72: 184, 256 and 328, the last ending
    // at 392 of the page's 420.
    GameObject* row = Box(page, rows[i].name, {0, 184 + i * 72.f, 920, 64}, kRow, "roundrect")->gameObject();
    Emoji(row, "Icon", {852, 6, 52, 52}, rows[i].icon);
    RightLabel(row, "Text", {330, 0, 510, 64}, rows[i].text, 30, kInk, true);
    auto* b = Button(row, "Go", {20, 6, 220, 52}, "", 1, kSaffron, kInk, rows[i].click);
    *rows[i].coins = Label(b->gameObject(), "Coins", {10, 0, 150, 52}, "+100", 28, kInk, true);
    Emoji(b->gameObject(), "CoinIcon", {166, 6, 40, 40}, "🪙");
    *rows[i].tick = Emoji(row, "Tick", {252, 6, 52, 52}, "✅")->gameObject();
  }
}

// Builds the house advert on a canvas of its own beside the shop, not inside the shop's window, so
// it does not depend on that window being open. The HouseAdWindow component sits on the root,
// outside the Window it is given, so hiding Window leaves the component's own object active.
void BuildHouseAd(GameObject* coreRoot) {
  auto* root = GameObject::Create("HouseAd", coreRoot);
  root->AddComponent<eng::Canvas>()->sortOrder = kHouseAdCanvasOrder;
  root->AddComponent<eng::RectTransform>()->Stretch();
  auto* house = root->AddComponent<HouseAdWindow>();
  GameObject* window = Fill(root, "Window");
  Cover(window, "Back", 1.0f);
  Box(window, "Poster", {190, 90, 900, 540}, Color::FromHex("#7F3424"), "roundrect");
  // Inset by 16 on each side of the poster: 900 - 32 = 868 and 540 - 32 = 508.
  Box(window, "PosterInlay", {206, 106, 868, 508}, Color::FromHex("#FFD166"), "roundrect");
  Emoji(window, "Dish", {500, 130, 280, 280}, "🍛");
  Emoji(window, "Kebab", {300, 250, 160, 160}, "🍢");
  Emoji(window, "Tea", {820, 250, 160, 160}, "🫖");
  Label(window, "Line", {210, 430, 860, 70}, shoptexts::kHouseLine, 42, kDeep, true);
  house->WaitObj = Label(window, "Wait", {210, 510, 860, 50}, shoptexts::kHouseWait, 30, kInk)->gameObject();
  GameObject* count = Node(window, "Count", {1150, 30, 90, 90});
  Box(count, "Circle", {0, 0, 90, 90}, kCream, "circle");
  house->CountText = Label(count, "CountText", {0, 0, 90, 90}, "", 44, kDeep, true);
  house->CountObj = count;
  auto* close = Button(window, "Close", {30, 30, 380, 80}, "", 1, kCream, kInk, [house] { house->OnCloseClick(); });
  house->CloseText = Label(close->gameObject(), "Caption2", {0, 0, 380, 80}, shoptexts::kHouseSkip, 32, kInk, true);
  house->Window = window;
  eng::Scene* scene = coreRoot->scene();
  // The 5 seconds stand both as the scene value's default and for a missing scene, so the two have
  // to be changed together.
  house->Seconds = scene ? eng::SceneValues(*scene).Number("HouseAdWindow/Seconds", 5, 1, 60) : 5;
}

}  // namespace

// Builds the window from the outside in, then a page for each tab, and hands the pieces to the
// components that run them. coreRoot must not be null, but its scene may be. The offers are
// counted once, here, so CurrencyDB has to hold them by now.
CurrencyShop* BuildCurrencyShop(GameObject* coreRoot) {
  eng::Scene* scene = coreRoot->scene();
  auto* root = GameObject::Create("CurrencyShop", coreRoot);
  root->AddComponent<eng::Canvas>()->sortOrder = kShopCanvasOrder;
  root->AddComponent<eng::RectTransform>()->Stretch();
  auto* shop = root->AddComponent<CurrencyShop>();

  GameObject* window = Fill(root, "Window");
  Cover(window, "Cover", 0.6f);
  eng::Rect r{150, 100, 980, 600};
  // The inlay reaches 3 beyond the card and the border 8, which leaves a gold line of 3 inside a
  // brick one of 5. Both follow r.
  Box(window, "Border", {r.x - 8, r.y - 8, r.w + 16, r.h + 16}, kBrick);
  Box(window, "Inlay", {r.x - 3, r.y - 3, r.w + 6, r.h + 6}, kGold);
  GameObject* card = Box(window, "Card", r, kCream)->gameObject();
  // Lets the card take touches on its bare parts, so they do not pass through to what lies behind.
  card->GetComponent<eng::Image>()->raycastTarget = true;
  Label(card, "Title", {300, 10, 380, 60}, shoptexts::kTitle, 44, kDeep, true);
  Button(card, "Close", {20, 16, 120, 52}, shoptexts::kClose, 26, kBrick, kCream, [shop] { shop->OnCloseClick(); });

  // Tabs read from the right: coins, gems, chests, free, the worker.
  struct TabDef {
    const char* name;
    const char* caption;
    const char* icon;
    CurrencyShop::Tab tab;
  };
  TabDef tabs[] = {{"TabCoin", shoptexts::kTabCoin, "🪙", CurrencyShop::Tab::Coin},
                   {"TabGem", shoptexts::kTabGem, "💎", CurrencyShop::Tab::Gem},
                   {"TabChest", shoptexts::kTabChest, "🧰", CurrencyShop::Tab::Chest},
                   {"TabFree", shoptexts::kTabFree, "🎁", CurrencyShop::Tab::Free},
                   {"TabWorker", workertexts::kTabWorker, "👷", CurrencyShop::Tab::Worker}};
  GameObject* tabRow = Node(card, "Tabs", {0, 76, 980, 76});
  for (int i = 0; i < 5; ++i) {
    // Buttons 176 wide at a pitch of 190 run leftwards: 794, 604, 414, 224, 34. A sixth would
    // start at -156, outside the card.
    float x = 794 - i * 190.f;
    // Created without a click handler, which needs the tab button component added to this object
    // further down.
    auto* b = Button(tabRow, tabs[i].name, {x, 6, 176, 64}, "", 1, kTabNormal, kInk, {});
    GameObject* g = b->gameObject();
    // Swells about its centre when selected.
    auto* rt = g->GetComponent<eng::RectTransform>();
    rt->pivot = {0.5f, 0.5f};
    // With a centre pivot the position means the button's centre, hence x + 176 / 2 and 6 + 64 / 2
    // = 38. Left as it was, the button would sit half its size off its place.
    rt->SetAnchoredPosition({x + 88, 38});
    Label(g, "Caption2", {6, 0, 120, 64}, tabs[i].caption, 30, kInk, true);
    Emoji(g, "Icon", {126, 10, 44, 44}, tabs[i].icon);
    auto* tb = g->AddComponent<CurrencyShop_TabButton>();
    tb->MyRect = g;
    tb->MyTab = tabs[i].tab;
    tb->MyImage = g->GetComponent<eng::Image>();
    tb->NormalColor = kTabNormal;
    tb->SelectedColor = kSaffron;
    b->onClick.AddListener([tb] { tb->OnClick(); });
    shop->TabButtons.push_back(tb);
  }

  shop->CoinTab = MakePage(card, "CoinTab", shoptexts::kCoinTabHint);
  shop->GemTab = MakePage(card, "GemTab", shoptexts::kGemTabHint);
  shop->ChestTab = MakePage(card, "ChestTab", shoptexts::kChestTabHint);
  // These two take the same rectangle as the pages from MakePage, so tabs swap in place, but they
  // are bare nodes filled by their own builders.
  shop->FreeTab = Node(card, "FreeTab", {30, 160, 920, 420});
  shop->WorkerTab = Node(card, "WorkerTab", {30, 160, 920, 420});
  BuildWorkerTab(shop->WorkerTab);
  // One row per offer of the database.
  const CurrencyDB& db = CurrencyDB::Instance();
  shop->CoinTab_ItemButtons = MakeRows(shop->CoinTab, db.Coins.size(), "🪙");
  shop->GemTab_ItemButtons = MakeRows(shop->GemTab, db.Gems.size(), "💎");
  shop->ChestTab_ItemButtons = MakeRows(shop->ChestTab, db.Chests.size(), "🧰");
  // The component has to exist before BuildFreeTab runs: the buttons capture it and its fields are
  // filled there.
  auto* free = shop->FreeTab->AddComponent<CurrencyShop_FreeTab>();
  BuildFreeTab(shop->FreeTab, free);
  free->TelegramURL = Text(scene, "CurrencyShop_FreeTab/TelegramURL", "https://t.me/saffron_game");
  free->InstagramURL = Text(scene, "CurrencyShop_FreeTab/InstagramURL", "https://www.instagram.com/saffron_game");
  free->ShareSubject = Text(scene, "CurrencyShop_FreeTab/ShareSubject", "زعفرون");
  // The built-in share texts differ only in the address at their end, so a change of wording has
  // to be made in both.
  free->ShareDesc = Text(
      scene, "CurrencyShop_FreeTab/ShareDesc",
      "زعفرون رو بازی کن؛ یه رستوران ایرانی که خودت می‌گردونیش! https://cafebazaar.ir/app/ir.saffron.game");
  free->ShareDescMyket = Text(
      scene, "CurrencyShop_FreeTab/ShareDescMyket",
      "زعفرون رو بازی کن؛ یه رستوران ایرانی که خودت می‌گردونیش! https://myket.ir/app/ir.saffron.game");
  free->SecondToConfirm =
      scene ? eng::SceneValues(*scene).Number("CurrencyShop_FreeTab/SecondToConfirm", 3, 0, 600) : 3;
  // The shop gets the Window and not the root that carries the component and its canvas, so
  // switching the window off leaves the component's own object active.
  shop->MyGameObject = window;

  BuildHouseAd(coreRoot);
  return shop;
}
