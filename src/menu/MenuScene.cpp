// The Menu scene: the street behind everything, the two rooms that slide over it, and the pages
// (episode list, options, credits) that open on top. Texts, scenery and tunings come from
// assets/scenes/Menu.json (written by tools/menu/make_menu_json.py).
#include <memory>

#include "core/MainManager.h"
#include "core/UiKit.h"
#include "menu/Menu.h"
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
using nlohmann::json;
using namespace uikit;

namespace {

const Color kInk = Color::FromHex("#3D2B1F");
const Color kCream = Color::FromHex("#FFF3DC");
const Color kSaffron = Color::FromHex("#F4A300");
const Color kBrick = Color::FromHex("#B5523B");
const Color kGold = Color::FromHex("#FFD166");
const Color kDeep = Color::FromHex("#7F3424");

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
  Box(page, "Border", {r.x - 8, r.y - 8, r.w + 16, r.h + 16}, kBrick);
  Box(page, "Inlay", {r.x - 3, r.y - 3, r.w + 6, r.h + 6}, kGold);
  GameObject* card = Box(page, "Card", r, kCream)->gameObject();
  card->GetComponent<eng::Image>()->raycastTarget = true;  // taps on the card stay on the card
  Label(card, "Title", {0, 16, r.w, 60}, title, 44, kDeep, true);
  Button(card, "Close", {20, 20, 120, 52}, close, 26, kBrick, kCream, std::move(onClose));
  return card;
}

// Slides the rooms: "Go" true moves the first room out to the left and the second in from the right.
std::shared_ptr<eng::AnimatorController> RoomsController(float seconds) {
  auto c = std::make_shared<eng::AnimatorController>();
  c->name = "Menu/Rooms";
  c->AddBool("Go");
  auto& idle = c->AddClip("FirstIdle", 0);
  idle.AddCurve("FirstRoom", "position.x", {{0, 0}});
  idle.AddCurve("SecondRoom", "position.x", {{0, 1280}});
  auto& in = c->AddClip("ToSecond", seconds);
  in.AddCurve("FirstRoom", "position.x", {{0, 0}, {seconds, -1280}});
  in.AddCurve("SecondRoom", "position.x", {{0, 1280}, {seconds, 0}});
  auto& out = c->AddClip("ToFirst", seconds);
  out.AddCurve("FirstRoom", "position.x", {{0, -1280}, {seconds, 0}});
  out.AddCurve("SecondRoom", "position.x", {{0, 0}, {seconds, 1280}});
  c->AddState("FirstIdle", "FirstIdle");
  c->AddState("ToSecond", "ToSecond");
  c->AddState("ToFirst", "ToFirst");
  c->defaultState = "FirstIdle";
  c->AddTransition("FirstIdle", "ToSecond").If("Go");
  c->AddTransition("ToFirst", "ToSecond").If("Go");
  c->AddTransition("ToSecond", "ToFirst").IfNot("Go");
  return c;
}

// A gentle breathing of the "tap to enter" hint.
std::shared_ptr<eng::AnimatorController> PulseController() {
  auto c = std::make_shared<eng::AnimatorController>();
  c->name = "Menu/Pulse";
  auto& clip = c->AddClip("Pulse", 1.6f, true);
  clip.AddCurve("", "scale.x", {{0, 1}, {0.8f, 1.07f}, {1.6f, 1}});
  clip.AddCurve("", "scale.y", {{0, 1}, {0.8f, 1.07f}, {1.6f, 1}});
  c->AddState("Pulse", "Pulse");
  return c;
}

// Pauses the credits while dragged, and lets the finger push them along.
class CreditsDrag : public eng::Component, public eng::DragHandler {
 public:
  CreditsWindow* window = nullptr;
  void OnBeginDrag(const eng::PointerEvent&) override { if (window) window->DragStarted(); }
  void OnDrag(const eng::PointerEvent& e) override {
    if (window && window->contentTransform) window->contentTransform->transform.localPosition.y += e.delta.y;
  }
  void OnEndDrag(const eng::PointerEvent&) override { if (window) window->DragEnded(); }
};

