/*
 * Shows a purchase question and reports the answer through a callback. Ask stores the callback and
 * price, fills the card and shows it; the buy button charges the wallet and the cancel button
 * declines, both ending in Answer, which hides the page and calls back once. While paying_ is set,
 * both buttons are ignored. Start also restores earlier purchases into the event registry, and
 * BuildShopPage assembles the objects and wires the buttons.
 */
#include "story/Story_ShopPage.h"

#include "core/MathHelper.h"
#include "core/UiKit.h"
#include "economy/CoinSystem.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "narrative/EventManager.h"
#include "narrative/PersianChar.h"
#include "narrative/StoryData.h"
#include "story/CityPurchases.h"

using eng::Color;
using eng::GameObject;
using eng::Rect;
using eng::Vec2;
using namespace uikit;
using namespace uikit::palette;

namespace {

// The page's layout, in reference pixels inside its card.
constexpr Vec2 kCardSize{620, 560};
// Glow and icon share a centre: 200 + 110 and 230 + 80 both give x 310, half the card's width, and
// 24 + 110 and 54 + 80 both give y 134. Moving one means moving the other.
constexpr Rect kGlow{200, 24, 220, 220};
constexpr Rect kIcon{230, 54, 160, 160};
constexpr Rect kTitle{30, 256, 560, 120};
constexpr int kTitleSize = 40;
constexpr Rect kBuy{130, 392, 360, 84};
constexpr int kBuySize = 32;
constexpr Rect kCancel{210, 484, 200, 56};
constexpr int kCancelSize = 28;
// Sparkles around the picture: where, how big.
constexpr Rect kSparkles[] = {{188, 40, 56, 56}, {380, 28, 44, 44}, {404, 170, 52, 52}, {176, 180, 40, 40}};

// "نه، ممنون" (no, thanks)
constexpr const char* kCancelText = "نه، ممنون";

Color Hex(const char* h) { return Color::FromHex(h); }

// A box of gaz: a blue tin with a red ribbon, two pieces of pistachio gaz in front.
void DrawGazBox(GameObject* art) {
  // Coordinates are local to the 160 by 160 icon area; the widest part, the second piece, ends at
  // 96 + 62 = 158.
  Box(art, "Shadow", {18, 134, 124, 16}, Rgb(0, 0, 0, 0.18f), "circle");
  Box(art, "Tin", {16, 54, 128, 84}, Hex("#2E5C8A"), "roundrect");
  Box(art, "Band", {16, 92, 128, 14}, Hex("#D9B45A"), "rect");
  Box(art, "Lid", {8, 36, 144, 28}, Hex("#4A86C0"), "roundrect");
  Box(art, "LidRim", {8, 58, 144, 6}, Hex("#D9B45A"), "rect");
  Box(art, "Ribbon", {72, 36, 16, 102}, Hex("#C0392B"), "rect");
  Box(art, "BowL", {46, 14, 34, 28}, Hex("#C0392B"), "circle");
  Box(art, "BowR", {80, 14, 34, 28}, Hex("#C0392B"), "circle");
  Box(art, "Knot", {70, 20, 20, 20}, Hex("#8E2A20"), "circle");
  // The pieces: soft white rounds dotted with pistachio.
  const Rect pieces[] = {{2, 112, 62, 40}, {96, 116, 62, 38}};
  for (int i = 0; i < 2; ++i) {
    GameObject* piece = Node(art, "Gaz" + std::to_string(i), pieces[i]);
    Box(piece, "Body", {0, 0, pieces[i].w, pieces[i].h}, Hex("#FBF6EA"), "circle");
    // Offsets inside the piece, not the box, so both pieces carry the same pattern.
    const Vec2 dots[] = {{14, 10}, {32, 18}, {44, 8}, {22, 24}, {40, 26}};
    for (int k = 0; k < 5; ++k) Box(piece, "Nut" + std::to_string(k), {dots[k].x, dots[k].y, 8, 6}, Hex("#7FA646"), "circle");
  }
}

}  // namespace

// Each '$' in the title is a line break. Lines are cut out first and shaped one by one, so "a$b"
// gives two separately shaped lines, and a '$' at the end leaves an empty last line.
std::string Story_ShopPage::TitleText(const std::string& title) {
  std::string out;
  size_t at = 0;
  while (true) {
    const size_t dollar = title.find('$', at);
    const std::string line = title.substr(at, dollar == std::string::npos ? std::string::npos : dollar - at);
    out += saffron::PersianText(line);
    if (dollar == std::string::npos) break;
    out += '\n';
    at = dollar + 1;
  }
  return out;
}

std::string Story_ShopPage::PriceText(int price) {
  std::string s = kPriceText;
  const size_t star = s.find('*');
  // Only the first star is replaced by the price; a text without one is returned unchanged.
  if (star != std::string::npos) s.replace(star, 1, saffron::MathHelper::GetStringWithComma(price));
  return s;
}

std::string Story_ShopPage::PictureFor(const std::string& name, const std::string& icon) const {
  auto it = Pictures.find(name);
  // A name that is not listed, or is listed with an empty picture, falls back to the given icon.
  return it != Pictures.end() && !it->second.empty() ? it->second : icon;
}

void Story_ShopPage::ShowIcon(const std::string& icon) {
  // The prefix selects a picture built from boxes instead of a sprite: "draw:GazBox" shows the
  // child of IconArt named "GazBox", the part after the five characters of the prefix, and hides
  // its siblings.
  const bool drawn = icon.rfind("draw:", 0) == 0;
  if (IconArt) {
    for (GameObject* c : IconArt->children()) c->SetActive(drawn && c->name() == icon.substr(5));
    IconArt->SetActive(drawn);
  }
  if (_iconImage) {
    // An empty icon hides the image as well, so neither kind of picture shows.
    _iconImage->gameObject()->SetActive(!drawn && !icon.empty());
    if (!drawn) _iconImage->SetSprite(icon);
  }
}

