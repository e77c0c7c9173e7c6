// The Menu scene: the street behind everything, the two rooms that slide over it, and the pages
// (episode list, options, credits) that open on top. Texts, scenery and tunings come from
// assets/scenes/Menu.json (written by tools/menu/make_menu_json.py).
#include <memory>

#include "core/MainManager.h"
#include "core/UiKit.h"
#include "menu/Menu.h"
#include "narrative/ConversationOptions.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/PointerEvents.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/StaticBatch.h"
#include "engine/SceneValues.h"
#include "engine/Text.h"
#include "engine/Toggle.h"

using eng::Color;
using eng::GameObject;
using eng::Rect;
using eng::Vec2;
using nlohmann::json;
using namespace uikit;

namespace {

using namespace uikit::palette;

const Color kTitleShadow{0.35f, 0.12f, 0.05f, 0.55f};

// Screen layout, in reference pixels (1280 x 720): rects are {x, y, w, h} from the top-left.
constexpr float kScreenWidth = 1280;  // the second room waits one screen to the right
constexpr Vec2 kFirstShadow{4, 4};    // of a title's shadow, right and down
constexpr Vec2 kSecondShadow{2, 4};
// A page's card: a brick border and a gold inlay around it, the title and a close button on it.
constexpr float kCardBorder = 8;
constexpr float kCardInlay = 3;
constexpr float kCardTitleY = 16;
constexpr float kCardTitleHeight = 60;
constexpr int kCardTitleText = 44;
constexpr Rect kCardClose{20, 20, 120, 52};
constexpr int kCardCloseText = 26;
// The first room: the big title with its Latin name under it, the tagline on a band, the hint.
constexpr Rect kFirstTitle{400, 0, 480, 130};
constexpr int kFirstTitleText = 108;
constexpr Rect kLatinName{400, 124, 480, 28};
constexpr int kLatinNameText = 20;
constexpr Rect kTagline{240, 612, 800, 52};
constexpr int kTaglineText = 30;
constexpr Rect kTapHint{440, 668, 400, 44};
constexpr int kTapHintText = 30;
// The second room: a smaller title, the board of play, options and credits, the back button.
constexpr Rect kSecondTitle{520, 10, 240, 90};
constexpr int kSecondTitleText = 72;
constexpr Rect kBoardBorder{422, 292, 436, 376};
constexpr Rect kBoard{428, 298, 424, 364};
constexpr Rect kPlay{460, 322, 360, 100};
constexpr int kPlayText = 46;
constexpr Rect kPlayIcon{26, 22, 56, 56};
constexpr Rect kOptions{460, 442, 360, 86};
constexpr Rect kCredits{460, 548, 360, 86};
constexpr int kBoardButtonText = 36;
constexpr Rect kBoardButtonIcon{28, 18, 50, 50};
constexpr Rect kBack{24, 24, 180, 64};
constexpr int kBackText = 30;
constexpr Rect kRestaurant{878, 352, 376, 96};
constexpr int kRestaurantText = 31;
constexpr Rect kRestaurantIcon{16, 24, 52, 52};
// Round service buttons along the bottom edge (hidden until the build has the service).
constexpr float kServiceY = 600;
constexpr float kServiceSize = 96;
constexpr Rect kServiceIcon{16, 16, 64, 64};
constexpr float kPhoneX = 1160;
constexpr float kStoreX = 1050;
constexpr float kPromotionX = 24;
constexpr Rect kPromotedGames{140, kServiceY, 220, kServiceSize};
constexpr float kGame2X = 112;  // inside the promoted games' row
// The native advert slot under the restaurant button: the advert's icon at its right, its headline,
// and the advert mark in its corner.
constexpr Rect kNativeSlot{878, 470, 376, 96};
constexpr Rect kNativeIcon{300, 16, 64, 64};
constexpr Rect kNativeHeadline{12, 0, 280, 96};
constexpr int kNativeHeadlineText = 24;
constexpr Rect kAdMark{8, 4, 60, 22};
constexpr int kAdMarkText = 16;
// The episode list: three rows, then the start button.
constexpr Rect kEpisodeCard{260, 60, 760, 610};
constexpr int kEpisodeRows = 3;
constexpr float kEpisodeRowTop = 100;
constexpr float kEpisodeRowStep = 112;
constexpr Vec2 kEpisodeRowPos{60, 0};  // x; y from kEpisodeRowTop
constexpr Vec2 kEpisodeRowSize{640, 96};
constexpr Rect kEpisodeNumber{220, 8, 396, 34};
constexpr int kEpisodeNumberText = 26;
constexpr Rect kEpisodeName{160, 40, 456, 50};
constexpr int kEpisodeNameText = 36;
constexpr Rect kEpisodeLock{24, 20, 56, 56};
constexpr Rect kEpisodeTick{92, 20, 56, 56};
constexpr Rect kEpisodeStart{130, 460, 500, 104};
constexpr int kEpisodeStartText = 38;
// The credits: lines centred in a column, the close button in the corner.
constexpr float kCreditsLineX = 140;
constexpr float kCreditsLineWidth = 1000;
constexpr float kCreditsLineHeight = 1.45f;  // times the text size; an empty line is one size high
constexpr Rect kCreditsClose{24, 24, 160, 60};
constexpr int kCreditsCloseText = 28;
// The options: two switches, the credits button, the version line.
constexpr float kPageDim = 0.6f;  // the cover behind the episode list and the options
constexpr Rect kOptionsCard{290, 30, 700, 660};
constexpr Rect kMusicSwitch{140, 110, 420, 76};
constexpr Rect kDialogueSwitch{140, 200, 420, 76};
constexpr Rect kConversationOptions{40, 290, 620, 170};  // typing speed and auto-advance
constexpr Rect kOptionsCredits{170, 470, 360, 86};
constexpr int kOptionsCreditsText = 34;
constexpr Rect kOptionsCreditsIcon{24, 18, 50, 50};
constexpr Rect kVersion{20, 590, 660, 40};
constexpr int kVersionText = 20;

Rect Moved(Rect r, Vec2 by) { return {r.x + by.x, r.y + by.y, r.w, r.h}; }
Rect Grown(Rect r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }
Rect At(float x, float y, float size) { return {x, y, size, size}; }

struct Texts {
  const eng::SceneValues& values;
  std::string operator()(const std::string& key) const {
    if (const json* entry = eng::SceneValueNode(values.scene(), "Texts/" + key); entry && entry->is_object())
      return values.Text("Texts/" + key + "/text", "");
    eng::Log::Error("Menu: no text '" + key + "' in scenes/Menu.json");
    return {};
  }
};

// A card with a brick border, the page's title, and a close button in its top-left corner.
GameObject* PageCard(GameObject* page, Rect r, const std::string& title, const std::string& close,
                     std::function<void()> onClose) {
  Box(page, "Border", Grown(r, kCardBorder), kBrick);
  Box(page, "Inlay", Grown(r, kCardInlay), kGold);
  GameObject* card = Box(page, "Card", r, kCream)->gameObject();
  card->GetComponent<eng::Image>()->raycastTarget = true;  // taps on the card stay on the card
  Label(card, "Title", {0, kCardTitleY, r.w, kCardTitleHeight}, title, kCardTitleText, kDeep, true);
  Button(card, "Close", kCardClose, close, kCardCloseText, kBrick, kCream, std::move(onClose));
  return card;
}

// Slides the rooms: "Go" true moves the first room out to the left and the second in from the right.
std::shared_ptr<eng::AnimatorController> RoomsController(float seconds) {
  auto c = std::make_shared<eng::AnimatorController>();
  c->name = "Menu/Rooms";
  c->AddBool("Go");
  auto& idle = c->AddClip("FirstIdle", 0);
  idle.AddCurve("FirstRoom", "position.x", {{0, 0}});
  idle.AddCurve("SecondRoom", "position.x", {{0, kScreenWidth}});
  auto& in = c->AddClip("ToSecond", seconds);
  in.AddCurve("FirstRoom", "position.x", {{0, 0}, {seconds, -kScreenWidth}});
  in.AddCurve("SecondRoom", "position.x", {{0, kScreenWidth}, {seconds, 0}});
  auto& out = c->AddClip("ToFirst", seconds);
  out.AddCurve("FirstRoom", "position.x", {{0, -kScreenWidth}, {seconds, 0}});
  out.AddCurve("SecondRoom", "position.x", {{0, 0}, {seconds, kScreenWidth}});
  c->AddState("FirstIdle", "FirstIdle");
  c->AddState("ToSecond", "ToSecond");
  c->AddState("ToFirst", "ToFirst");
  c->defaultState = "FirstIdle";
  c->AddTransition("FirstIdle", "ToSecond").If("Go");
  c->AddTransition("ToFirst", "ToSecond").If("Go");
  c->AddTransition("ToSecond", "ToFirst").IfNot("Go");
  return c;
}

// The "tap to enter" hint breathes twice, then rests for the rest of 16 s: it still catches the
// eye, and a screen that stands still costs no battery (every breath redraws the whole frame).
std::shared_ptr<eng::AnimatorController> PulseController() {
  auto c = std::make_shared<eng::AnimatorController>();
  c->name = "Menu/Pulse";
  auto& clip = c->AddClip("Pulse", 16, true);
  clip.AddCurve("", "scale.x", {{0, 1}, {0.8f, 1.07f}, {1.6f, 1}, {2.4f, 1.07f}, {3.2f, 1}});
  clip.AddCurve("", "scale.y", {{0, 1}, {0.8f, 1.07f}, {1.6f, 1}, {2.4f, 1.07f}, {3.2f, 1}});
  c->AddState("Pulse", "Pulse");
  return c;
}

// Pauses the credits while dragged, and lets the finger push them along.
class CreditsDrag : public eng::Component, public eng::DragHandler {
 public:
  CreditsWindow* window = nullptr;
  void OnBeginDrag(const eng::PointerEvent&) override {
    if (window) window->DragStarted();
  }
  void OnDrag(const eng::PointerEvent& e) override {
    if (window && window->contentTransform) window->contentTransform->transform.localPosition.y += e.delta.y;
  }
  void OnEndDrag(const eng::PointerEvent&) override {
    if (window) window->DragEnded();
  }
};

void BuildFirstRoom(GameObject* room, Menu* menu, const Texts& tx) {
  // The whole screen is the button: any tap enters.
  auto* hit = Fill(room, "Enter")->AddComponent<eng::Image>();
  hit->color = Color::Clear();
  hit->gameObject()->AddComponent<eng::Button>()->onClick.AddListener([menu] { menu->OnFirstScreenClick(); });
  Label(room, "TitleShadow", Moved(kFirstTitle, kFirstShadow), tx("Title"), kFirstTitleText, kTitleShadow, true);
  Label(room, "Title", kFirstTitle, tx("Title"), kFirstTitleText, kCream, true);
  Label(room, "Saffron", kLatinName, "S A F F R O N", kLatinNameText, kDeep, true);
  Box(room, "TaglineBand", kTagline, Color(0.16f, 0.10f, 0.08f, 0.55f), "roundrect");
  Label(room, "Tagline", kTagline, tx("Tagline"), kTaglineText, kCream);
  auto* hint = Label(room, "TapHint", kTapHint, tx("TapHint"), kTapHintText, kGold, true);
  hint->gameObject()->AddComponent<eng::Animator>(PulseController());
}

void BuildSecondRoom(GameObject* room, Menu* menu, const Texts& tx) {
  Label(room, "TitleShadow", Moved(kSecondTitle, kSecondShadow), tx("Title"), kSecondTitleText, kTitleShadow, true);
  Label(room, "Title", kSecondTitle, tx("Title"), kSecondTitleText, kCream, true);
  Box(room, "BoardBorder", kBoardBorder, kGold);
  Box(room, "Board", kBoard, Color(0.24f, 0.17f, 0.12f, 0.94f));
  auto* play = Button(room, "Play", kPlay, tx("Play"), kPlayText, kSaffron, kInk, [menu] { menu->OnPlayClick(); });
  Emoji(play->gameObject(), "Icon", kPlayIcon, "▶️");
  auto* options = Button(room, "Options", kOptions, tx("Options"), kBoardButtonText, kCream, kInk,
                         [menu] { menu->OnOptionClick(); });
  Emoji(options->gameObject(), "Icon", kBoardButtonIcon, "⚙️");
  auto* credits =
      Button(room, "Credits", kCredits, tx("Credits"), kBoardButtonText, kCream, kInk, [menu] { menu->ShowCredits(); });
  Emoji(credits->gameObject(), "Icon", kBoardButtonIcon, "📜");
  Button(room, "Back", kBack, tx("Back"), kBackText, kBrick, kCream, [menu] { menu->OnBackToFirstScreenClick(); });
  // A shift can be played straight from the menu until the story street leads to the restaurant.
  auto* shift = Button(room, "Restaurant", kRestaurant, tx("Restaurant"), kRestaurantText, kSaffron, kInk, [] {
    if (MainManager* mm = MainManager::Instance()) mm->PlayFreeMarketGame();
  });
  Emoji(shift->gameObject(), "Icon", kRestaurantIcon, "🍳");

  // Services this build does not have yet; Menu hides them at start.
  auto* phone = Button(room, "Phone", At(kPhoneX, kServiceY, kServiceSize), "", 1, kCream, kInk,
                       [menu] { menu->OnPhoneClick(); });
  Emoji(phone->gameObject(), "Icon", kServiceIcon, "📱");
  auto* store = Button(room, "Store", At(kStoreX, kServiceY, kServiceSize), "", 1, kCream, kInk,
                       [menu] { menu->OnStoreClick(); });
  Emoji(store->gameObject(), "Icon", kServiceIcon, "🛒");
  auto* promo = Button(room, "Promotion", At(kPromotionX, kServiceY, kServiceSize), "", 1, kCream, kInk,
                       [menu] { menu->OnDelmoAdClick(); });
  Emoji(promo->gameObject(), "Icon", kServiceIcon, "🎮");
  GameObject* games = Node(room, "PromotedGames", kPromotedGames);
  Button(games, "Game1", At(0, 0, kServiceSize), "", 1, kCream, kInk, [menu] { menu->OnGame1Click(); });
  Button(games, "Game2", At(kGame2X, 0, kServiceSize), "", 1, kCream, kInk, [menu] { menu->OnGame2Click(); });
  // The native advert slot, under the restaurant button; AdNetworkMainMenu shows it once loaded.
  GameObject* nativeSlot = Node(room, "NativeAdSlot", kNativeSlot);
  auto* native = Button(nativeSlot, "NativeAd", {0, 0, kNativeSlot.w, kNativeSlot.h}, "", 1, kCream, kInk, {});
  auto* slot = nativeSlot->AddComponent<AdNetworkMainMenu>();
  slot->HamsanButtonObj = native->gameObject();
  slot->hamsanRect = native->gameObject();
  slot->HamsanButtonImage = Emoji(native->gameObject(), "Icon", kNativeIcon, "📣");
  slot->HamsanButtonText =
      Label(native->gameObject(), "Headline", kNativeHeadline, "", kNativeHeadlineText, kInk, true);
  slot->HamsanButtonText->alignment = eng::Text::HAlign::Right;
  // تبلیغ (advert): the mark every native advert carries.
  Label(native->gameObject(), "AdMark", kAdMark, "ﻎﯿﻠﺒﺗ", kAdMarkText, Color::FromHex("#8A7560"));
  native->onClick.AddListener([slot] { slot->OnHamsanClick(); });
  menu->phoneButton = phone->gameObject();
  menu->storeButton = store->gameObject();
  menu->promotionButton = promo->gameObject();
  menu->promotedGamesObj = games;
#ifdef SAFFRON_DEV
  Button(room, "DevAddCoin", {1190, 666, 80, 44}, "+coin", 18, Color(1, 1, 1, 0.5f), kInk, [menu] { menu->AddCoin(); });
#endif
}

Menu_SelectEpisode* BuildEpisodeList(GameObject* canvas, const Texts& tx) {
  GameObject* page = Fill(canvas, "SelectEpisode");
  Cover(page, "Cover", kPageDim);
  auto* list = page->AddComponent<Menu_SelectEpisode>();
  GameObject* card = PageCard(page, kEpisodeCard, tx("EpisodesTitle"), tx("Close"), [list] { list->Deactive(); });
  for (int i = 0; i < kEpisodeRows; ++i) {
    std::string n = std::to_string(i);
    auto* row = Button(card, "Episode" + n,
                       {kEpisodeRowPos.x, kEpisodeRowTop + i * kEpisodeRowStep, kEpisodeRowSize.x, kEpisodeRowSize.y},
                       "", 1, Color::FromHex("#F6D9A8"), kInk, {});
    GameObject* g = row->gameObject();
    auto* number = Label(g, "Number", kEpisodeNumber, tx("Episode" + n), kEpisodeNumberText, kBrick, true);
    number->alignment = eng::Text::HAlign::Right;
    auto* name = Label(g, "Name", kEpisodeName, "", kEpisodeNameText, kInk, true);
    name->alignment = eng::Text::HAlign::Right;
    auto* b = g->AddComponent<Menu_SelectEpisode_Button>();
    b->_nameText = name;
    b->_lockObj = Emoji(g, "Lock", kEpisodeLock, "🔒")->gameObject();
    b->_tickObj = Emoji(g, "Tick", kEpisodeTick, "✅")->gameObject();
    row->onClick.AddListener([b] { b->OnClick(); });
    list->_buttons.push_back(b);
  }
  auto* start = Button(card, "Start", kEpisodeStart, "", 1, kSaffron, kInk, [list] { list->OnClickContune(); });
  auto* caption = Label(start->gameObject(), "Caption", {0, 0, kEpisodeStart.w, kEpisodeStart.h}, "", kEpisodeStartText,
                        kInk, true);
  list->_startButtonText = caption;
  list->_obj = page;
  list->newEpisodeText = tx("NewEpisode");
  list->contuneEpisodeText = tx("ContuneEpisode");
  list->freePlayText = tx("FreePlay");
  list->notReadyLine1 = tx("NotReady1");
  list->notReadyLine2 = tx("NotReady2");
  return list;
}

CreditsWindow* BuildCredits(GameObject* canvas, const eng::Scene& scene, const std::string& close) {
  GameObject* page = Fill(canvas, "Credits");
  auto* cover = Cover(page, "Cover", 1.0f);  // opaque: nothing of the options page shows through
  auto* credits = page->AddComponent<CreditsWindow>();
  GameObject* content = Node(page, "Content", {0, 0, kScreenWidth, 0});
  content->GetComponent<eng::RectTransform>()->Place({0, 0}, {0, 0}, {kScreenWidth, 0});
  float y = 0;
  const float gap = eng::SceneValues(scene).Number("CreditsWindow/lineGap", 14, 0, 200);
  if (const json* lines = eng::SceneValueNode(scene, "Credits"); lines && lines->is_array()) {
    const eng::SceneValues values(scene);
    int n = 0;
    for (size_t i = 0; i < lines->size(); ++i) {
      if (!(*lines)[i].is_object()) continue;
      const std::string at = "Credits/" + std::to_string(i) + "/";
      int size = values.Int(at + "size", 28, 4, 400);
      std::string text = values.Text(at + "text", "");
      float h = text.empty() ? size : size * kCreditsLineHeight;
      Label(content, "Line" + std::to_string(n++), {kCreditsLineX, y, kCreditsLineWidth, h}, text, size,
            values.Colour(at + "color", kCream), values.Flag(at + "bold", false));
      y += h + gap;
    }
  }
  content->GetComponent<eng::RectTransform>()->sizeDelta = {kScreenWidth, y};
  credits->_window = page;
  credits->contentTransform = content;
  credits->startY = eng::SceneValues(scene).Number("CreditsWindow/startY", 720, 0, 4000);
  credits->endY = -y;  // the last line has left the top of the screen
  credits->speed = eng::SceneValues(scene).Number("CreditsWindow/speed", 55, 1, 1000);
  auto* drag = cover->gameObject()->AddComponent<CreditsDrag>();
  drag->window = credits;
  Button(page, "Close", kCreditsClose, close, kCreditsCloseText, kBrick, kCream, [credits] { credits->Deactivate(); });
  return credits;
}

Menu_Options* BuildOptions(GameObject* canvas, const eng::Scene& scene, CreditsWindow* credits, const Texts& tx) {
  GameObject* page = Fill(canvas, "Options");
  Cover(page, "Cover", kPageDim);
  auto* options = page->AddComponent<Menu_Options>();
  GameObject* card = PageCard(page, kOptionsCard, tx("Options"), tx("Close"), [options] { options->Deactive(); });
  options->_musicToggle =
      Switch(card, "Music", kMusicSwitch, tx("Music"), [options](bool) { options->OnMusicToggleClick(); });
  options->_dialogueToggle =
      Switch(card, "Dialogue", kDialogueSwitch, tx("Dialogue"), [options](bool) { options->OnDialoguesToggleClick(); });
  Conversation::BuildOptionRows(card, kConversationOptions);
  auto* b = Button(card, "Credits", kOptionsCredits, tx("Credits"), kOptionsCreditsText, kSaffron, kInk,
                   [options] { options->OnCreditsClick(); });
  Emoji(b->gameObject(), "Icon", kOptionsCreditsIcon, "📜");
  auto* version = Label(card, "Version", kVersion, "", kVersionText, Color::FromHex("#8A7560"));
  options->_obj = page;
  options->_versionText = version;
  options->_credits = credits;
  options->BuildTag = eng::SceneValues(scene).Text("Menu_Options/BuildTag", "SFR");
  return options;
}

}  // namespace