void BuildFirstRoom(GameObject* room, Menu* menu, const Texts& tx) {
  // The whole screen is the button: any tap enters.
  auto* hit = Fill(room, "Enter")->AddComponent<eng::Image>();
  hit->color = Color::Clear();
  hit->gameObject()->AddComponent<eng::Button>()->onClick.AddListener([menu] { menu->OnFirstScreenClick(); });
  Label(room, "TitleShadow", {404, 4, 480, 130}, tx("Title"), 108, Color(0.35f, 0.12f, 0.05f, 0.55f), true);
  Label(room, "Title", {400, 0, 480, 130}, tx("Title"), 108, kCream, true);
  Label(room, "Saffron", {400, 124, 480, 28}, "S A F F R O N", 20, kDeep, true);
  Box(room, "TaglineBand", {240, 612, 800, 52}, Color(0.16f, 0.10f, 0.08f, 0.55f), "roundrect");
  Label(room, "Tagline", {240, 612, 800, 52}, tx("Tagline"), 30, kCream);
  auto* hint = Label(room, "TapHint", {440, 668, 400, 44}, tx("TapHint"), 30, kGold, true);
  hint->gameObject()->AddComponent<eng::Animator>(PulseController());
}

void BuildSecondRoom(GameObject* room, Menu* menu, const Texts& tx) {
  Label(room, "TitleShadow", {522, 14, 240, 90}, tx("Title"), 72, Color(0.35f, 0.12f, 0.05f, 0.55f), true);
  Label(room, "Title", {520, 10, 240, 90}, tx("Title"), 72, kCream, true);
  Box(room, "BoardBorder", {422, 292, 436, 376}, kGold);
  Box(room, "Board", {428, 298, 424, 364}, Color(0.24f, 0.17f, 0.12f, 0.94f));
  auto* play = Button(room, "Play", {460, 322, 360, 100}, tx("Play"), 46, kSaffron, kInk, [menu] { menu->OnPlayClick(); });
  Emoji(play->gameObject(), "Icon", {26, 22, 56, 56}, "▶️");
  auto* options = Button(room, "Options", {460, 442, 360, 86}, tx("Options"), 36, kCream, kInk, [menu] { menu->OnOptionClick(); });
  Emoji(options->gameObject(), "Icon", {28, 18, 50, 50}, "⚙️");
  auto* credits = Button(room, "Credits", {460, 548, 360, 86}, tx("Credits"), 36, kCream, kInk, [menu] { menu->ShowCredits(); });
  Emoji(credits->gameObject(), "Icon", {28, 18, 50, 50}, "📜");
  Button(room, "Back", {24, 24, 180, 64}, tx("Back"), 30, kBrick, kCream, [menu] { menu->OnBackToFirstScreenClick(); });
  // A shift can be played straight from the menu until the story street leads to the restaurant.
  auto* shift = Button(room, "Restaurant", {878, 352, 376, 96}, tx("Restaurant"), 31, kSaffron, kInk, [] {
    if (MainManager* mm = MainManager::Instance()) mm->PlayFreeMarketGame();
  });
  Emoji(shift->gameObject(), "Icon", {16, 24, 52, 52}, "🍳");

  // Services this build does not have yet; Menu hides them at start.
  auto* phone = Button(room, "Phone", {1160, 600, 96, 96}, "", 1, kCream, kInk, [menu] { menu->OnPhoneClick(); });
  Emoji(phone->gameObject(), "Icon", {16, 16, 64, 64}, "📱");
  auto* store = Button(room, "Store", {1050, 600, 96, 96}, "", 1, kCream, kInk, [menu] { menu->OnStoreClick(); });
  Emoji(store->gameObject(), "Icon", {16, 16, 64, 64}, "🛒");
  auto* promo = Button(room, "Promotion", {24, 600, 96, 96}, "", 1, kCream, kInk, [menu] { menu->OnDelmoAdClick(); });
  Emoji(promo->gameObject(), "Icon", {16, 16, 64, 64}, "🎮");
  GameObject* games = Node(room, "PromotedGames", {140, 600, 220, 96});
  Button(games, "Game1", {0, 0, 96, 96}, "", 1, kCream, kInk, [menu] { menu->OnGame1Click(); });
  Button(games, "Game2", {112, 0, 96, 96}, "", 1, kCream, kInk, [menu] { menu->OnGame2Click(); });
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
  Cover(page, "Cover", 0.6f);
  auto* list = page->AddComponent<Menu_SelectEpisode>();
  GameObject* card = PageCard(page, {260, 60, 760, 610}, tx("EpisodesTitle"), tx("Close"), [list] { list->Deactive(); });
  for (int i = 0; i < 3; ++i) {
    std::string n = std::to_string(i);
    auto* row = Button(card, "Episode" + n, {60, 100 + i * 112.f, 640, 96}, "", 1, Color::FromHex("#F6D9A8"), kInk, {});
    GameObject* g = row->gameObject();
    auto* number = Label(g, "Number", {220, 8, 396, 34}, tx("Episode" + n), 26, kBrick, true);
    number->alignment = eng::Text::HAlign::Right;
    auto* name = Label(g, "Name", {160, 40, 456, 50}, "", 36, kInk, true);
    name->alignment = eng::Text::HAlign::Right;
    auto* b = g->AddComponent<Menu_SelectEpisode_Button>();
    b->_nameText = name;
    b->_lockObj = Emoji(g, "Lock", {24, 20, 56, 56}, "🔒")->gameObject();
    b->_tickObj = Emoji(g, "Tick", {92, 20, 56, 56}, "✅")->gameObject();
    row->onClick.AddListener([b] { b->OnClick(); });
    list->_buttons.push_back(b);
  }
  auto* start = Button(card, "Start", {130, 460, 500, 104}, "", 1, kSaffron, kInk, [list] { list->OnClickContune(); });
  auto* caption = Label(start->gameObject(), "Caption", {0, 0, 500, 104}, "", 38, kInk, true);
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
  GameObject* content = Node(page, "Content", {0, 0, 1280, 0});
  content->GetComponent<eng::RectTransform>()->Place({0, 0}, {0, 0}, {1280, 0});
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
      float h = text.empty() ? size : size * 1.45f;
      Label(content, "Line" + std::to_string(n++), {140, y, 1000, h}, text, size, values.Colour(at + "color", kCream),
            values.Flag(at + "bold", false));
      y += h + gap;
    }
  }
  content->GetComponent<eng::RectTransform>()->sizeDelta = {1280, y};
  credits->_window = page;
  credits->contentTransform = content;
  credits->startY = eng::SceneValues(scene).Number("CreditsWindow/startY", 720, 0, 4000);
  credits->endY = -y;  // the last line has left the top of the screen
  credits->speed = eng::SceneValues(scene).Number("CreditsWindow/speed", 55, 1, 1000);
  auto* drag = cover->gameObject()->AddComponent<CreditsDrag>();
  drag->window = credits;
  Button(page, "Close", {24, 24, 160, 60}, close, 28, kBrick, kCream, [credits] { credits->Deactivate(); });
  return credits;
}