void Story_ShopPage::Ask(const std::string& icon, const std::string& title, int price,
                         std::function<void(bool)> onResult) {
  _end = std::move(onResult);
  _price = price;
  paying_ = false;
  ShowIcon(icon);
  if (_textTitle) _textTitle->text = TitleText(title);
  if (_textPrice) _textPrice->text = PriceText(price);
  if (Page) Page->SetActive(true);
}

void Story_ShopPage::OnBuyClick() {
  // Once answered (or while a charge is on its way) the page has nothing more to sell.
  if (!_end || paying_ || !IsShowing()) return;
  CoinSystem* wallet = CoinSystem::Instance();
  if (!wallet) {
    eng::Log::Error("Story_ShopPage: no wallet to pay " + std::to_string(_price) + " coins from");
    return;
  }
  // Set before the call, because the wallet may answer inside UseCoin; setting it afterwards would
  // then leave the page locked.
  paying_ = true;
  // The answer can come after the page is destroyed, so the callback holds a weak reference and
  // does nothing once the page is gone.
  eng::Weak<Story_ShopPage> self(this);
  wallet->UseCoin(_price, true, [self](bool taken) {
    Story_ShopPage* page = self.get();
    if (!page) return;
    page->paying_ = false;
    // Too few coins: the page stays and the wallet's shop opens on the coin tab.
    if (taken) page->Answer(true);
  });
}

void Story_ShopPage::OnCancelClick() {
  // No cancelling during a charge: _end has to stay in place to be told if the coins are taken.
  if (paying_ || !IsShowing()) return;
  Answer(false);
}

void Story_ShopPage::Answer(bool bought) {
  if (Page) Page->SetActive(false);
  // The callback is moved out and the page hidden before it runs, so it may call Ask again;
  // clearing afterwards would wipe the new question.
  auto end = std::move(_end);
  _end = nullptr;
  if (end) end(bought);
}

// Closes the page without calling back, unlike a cancel, which reports false.
void Story_ShopPage::Deactive() {
  if (Page) Page->SetActive(false);
  _end = nullptr;
  paying_ = false;
}

// Also false when a parent of the page is hidden, so clicks are ignored then and the sparkles
// stop.
bool Story_ShopPage::IsShowing() const { return Page && Page->activeInHierarchy(); }

void Story_ShopPage::Start() {
  auto* events = GameEvents::EventManager::Instance();
  StoryData* story = StoryData::Instance();
  if (!events || !story) return;
  // Needs both the registry and the story; the current episode and checkpoint are handed to
  // Restore, and the count it returns is only logged.
  const int raised = CityPurchases::Restore(*events, story->CurrentEpisode(), story->CurrentCheckPoint());
  if (raised) eng::Log::Info("Story_ShopPage: " + std::to_string(raised) + " purchases restored");
}

void Story_ShopPage::Update() {
  if (!IsShowing()) return;
  // Unscaled time keeps the sparkles turning when the game's time scale is 0.
  const float turn = rotateSpeed * eng::Time::unscaledDeltaTime;
  for (GameObject* s : sparklesTransform)
    if (s) s->transform.localRotation += turn;
}

Story_ShopPage* BuildShopPage(GameObject* canvas) {
  // The component sits on its own holder beside the page, not inside it, so hiding the page does
  // not disable the component.
  GameObject* holder = GameObject::Create("ShopHolder", canvas);
  holder->AddComponent<eng::RectTransform>()->Stretch();
  auto* shop = holder->AddComponent<Story_ShopPage>();
  GameObject* page = Fill(canvas, "ShopPage");
  Cover(page, "Dim", 0.55f);
  GameObject* card = Card(page, "Card", kCardSize, kCream, kSaffron);
  Box(card, "Glow", kGlow, Rgb(0xFF, 0xD1, 0x66, 0.55f), "circle");
  for (size_t i = 0; i < std::size(kSparkles); ++i)
    shop->sparklesTransform.push_back(Emoji(card, "Sparkle" + std::to_string(i), kSparkles[i], "✨")->gameObject());
  shop->_iconImage = Picture(Node(card, "Icon", kIcon), "", Color::White(), false);
  shop->_iconImage->preserveAspect = true;
  shop->IconArt = Node(card, "IconArt", kIcon);
  // This name is what an icon string must carry after "draw:", so renaming the node breaks the
  // match in ShowIcon.
  DrawGazBox(Node(shop->IconArt, "GazBox", {0, 0, kIcon.w, kIcon.h}));
  shop->_textTitle = Label(card, "Title", kTitle, "", kTitleSize, kInk, true);
  // The button's own label stays empty; the price label spans x 20 to 290, where the coin begins.
  eng::Button* buy = Button(card, "Buy", kBuy, "", 1, kSaffron, kInk, [shop] { shop->OnBuyClick(); });
  shop->_textPrice = Label(buy->gameObject(), "Price", {20, 0, 270, kBuy.h}, "", kBuySize, kInk, true);
  Emoji(buy->gameObject(), "Coin", {290, 16, 52, 52}, "🪙");
  Button(card, "Cancel", kCancel, saffron::PersianText(kCancelText), kCancelSize, kBrick, Color::White(),
         [shop] { shop->OnCancelClick(); });
  shop->Page = page;
  // Built hidden; Ask turns it on.
  page->SetActive(false);
  return shop;
}