void BuildMenuScene(eng::Scene& scene) {
  const eng::SceneValues values(scene);
  Texts tx{values};

  GameObject* root = GameObject::Create("Menu");
  auto* menu = root->AddComponent<Menu>();
  menu->Game1_CafeBazaarLink = values.Text("Menu/Game1_CafeBazaarLink", "");
  menu->Game1_MyketLink = values.Text("Menu/Game1_MyketLink", "");
  menu->Game2_CafeBazaarLink = values.Text("Menu/Game2_CafeBazaarLink", "");
  menu->Game2_MyketLink = values.Text("Menu/Game2_MyketLink", "");

  GameObject* canvasObj = GameObject::Create("MenuCanvas");
  canvasObj->AddComponent<eng::RectTransform>()->Stretch();
  canvasObj->AddComponent<eng::Canvas>()->sortOrder = 0;

  GameObject* street = Fill(canvasObj, "Street");
  street->AddComponent<eng::StaticBatch>();  // the scenery never moves: drawn from one cached picture
  BuildScenery(street, scene, "Scenery", "Texts");

  GameObject* rooms = Fill(canvasObj, "Rooms");
  BuildFirstRoom(Fill(rooms, "FirstRoom"), menu, tx);
  GameObject* second = Fill(rooms, "SecondRoom");
  second->transform.localPosition.x = kScreenWidth;
  BuildSecondRoom(second, menu, tx);
  menu->baseAnimator =
      rooms->AddComponent<eng::Animator>(RoomsController(values.Number("Menu/RoomSlideSeconds", 0.45f, 0.05f, 5)));

  menu->_selectEpisode = BuildEpisodeList(canvasObj, tx);
  menu->_credits = BuildCredits(canvasObj, scene, tx("Close"));
  // The options page opens its credits above itself, so the credits are built last (drawn on top).
  GameObject* credits = menu->_credits->gameObject();
  menu->_options = BuildOptions(canvasObj, scene, menu->_credits, tx);
  credits->SetAsLastSibling();
}