Menu_Options* BuildOptions(GameObject* canvas, const eng::Scene& scene, CreditsWindow* credits, const Texts& tx) {
  GameObject* page = Fill(canvas, "Options");
  Cover(page, "Cover", 0.6f);
  auto* options = page->AddComponent<Menu_Options>();
  GameObject* card = PageCard(page, {340, 100, 600, 520}, tx("Options"), tx("Close"), [options] { options->Deactive(); });
  options->_musicToggle = Switch(card, "Music", {90, 110, 420, 76}, tx("Music"), [options](bool) { options->OnMusicToggleClick(); });
  options->_dialogueToggle =
      Switch(card, "Dialogue", {90, 200, 420, 76}, tx("Dialogue"), [options](bool) { options->OnDialoguesToggleClick(); });
  auto* b = Button(card, "Credits", {120, 310, 360, 86}, tx("Credits"), 34, kSaffron, kInk, [options] { options->OnCreditsClick(); });
  Emoji(b->gameObject(), "Icon", {24, 18, 50, 50}, "📜");
  auto* version = Label(card, "Version", {20, 440, 560, 40}, "", 20, Color::FromHex("#8A7560"));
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
  second->transform.localPosition.x = 1280;
  BuildSecondRoom(second, menu, tx);
  menu->baseAnimator = rooms->AddComponent<eng::Animator>(RoomsController(values.Number("Menu/RoomSlideSeconds", 0.45f, 0.05f, 5)));

  menu->_selectEpisode = BuildEpisodeList(canvasObj, tx);
  menu->_credits = BuildCredits(canvasObj, scene, tx("Close"));
  // The options page opens its credits above itself, so the credits are built last (drawn on top).
  GameObject* credits = menu->_credits->gameObject();
  menu->_options = BuildOptions(canvasObj, scene, menu->_credits, tx);
  credits->SetAsLastSibling();
}
