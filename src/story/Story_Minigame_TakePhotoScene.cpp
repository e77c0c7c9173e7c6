// The side scene "Story_Add_TakePhoto": the wide picture under its own viewfinder camera, and the
// camera's screen over it (frame corners, shot and skip buttons, the album board, the cards, the
// drag hint, the flash). Values: assets/scenes/Story_Add_TakePhoto.json, written by
// tools/story/make_photo_json.py (the picture's items, the subjects, the texts already shaped).
#include <nlohmann/json.hpp>

#include "core/UiKit.h"
#include "engine/Animator.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneValues.h"
#include "engine/Text.h"
#include "story/CityScenery.h"
#include "story/Story_Minigame_TakePhoto.h"

using eng::Color;
using eng::GameObject;
using eng::Rect;
using eng::Vec2;
using uikit::Rgb;

namespace {

constexpr int kPictureLayer = 9;         // only the viewfinder draws it
constexpr Vec2 kPictureOrigin{0, -400};  // far below the city, out of its camera's way
constexpr int kCanvasOrder = 15;  // under the city's screen: its conversations and loading page show over the game
constexpr int kCameraDepth = 50;
constexpr Color kBody = Rgb(0x22, 0x1E, 0x1B);
constexpr Color kBodyEdge = Rgb(0x3A, 0x33, 0x2E);
constexpr Color kCork = Rgb(0xA8, 0x76, 0x48);
constexpr Color kCorkEdge = Rgb(0x6B, 0x42, 0x26);
constexpr float kFrameThickness = 7, kFrameArm = 70;
constexpr float kCardBorder = 18;  // a print's white border, at full size

// The frame's corners: two bars a corner, just outside the view so a photo keeps none of them.
void BuildFrame(GameObject* canvas, Rect v, Story_Minigame_TakePhoto* game, std::vector<GameObject*>& shown) {
  GameObject* frame = uikit::Fill(canvas, "Frame");
  shown.push_back(frame);
  const float t = kFrameThickness, a = kFrameArm;
  const Rect bars[] = {
      {v.x - t, v.y - t, a, t},
      {v.x - t, v.y - t, t, a},  // top left
      {v.x + v.w + t - a, v.y - t, a, t},
      {v.x + v.w, v.y - t, t, a},  // top right
      {v.x - t, v.y + v.h, a, t},
      {v.x - t, v.y + v.h + t - a, t, a},  // bottom left
      {v.x + v.w + t - a, v.y + v.h, a, t},
      {v.x + v.w, v.y + v.h + t - a, t, a},  // bottom right
  };
  int i = 0;
  for (const Rect& r : bars) game->Frames.push_back(uikit::Box(frame, "Bar" + std::to_string(i++), r, Color::White()));
}

// The camera's body around the view: four dark bands that also catch presses, so a drag is
// started on the picture only.
void BuildBody(GameObject* canvas, Rect v) {
  GameObject* body = uikit::Fill(canvas, "Body");
  const Rect parts[] = {{0, 0, 1280, v.y},
                        {0, v.y + v.h, 1280, 720 - v.y - v.h},
                        {0, v.y, v.x, v.h},
                        {v.x + v.w, v.y, 1280 - v.x - v.w, v.h}};
  int i = 0;
  for (const Rect& r : parts) {
    GameObject* g = uikit::Node(body, "Part" + std::to_string(i++), r);
    uikit::Picture(g, "", kBody, true);
  }
  // A thin rim around the glass.
  uikit::Box(body, "Rim", {v.x - 14, v.y - 14, v.w + 28, 3}, kBodyEdge);
  uikit::Box(body, "RimBottom", {v.x - 14, v.y + v.h + 11, v.w + 28, 3}, kBodyEdge);
}

}  // namespace

void BuildTakePhotoScene(eng::Scene& scene) {
  eng::SceneValues values(scene);
  auto raw = eng::Resources::LoadJson("scenes/" + scene.name());
  const nlohmann::json data = raw && raw->is_object() ? *raw : nlohmann::json::object();

  GameObject* root = GameObject::Create("Story_Add_TakePhoto");
  auto* game = root->AddComponent<Story_Minigame_TakePhoto>();
  game->Root = root;
  // Its place in the story lives with the street's story files, where the story's checks see it.
  auto loaded = eng::Resources::LoadJson("scenes/Story_City/Photo");
  const nlohmann::json story = loaded && loaded->is_object() ? *loaded : nlohmann::json::object();
  const nlohmann::json& link = citylife::Node(story, "PhotoGame");
  game->StartCon = citylife::Str(link, "StartCon", "DataBases/Conversations/Photo_Start");
  game->EndCon = citylife::Str(link, "EndCon", "DataBases/Conversations/Photo_End");
  game->EndEvent = citylife::Str(link, "EndEvent", "E02_Photo_End");
  game->speed = values.Number("Game/speed", 0.4f, -10, 10);
  game->minX = values.Number("Game/minX", -16, -500, 500);
  game->maxX = values.Number("Game/maxX", 16, -500, 500);
  game->minY = values.Number("Game/minY", -6, -500, 500);
  game->maxY = values.Number("Game/maxY", 6, -500, 500);
  game->_maxDistance = values.Number("Game/maxDistance", 10, 0.01f, 500);
  game->_maxZoom = values.Number("Game/maxZoom", 6, 0.1f, 100);
  game->minDistanceToTakeShot = values.Number("Game/minDistanceToTakeShot", 0.6f, 0, 100);
  game->_tutorialTime = values.Number("Game/tutorialTime", 4, 0, 600);
  game->NormalFrameColor = values.Colour("Game/NormalFrameColor", game->NormalFrameColor);
  game->TargetFrameColor = values.Colour("Game/TargetFrameColor", game->TargetFrameColor);
  std::vector<float> view = values.Numbers("Game/View", {200, 70, 880, 495}, 4, 0, 1280);
  const Rect v{view[0], view[1], view[2], view[3]};
  game->viewRect = v;

  // ---- The picture and its viewfinder ----
  GameObject* picture = GameObject::Create("Picture", root);
  picture->transform.localPosition = kPictureOrigin;
  citylife::BuildItems(picture, citylife::Node(data, "Picture"), "Item", true);
  GameObject* rig = GameObject::Create("Rig", picture);
  rig->transform.localPosition = values.Vector("Game/Start", {-5, 0}, -500, 500);
  auto* cam = rig->AddComponent<eng::Camera>();
  cam->depth = kCameraDepth;
  cam->cullingMask = 1u << kPictureLayer;
  cam->viewport = {v.x / 1280.f, v.y / 720.f, v.w / 1280.f, v.h / 720.f};
  cam->backgroundColor = values.Colour("Game/Sky", Rgb(0xBF, 0xE0, 0xF2));
  cam->clearBackground = true;
  cam->orthographicSize = game->_maxZoom;
  picture->SetLayer(kPictureLayer);
  game->_camera = cam;
  game->_transform = rig;

  // ---- The camera's screen ----
  GameObject* canvas = GameObject::Create("PhotoCanvas", root);
  canvas->AddComponent<eng::Canvas>()->sortOrder = kCanvasOrder;
  canvas->AddComponent<eng::RectTransform>()->Stretch();
  BuildBody(canvas, v);
  std::vector<GameObject*> playing;  // shown only while the game is played
  BuildFrame(canvas, v, game, playing);

  // What to shoot next, under the view.
  GameObject* subjectRow = uikit::Fill(canvas, "Subject");
  playing.push_back(subjectRow);
  eng::Text* subject =
      uikit::Label(subjectRow, "Text", {v.x, v.y + v.h + 18, v.w, 56}, "", 34, uikit::palette::kGold, true);

  // The album board on the left, with a place for each photo.
  // (It starts under the street's pause button.)
  const float boardTop = v.y + 50;
  GameObject* board = uikit::Node(canvas, "Board", {10, boardTop, v.x - 20, v.y + v.h - boardTop});
  uikit::Picture(board, "", kCorkEdge, false);
  uikit::Box(board, "Cork", {6, 6, v.x - 32, v.y + v.h - boardTop - 12}, kCork);
  uikit::Label(board, "Title", {0, 8, v.x - 20, 40}, values.Text("Texts/Album", ""), 28, uikit::palette::kCream, true);
  GameObject* cards = uikit::Fill(canvas, "Cards");
  const Vec2 cardSize{v.w, v.h};
  for (int i = 0; values.Has("Photos/" + std::to_string(i) + "/Pos"); ++i) {
    const std::string p = "Photos/" + std::to_string(i) + "/";
    Story_Minigame_TakePhoto::Photo photo;
    photo.Zoom = values.Number(p + "Zoom", 2, 0.1f, 100);
    photo.Pos = values.Vector(p + "Pos", {}, -500, 500);
    photo.Sprite = values.Text(p + "Sprite", "emoji:📷");
    // Its place: a pale print-sized slot, pinned at a slight angle.
    Vec2 at = values.Vector(p + "Target/Pos", {0, 0}, -2000, 2000);
    const Vec2 slotSize = (cardSize + Vec2{2 * kCardBorder, 2 * kCardBorder}) * 0.2f;
    GameObject* slot = uikit::Node(cards, "Slot" + std::to_string(i), {0.5f, 0.5f}, at, slotSize);
    slot->transform.localRotation = values.Number(p + "Target/Rotation", 0, -45, 45);
    uikit::Picture(slot, "", Rgb(0xFF, 0xF3, 0xDC, 0.3f), false);
    photo.Target = slot->GetComponent<eng::RectTransform>();
    game->Photos.push_back(photo);
  }
  // The cards: a print with a white border, flown from the middle of the screen.
  for (size_t i = 0; i < game->Photos.size(); ++i) {
    GameObject* card = uikit::Node(cards, "Card" + std::to_string(i), {0.5f, 0.5f}, {0, 0},
                                   cardSize + Vec2{2 * kCardBorder, 2 * kCardBorder});
    uikit::Picture(card, "", Color::White(), false);
    GameObject* print = uikit::Node(card, "Print", {kCardBorder, kCardBorder, cardSize.x, cardSize.y});
    // A pin holds it to the board.
    uikit::Emoji(card, "Pin", {(cardSize.x + 2 * kCardBorder) / 2 - 45, -50, 90, 90}, "📌");
    auto* c = card->AddComponent<Story_Minigame_TakePhoto_Photo>();
    c->_transform = card->GetComponent<eng::RectTransform>();
    c->_image = uikit::Picture(print, "", Color::White(), false);
    card->SetActive(false);
    game->_photos.push_back(c);
  }
  // The shot button on the right, dancing while a shot is possible.
  const float right = v.x + v.w, rightW = 1280 - right;
  GameObject* controls = uikit::Fill(canvas, "Controls");
  playing.push_back(controls);
  game->_shotButton = uikit::Button(controls, "Shot", {right + (rightW - 150) / 2, v.y + v.h / 2 - 75, 150, 150}, "", 0,
                                    uikit::palette::kBrick, Color::White(), [game] { game->OnShotClick(); });
  game->_shotButton->gameObject()->GetComponent<eng::Image>()->SetSprite("shape:circle");
  uikit::Emoji(game->_shotButton->gameObject(), "Icon", {35, 35, 80, 80}, "📷");
  game->_shotButtonAnimator =
      game->_shotButton->gameObject()->AddComponent<eng::Animator>("Animations/PhotoShotButton");
  uikit::Label(controls, "ShotLabel", {right, v.y + v.h / 2 + 85, rightW, 40}, values.Text("Texts/Shot", ""), 26,
               uikit::palette::kCream, true);

  // Skip, under the shot button.
  game->_skipButtonObj = uikit::Button(canvas, "Skip", {right + (rightW - 150) / 2, v.y + v.h - 60, 150, 56},
                                       values.Text("Texts/Skip", ""), 26, Rgb(0x5A, 0x50, 0x48), uikit::palette::kCream,
                                       [game] { game->OnSkipClick(); })
                             ->gameObject();

  // The drag hint: a hand swinging over the picture, with a line under it.
  GameObject* hint = uikit::Node(controls, "Hint", {v.x + v.w / 2 - 220, v.y + v.h / 2 - 90, 440, 180});
  auto* group = hint->AddComponent<eng::CanvasGroup>();
  group->blocksRaycasts = false;
  group->alpha = 0;
  uikit::Box(hint, "Back", {0, 110, 440, 60}, Rgb(0, 0, 0, 0.45f), "roundrect");
  uikit::Label(hint, "Text", {0, 110, 440, 60}, values.Text("Texts/Hint", ""), 28, Color::White(), true);
  GameObject* hand = uikit::Node(hint, "Hand", {0.5f, 0}, {0, 10}, {90, 90});
  uikit::Picture(hand, "emoji:👆", Color::White(), false);
  game->_tutorialAnimator = hint->AddComponent<eng::Animator>("Animations/PhotoHint");

  // The flash: white over everything of the game.
  GameObject* flash = uikit::Fill(canvas, "Flash");
  uikit::Picture(flash, "", {1, 1, 1, 0}, false);
  game->_flash = flash->AddComponent<Story_Minigame_TakePhoto_Flash>();
  flash->AddComponent<eng::Animator>("Animations/PhotoFlash");
  flash->SetActive(false);

  // What to shoot next follows the game.
  std::vector<std::string> titles;
  for (size_t i = 0; i < game->Photos.size(); ++i)
    titles.push_back(values.Text("Photos/" + std::to_string(i) + "/Title", ""));
  game->subjectText = subject;
  game->subjectTitles = titles;

  // Sounds: the shutter, and the street's sounds one after another while the game is played.
  game->_takePhotoSfx = uikit::Sound(root, values.Text("Sounds/Shutter", "Sounds/Photo/Shutter"), "");
  GameObject* street = GameObject::Create("StreetSounds", root);
  game->_source = uikit::Sound(street, "", "Environment");
  for (int i = 0; values.Has("Sounds/Street/" + std::to_string(i)); ++i)
    game->audioClips.push_back(eng::AudioClip::Load(values.Text("Sounds/Street/" + std::to_string(i), "")));

  game->ObjEndDeactivates = playing;
}
