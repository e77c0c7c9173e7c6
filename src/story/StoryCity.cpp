/*
 * Builds the whole city scene in one call, from scene values with defaults in code. BuildStoryCity
 * runs the steps over one CityBuild, where earlier steps leave the pointers that later ones read.
 * The world is a set of place roots under "City" plus the character and the camera; the screen is
 * one canvas whose child order decides what covers what. Interactive points are built after the
 * city's life, because some of them stand where its people stand. At run time the built parts
 * reach each other through button listeners, animation message handlers and the pointers stored
 * here.
 */
#include "story/StoryCity.h"

#include <string>

#include "core/UiKit.h"
#include "engine/Animator.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneValues.h"
#include "engine/Text.h"
#include "narrative/DelayCalls.h"
#include "narrative/EventManager.h"
#include "narrative/EventTriggerValues.h"
#include "narrative/StoryOperations.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/Image.h"
#include "engine/Button.h"
#include "engine/RectTransform.h"
#include "story/Story_IPManager.h"
#include "story/Story_ItemArrows.h"
#include "story/Story_TaskBoard.h"
#include "story/Story_CarLocator.h"
#include "story/Story_NPC.h"
#include "narrative/PersianChar.h"
#include "narrative/StoryData.h"
#include "story/CityLife.h"
#include "story/CoinCharacters.h"
#include "story/EpisodeScripts.h"
#include "story/Story_Camera.h"
#include "story/Story_CharacterMove.h"
#include "story/Story_ConversatonTest.h"
#include "story/Story_EnvManager.h"
#include "story/Story_GamePlay.h"
#include "story/AdditiveSystem.h"
#include "story/Story_ShopPage.h"

using eng::Color;
using eng::GameObject;
using eng::Rect;
using eng::Vec2;
using namespace uikit;
using namespace uikit::palette;

namespace {

// Also the length of kNames and the limit for a point's EnvIndex. Raising it without adding a name
// leaves a null pointer in kNames.
constexpr int kEnvCount = 4;
constexpr int kCanvasOrder = 20;
// Screen layout, in reference pixels (1280 x 720).
constexpr Vec2 kWalkButtonSize{140, 140};
// Placed from the bottom left corner, so a negative y goes up. The right button's x of 184 is 24 +
// 140 + 20, a gap of 20 between the two.
constexpr Vec2 kWalkLeftPos{24, -24};
constexpr Vec2 kWalkRightPos{184, -24};
constexpr Vec2 kWalkArrowSize{90, 90};
constexpr float kWalkButtonAlpha = 0.55f;
constexpr Vec2 kPausePos{20, 20};
constexpr Vec2 kPauseSize{84, 84};
constexpr int kPauseText = 38;
constexpr Vec2 kPauseCardSize{540, 360};
// Inside the card, as x, y, width, height. The title's 20 + 500 + 20 and the buttons' 90 + 360 +
// 90 both add up to the card's 540, so they stay centred; a new card width means changing them
// all.
constexpr Rect kPauseTitle{20, 40, 500, 70};
constexpr int kPauseTitleText = 48;
constexpr Rect kPauseContinue{90, 140, 360, 84};
constexpr Rect kPauseMenu{90, 244, 360, 84};
constexpr int kPauseButtonText = 34;
// 240 + 800 + 240 is the reference width of 1280, which centres the line.
constexpr Rect kLoadingText{240, 520, 800, 80};
constexpr int kLoadingTextSize = 40;

Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
Color Smoked(float a) { return Rgb(0x26, 0x1A, 0x12, a); }
// Text goes through here in logical order and comes back ready to draw, so the literals in this
// code stay readable.
std::string Fa(const char* logical) { return saffron::PersianText(logical); }

// What the build steps share. The pointers start null, own nothing and are set by the step that
// makes the object, so a step may read one only after that step has run: BuildEnvironments needs
// `game`, BuildPoints needs `canvas` and `envRoots`. The scene is held by reference and must
// outlive this.
struct CityBuild {
  eng::Scene& scene;
  eng::SceneValues values;
  Story_GamePlay* game = nullptr;
  Story_EnvManager* envs = nullptr;
  Story_CharacterMove* character = nullptr;
  Story_Camera* camera = nullptr;
  GameObject* world = nullptr;
  GameObject* canvas = nullptr;
  // Entry i is the root of place i, in step with Story_EnvManager's Envs.
  std::vector<GameObject*> envRoots;

  explicit CityBuild(eng::Scene& s) : scene(s), values(s) {}
  float Number(const std::string& path, float def, float min = -1e6f, float max = 1e6f) const {
    return values.Number(path, def, min, max);
  }
  Vec2 Vector(const std::string& path, Vec2 def) const { return values.Vector(path, def, -1e6f, 1e6f); }
};

// ---------------------------------------------------------------- the story's bookkeeping

void BuildStory(CityBuild&) {
  // Runs before the other steps, so the event managers exist and LoadStory has been called by the
  // time anything else is built.
  GameObject* story = GameObject::Create("Story");
  story->AddComponent<GameEvents::EventManager>();
  story->AddComponent<GameEvents::EventMAnager>();
  auto* data = story->AddComponent<StoryData>();
  data->LoadStory();
}

// ---------------------------------------------------------------- the controller and the places

void BuildController(CityBuild& b) {
  GameObject* root = GameObject::Create("GamePlay");
  b.game = root->AddComponent<Story_GamePlay>();
  // The component's own starting value is the fallback, so the number is written in one place
  // only.
  b.game->DefaultSpawnPos = b.Vector("GamePlay/DefaultSpawnPos", b.game->DefaultSpawnPos);
  b.game->EnvironmentMaxVolume = b.Number("GamePlay/EnvironmentMaxVolume", -8, -80, 20);
  b.envs = root->AddComponent<Story_EnvManager>();
}

// A place: its root (dressed by the city's life), its limits, its blocks. The core draws only a
// floor line so the character always stands on something.
void BuildEnvironments(CityBuild& b) {
  b.world = GameObject::Create("City");
  static const char* kNames[kEnvCount] = {"Street", "KhoneAtefeh", "Restaurant", "Bazaar"};
  for (int i = 0; i < kEnvCount; ++i) {
    // Values are addressed by path: the name of place 2 is at "Envs/2/Name".
    const std::string p = "Envs/" + std::to_string(i) + "/";
    GameObject* root = GameObject::Create("Env" + std::to_string(i), b.world);
    Story_EnvManager::Env env;
    env.Name = b.values.Text(p + "Name", kNames[i]);
    env.Obj = root;
    GameObject* limitObj = GameObject::Create("Limit", root);
    auto* limit = limitObj->AddComponent<Story_Env>();
    limit->LeftLimit = b.Number(p + "LeftLimit", -20);
    limit->RightLimit = b.Number(p + "RightLimit", 20);
    // By default the player stops at 18, 2 units before the place's own limit of 20.
    limit->PlayerLeftLimit = b.Number(p + "PlayerLeftLimit", -18);
    limit->PlayerRightLimit = b.Number(p + "PlayerRightLimit", 18);
    env.Limit = limit;
    // Falls back to the controller's spawn position, which is why BuildController has to run
    // first.
    env.DefaultPos = b.Vector(p + "DefaultPos", b.game->DefaultSpawnPos);
    env.IsLeaf = b.values.Flag(p + "IsLeaf", i == 0);
    env.AvatarIndex = b.values.Int(p + "AvatarIndex", 0, 0, 1);
    if (auto* pts = eng::SceneValueNode(b.scene, p + "Points"); pts && pts->is_array())
      for (size_t k = 0; k < pts->size(); ++k) {
        const std::string q = p + "Points/" + std::to_string(k) + "/";
        // The range begins at -1, an index that names none of the places.
        env.Points.push_back({b.values.Int(q + "EnvIndex", 0, -1, kEnvCount - 1), b.Vector(q + "Pos", env.DefaultPos)});
      }
    if (auto* blocks = eng::SceneValueNode(b.scene, p + "Blocks"); blocks && blocks->is_array()) {
      GameObject* holder = GameObject::Create("Blocks", root);
      for (size_t k = 0; k < blocks->size(); ++k) {
        const std::string q = p + "Blocks/" + std::to_string(k) + "/";
        GameObject* g = GameObject::Create(b.values.Text(q + "Name", "Block" + std::to_string(k)), holder);
        auto* block = g->AddComponent<Story_EnvBlock>();
        // Any text other than "Right" reads as Left.
        block->BlockDirection = b.values.Text(q + "Direction", "Left") == "Right" ? Story_EnvBlock::Direction::Right
                                                                                  : Story_EnvBlock::Direction::Left;
        block->Pos = b.Number(q + "Pos", 0);
        // Pos is an x only; the height comes from the place's DefaultPos, so the block stands
        // level with the character.
        g->transform.localPosition = {block->Pos, env.DefaultPos.y};
        // What stands in the way, if anything does (road works); an opening has no picture.
        const std::string picture = b.values.Text(q + "Picture", "");
        const float size = b.Number(q + "Size", 1.5f, 0.1f, 10);
        // Half the size in y keeps the lower edge at -1.3 for every size: 1.5 gives a centre of
        // -0.55. That is the floor line of a character of the default size 2.6.
        if (!picture.empty()) WorldSprite(g, "Picture", picture, {-size * 0.6f, size * 0.5f - 1.3f}, {size, size}, 30);
        g->SetActive(b.values.Flag(q + "Active", false));
      }
    }
    // The body is centred on its position, so the floor lies half a character lower: 1.3 for a
    // size of 2.6. BuildCharacter reads the same key with the same default and range; change both
    // together or the feet leave the floor.
    const float floorY = env.DefaultPos.y - b.Number("Character/size", 2.6f, 0.5f, 10) * 0.5f;
    // Centred 2 below the floor line and 4 high, so its top edge is the line itself. It runs 2
    // units past each limit.
    WorldShape(root, "Floor", {(limit->LeftLimit + limit->RightLimit) / 2, floorY - 2},
               {limit->RightLimit - limit->LeftLimit + 4, 4}, b.values.Colour(p + "FloorColour", Rgb(0x8A, 0x7F, 0x74)),
               -50);
    // Past the camera limits (seen only in a place narrower than the view) stands a dark wall,
    // not the sky.
    const Color outside = b.values.Colour(p + "OutsideColour", Rgb(0x3B, 0x2A, 0x20));
    // Each wall is 20 wide and centred 10 past its limit, so its inner edge falls exactly on the
    // limit. At order -40 it also covers the floor's extra 2 units, which lie at -50.
    for (int side = 0; side < 2; ++side) {
      const float edge = side ? limit->RightLimit : limit->LeftLimit;
      WorldShape(root, side ? "OutsideRight" : "OutsideLeft", {edge + (side ? 10.f : -10.f), 0}, {20, 40}, outside,
                 -40);
    }
    // env is moved from here and must not be read afterwards. Both lists grow in the same pass,
    // which keeps their indexes equal.
    b.envs->Envs.push_back(std::move(env));
    b.envRoots.push_back(root);
  }
  b.envs->CurrentEnv = 0;
}

// ---------------------------------------------------------------- the character

// One look: legs, a body (a coat or a shirt), arms, a head with hair; every part a shape.
GameObject* CharacterLook(GameObject* body, const std::string& name, float s, bool coat) {
  // Everything scales with s around the body's centre. The sole ends at -0.12 - 0.35 - 0.035 =
  // -0.505 of s, which is about the floor line half a size down.
  GameObject* look = GameObject::Create(name, body);
  const Color skin = Rgb(0xE8, 0xB9, 0x8E), hair = Rgb(0x2B, 0x1D, 0x14), trousers = Rgb(0x3B, 0x42, 0x57);
  const Color top = coat ? Rgb(0x6B, 0x4A, 0x34) : Rgb(0x4F, 0x8A, 0x8B), shoe = Rgb(0x22, 0x1A, 0x15);
  WorldSprite(look, "Shadow", "shape:circle", {0, -s * 0.5f}, {s * 0.45f, s * 0.08f}, 8, Rgb(0, 0, 0, 0.3f));
  for (int side = 0; side < 2; ++side) {
    GameObject* leg = GameObject::Create(side ? "LegR" : "LegL", look);
    // The node sits at the hip and the shapes hang below it, so turning the node swings leg and
    // shoe together.
    leg->transform.localPosition = {(side ? 0.07f : -0.07f) * s, -s * 0.12f};
    // 9 + side draws the right leg in front of the left; the shadow at 8 stays behind both and the
    // body at 11 covers their tops.
    WorldShape(leg, "Leg", {0, -s * 0.17f}, {s * 0.11f, s * 0.34f}, trousers, 9 + side, "shape:roundrect");
    WorldShape(leg, "Shoe", {s * 0.03f, -s * 0.35f}, {s * 0.16f, s * 0.07f}, shoe, 9 + side, "shape:roundrect");
  }
  GameObject* torso = GameObject::Create("Torso", look);
  WorldShape(torso, "Body", {0, s * 0.06f}, {s * 0.3f, coat ? s * 0.44f : s * 0.36f}, top, 11, "shape:roundrect");
  if (coat) {
    WorldShape(torso, "Lapel", {0, s * 0.16f}, {s * 0.08f, s * 0.18f}, Rgb(0xF3, 0xE9, 0xD2), 12, "shape:triangle");
    WorldShape(torso, "Scarf", {0, s * 0.25f}, {s * 0.3f, s * 0.06f}, Rgb(0xB5, 0x52, 0x3B), 13, "shape:roundrect");
  }
  GameObject* arm = GameObject::Create("Arm", torso);
  // Placed at the shoulder for the same reason as the hip. Order 14 puts the arm over coat and
  // scarf (11 to 13) and under the head (15 to 17).
  arm->transform.localPosition = {0, s * 0.22f};
  WorldShape(arm, "Sleeve", {0, -s * 0.14f}, {s * 0.09f, s * 0.3f}, Shade(top, 0.85f), 14, "shape:roundrect");
  WorldShape(arm, "Hand", {0, -s * 0.3f}, {s * 0.08f, s * 0.08f}, skin, 14, "shape:circle");
  // The head rides on the torso, so a lean into the wind or a bob carries it along.
  GameObject* head = GameObject::Create("Head", torso);
  head->transform.localPosition = {0, s * 0.38f};
  WorldShape(head, "Face", {0, 0}, {s * 0.24f, s * 0.26f}, skin, 15, "shape:circle");
  WorldShape(head, "Hair", {-s * 0.01f, s * 0.09f}, {s * 0.26f, s * 0.12f}, hair, 16, "shape:roundrect");
  // Eye and nose sit right of the middle, so the look faces right as built.
  WorldShape(head, "Eye", {s * 0.06f, s * 0.01f}, {s * 0.035f, s * 0.035f}, hair, 17, "shape:circle");
  WorldShape(head, "Nose", {s * 0.115f, -s * 0.03f}, {s * 0.04f, s * 0.03f}, Shade(skin, 0.9f), 17, "shape:circle");
  return look;
}

// The root carries the driver and the mover, while the collider, both looks and the sound source
// sit on Body, the object the driver is given as MyTransform.
void BuildCharacter(CityBuild& b) {
  GameObject* root = GameObject::Create("Character");
  auto* driver = root->AddComponent<CharacterBase>();
  driver->StepValue = b.Number("Character/StepValue", 3, 0.1f, 50);
  const float size = b.Number("Character/size", 2.6f, 0.5f, 10);
  GameObject* body = GameObject::Create("Body", root);
  body->tag = "Player";
  auto* collider = body->AddComponent<eng::BoxCollider2D>();
  // Narrower than tall: a size of 2.6 gives a box of 1.04 by 2.6.
  collider->size = {size * 0.4f, size};
  driver->MyTransform = body;
  const char* looks[] = {"Coat", "Indoors"};
  // The position here is the avatar's index: 0 wears the coat, 1 the shirt. AvatarIndex in the
  // places is held to the same 0 and 1, so a third look means widening that range too.
  for (int i = 0; i < 2; ++i) {
    GameObject* look = CharacterLook(body, looks[i], size, i == 0);
    driver->Avatars.push_back({look, look->AddComponent<eng::Animator>("Animations/StoryCharacter")});
  }
  // Called after the loop, once both looks are in the list.
  driver->SetAvatar(0);
  auto* move = root->AddComponent<Story_CharacterMove>();
  move->MyDriver = driver;
  move->_sfxSource = Sound(body, "", "Environment");
  // The files are numbered from 1, so the clips are FootStep1 to FootStep4.
  for (int i = 1; i <= 4; ++i)
    move->FootStetpSfxs.push_back(eng::AudioClip::Load("Sounds/Character/FootStep" + std::to_string(i)));
  b.character = move;
  b.game->MyCharacter = move;
}

// ---------------------------------------------------------------- the camera

void BuildCamera(CityBuild& b) {
  GameObject* rig = GameObject::Create("MainCamera");
  auto* cam = rig->AddComponent<eng::Camera>();
  // Set before the profiles are read, since this size is their fallback zoom.
  cam->orthographicSize = b.Number("Camera/orthographicSize", 5, 0.5f, 50);
  cam->backgroundColor = b.values.Colour("Camera/background", Rgb(0x9F, 0xD3, 0xE8));
  auto* follow = rig->AddComponent<Story_Camera>();
  follow->Camera = rig;
  follow->MyCamera = cam;
  follow->FollowSpeed = b.Number("Camera/FollowSpeed", 4, 0, 100);
  follow->ZoomSpeed = b.Number("Camera/ZoomSpeed", 2, 0, 100);
  // Drops anything Story_Camera starts with, so index i in the list is profile i in the values.
  follow->Profiles.clear();
  if (auto* list = eng::SceneValueNode(b.scene, "Camera/Profiles"); list && list->is_array())
    for (size_t i = 0; i < list->size(); ++i) {
      const std::string q = "Camera/Profiles/" + std::to_string(i) + "/";
      follow->Profiles.push_back(
          {b.Vector(q + "Offset", {0, 0}), b.Number(q + "Zoom", cam->orthographicSize, 0.5f, 50)});
    }
  // Keeps the list from being empty: without values there is one profile with no offset and the
  // camera's normal size.
  if (follow->Profiles.empty()) follow->Profiles.push_back({{0, 0}, cam->orthographicSize});
  // Created without a parent, so it stays where it is while the camera rig moves.
  GameObject* sky = GameObject::Create("SkyPos");
  sky->transform.localPosition = b.Vector("Camera/SkyPos", {0, 12});
  follow->SkyPos = sky;
  b.camera = follow;
  b.game->MyCamera = follow;
}

// ---------------------------------------------------------------- the screen

void HoldButton(GameObject* parent, const std::string& name, Vec2 pos, const std::string& glyph,
                std::function<void()> press, std::function<void()> release) {
  // No click action is given: walking starts on press and ends on release, so the character moves
  // for as long as the button is held.
  eng::Button* button = Button(parent, name, {0, 1}, pos, kWalkButtonSize, Smoked(kWalkButtonAlpha), "", 0, nullptr);
  Picture(Node(button->gameObject(), "Arrow", {0.5f, 0.5f}, {0, 0}, kWalkArrowSize), glyph, Color::White(), false);
  button->onPressed.AddListener(std::move(press));
  button->onReleased.AddListener(std::move(release));
}

// The markers' pool on the screen and the points of every place, from `Envs/<i>/InteractivePoints`.
constexpr int kMarkerCount = 6;
constexpr Vec2 kMarkerSize{84, 84};
constexpr int kArrowCount = 6;
constexpr Vec2 kArrowSize{24, 24};  // scaled 2..4 by the distance
// Two heights in turn (px from the screen's middle, up), so two arrows on one side do not cover
// each other; clear of the pause and restaurant buttons above and the car's icon below.
constexpr float kArrowY[2] = {-40, -128};
constexpr Color kRim = Rgb(0x3D, 0x2B, 0x1F, 0.92f);

// A marker: a round saffron badge with a "!" and a tail pointing down at the point. The button
// catches the tap on the whole marker; the animator moves the "Visual" child (pop, bob, dim, shrink).
Story_IPVisual* BuildMarker(GameObject* holder, int i) {
  // Two levels on purpose: this outer node keeps the place and the tap area, and "Visual" inside
  // it takes the animation, so a shrinking badge does not shrink what can be tapped.
  GameObject* g = Node(holder, "Marker" + std::to_string(i), {0, 0}, {0, 0}, kMarkerSize);
  g->GetComponent<eng::RectTransform>()->pivot = {0.5f, 0.5f};
  eng::Image* hit = Picture(g, "", Color::Clear(), true);
  auto* button = g->AddComponent<eng::Button>();
  button->targetGraphic = hit;
  GameObject* visual = Fill(g, "Visual");
  visual->AddComponent<eng::CanvasGroup>();  // the animator's alpha fades the whole badge
  // The triangle points up until it is turned by 180. Made first, it lies under the rim, which
  // covers its part from y 58 to 76 and leaves the tip showing.
  GameObject* tail = Box(visual, "Tail", {27, 58, 30, 30}, kRim, "triangle")->gameObject();
  tail->transform.localRotation = 180;
  Box(visual, "Rim", {4, 0, 76, 76}, kRim, "circle");
  // Inset by 6 from the rim on every side, which leaves the dark ring visible.
  eng::Image* fill = Box(visual, "Fill", {10, 6, 64, 64}, kSaffron, "circle");
  Label(visual, "Mark", {10, 6, 64, 64}, "!", 46, kInk, true);
  auto* v = g->AddComponent<Story_IPVisual>();
  v->MyRect = g->GetComponent<eng::RectTransform>();
  v->Button = button;
  // Only the saffron disc is listed, so rim and "!" are left out of the colour change.
  v->Images.push_back(fill);
  v->NormalColor = kSaffron;
  v->GamePlayColor = kGold;
  v->MyAnimator = g->AddComponent<eng::Animator>("Animations/StoryMarker");
  // The handler is found by this name, which must match the message that is sent. v sits on the
  // same object as the handler, so a plain pointer is enough.
  g->AddMessageHandler("DeactivatingAnimationEnd", [v] { v->DeactivatingAnimationEnd(); });
  button->onClick.AddListener([v] { v->OnClick(); });
  g->SetActive(false);
  return v;
}

// An edge arrow: a saffron chevron with a dark rim, pointing right before it turns.
Story_ItemArrow* BuildArrow(GameObject* holder, int i) {
  // Anchored at the middle of the right edge and moved inwards by kEdgeInset. Arrows 0, 2 and 4
  // sit at -40, arrows 1, 3 and 5 at -128.
  GameObject* g = Node(holder, "Arrow" + std::to_string(i), {1, 0.5f},
                       {-Story_ItemArrow::kEdgeInset, kArrowY[i % 2]}, kArrowSize);
  auto* rect = g->GetComponent<eng::RectTransform>();
  rect->pivot = {0.5f, 0.5f};
  GameObject* visual = Fill(g, "Visual");
  Box(visual, "Halo", {-6, -6, 36, 36}, Rgb(0x26, 0x1A, 0x12, 0.35f), "circle");
  // A node of its own inside "Visual", so the fixed turn by -90 is kept apart from whatever
  // rotates the visual.
  GameObject* chevron = Fill(visual, "Chevron");
  chevron->transform.localRotation = -90;  // the triangle points up; the arrow points right
  Box(chevron, "Rim", {0, 0, 24, 24}, kRim, "triangle");
  // 14.4 is 60 per cent of 24, so 4.8 is left at each side. The y of 6.4 sets it nearer the base,
  // because a triangle's middle lies below the middle of its box.
  eng::Image* fill = Box(chevron, "Fill", {4.8f, 6.4f, 14.4f, 14.4f}, kSaffron, "triangle");
  auto* a = g->AddComponent<Story_ItemArrow>();
  a->_myRect = rect;
  a->_visualRect = visual;
  a->_images.push_back(fill);
  a->NormalColor = kSaffron;
  a->GamePlayColor = kGold;
  g->SetActive(false);
  return a;
}

// Declared ahead because BuildPoints calls it as its last step.
void BuildGuides(CityBuild& b);

// Fills the two pools on the screen, then builds points from two lists: the InteractivePoints of
// each place and the shared "Points". It needs the canvas, the place roots and, for points tied to
// a person, the people already standing in them.
void BuildPoints(CityBuild& b) {
  // Under the markers: the arrows for markers out of view, all shown or hidden by one group.
  GameObject* arrowsRoot = Fill(b.canvas, "Arrows");
  auto* group = arrowsRoot->AddComponent<eng::CanvasGroup>();
  // The arrows only show the way: with both switches off they take no taps, and what lies beneath
  // them can still be pressed.
  group->interactable = false;
  group->blocksRaycasts = false;
  auto* arrows = arrowsRoot->AddComponent<Story_ItemArrows>();
  arrows->_canvasGroup = group;
  for (int i = 0; i < kArrowCount; ++i) {
    Story_ItemArrow* a = BuildArrow(arrowsRoot, i);
    // Each arrow's own default is the fallback, but one value serves them all.
    a->maxDistance = b.Number("Arrows/maxDistance", a->maxDistance, 1, 1000);
    arrows->_arrows.push_back(a);
  }
  GameObject* holder = Fill(b.canvas, "Markers");
  auto* manager = holder->AddComponent<Story_IPManager>();
  for (int i = 0; i < kMarkerCount; ++i) manager->Visuals.push_back(BuildMarker(holder, i));
  static const std::pair<const char*, InteractivePoint::JobType> kTypes[] = {
      {"Conversation", InteractivePoint::JobType::Conversation},
      {"GoMarketGamePlay", InteractivePoint::JobType::GoMarketGamePlay},
      {"Buy", InteractivePoint::JobType::Buy},
      {"Custom", InteractivePoint::JobType::Custom},
      {"ShowAdditive", InteractivePoint::JobType::ShowAdditive}};
  // A place's "Points" holder, made on first use.
  auto holderOf = [&b](int env) {
    // Looks at the root's direct children only. Points from both lists end up under the same
    // holder, whichever list comes first.
    GameObject* root = b.envRoots[env];
    for (GameObject* c : root->children())
      if (c->name() == "Points") return c;
    return GameObject::Create("Points", root);
  };
  // One point from the values at q ("…/<k>/"), in place i.
  auto buildPoint = [&](int i, size_t k, const std::string& q) {
      GameObject* parent = holderOf(i);
      GameObject* g = GameObject::Create(b.values.Text(q + "Name", "Point" + std::to_string(k)), parent);
      g->SetActive(false);  // the marker is asked for once the point is set up
      g->transform.localPosition = b.Vector(q + "Pos", {0, -2.2f});
      auto* point = g->AddComponent<InteractivePoint>();
      point->IsTrigger = b.values.Flag(q + "IsTrigger", false);
      point->ForceToWalkNear = b.values.Flag(q + "ForceToWalkNear", true);
      point->DontStopWhenEnterTrigger = b.values.Flag(q + "DontStopWhenEnterTrigger", false);
      point->NearPos = {b.Number(q + "NearX", 1), 0};
      // Only a trigger point gets a zone, 2 by 4 unless the values say otherwise; the others have
      // no collider from here.
      if (point->IsTrigger) {
        auto* zone = g->AddComponent<eng::BoxCollider2D>();
        zone->isTrigger = true;
        zone->size = b.Vector(q + "ZoneSize", {2, 4});
      }
      Story_NPC* npc = nullptr;
      // The person is looked for inside this place only. When the name is empty or not found, npc
      // stays null and the point keeps its own Pos.
      const std::string npcName = b.values.Text(q + "Npc", "");
      if (!npcName.empty())
        if (GameObject* n = b.envRoots[i]->Find(npcName, true)) {
          // npc may still be null if the object has no Story_NPC; the point moves there all the
          // same. Subtracting the holder's x below turns a world x into a local one: a person at
          // 12 under a holder at 4 gives 8. The y from Pos is kept.
          npc = n->GetComponent<Story_NPC>();
          // The point stands where its person does, wherever the life put them.
          g->transform.localPosition.x = n->position().x - parent->position().x;
        }
      auto* jobs = eng::SceneValueNode(b.scene, q + "Jobs");
      // The tests run in this order, so a missing list is never dereferenced and a value that is
      // not an array simply gives no jobs.
      for (size_t j = 0; jobs && jobs->is_array() && j < jobs->size(); ++j) {
        const std::string r = q + "Jobs/" + std::to_string(j) + "/";
        InteractivePoint::Job job;
        job.Name = b.values.Text(r + "Name", "");
        const std::string type = b.values.Text(r + "Type", "Custom");
        bool known = false;
        for (const auto& [name, t] : kTypes)
          if (type == name) job.Type = t, known = true;
        // The job is still added, with the type it was created with, so the later jobs keep their
        // places in the list.
        if (!known) eng::Log::Error("Story_City: point " + g->name() + " has an unknown job type '" + type + "'");
        job.EndTrigger = b.values.Text(r + "EndTrigger", "");
        job.ReachCheckPoint = b.values.Flag(r + "ReachCheckPoint", false);
        job.RefreshEnvAfterEndTrigger = b.values.Flag(r + "RefreshEnvAfterEndTrigger", false);
        job.Conversation = b.values.Text(r + "Conversation", "");
        job.Npc = npc;
        job.Item.Name = b.values.Text(r + "Item/Name", "");
        job.Item.FarsiName = b.values.Text(r + "Item/FarsiName", "");
        job.Item.CoinPrice = b.values.Int(r + "Item/CoinPrice", 0, 0, 1000000);
        job.Item.Icon = b.values.Text(r + "Item/Icon", "");
        job.Item.SuccessConversation = b.values.Text(r + "Item/SuccessConversation", "");
        job.Item.FailConversation = b.values.Text(r + "Item/FailConversation", "");
        // The point's person is stored twice, on the job and on the item being sold; both are null
        // for a point without one.
        job.Item.Npc = npc;
        job.AdditiveScene = b.values.Text(r + "AdditiveScene", "");
        // The values hold logical text, so it is shaped once here rather than each time the
        // loading page shows it.
        job.BlackLoadingStartCustomText = Fa(b.values.Text(r + "BlackLoadingStartCustomText", "").c_str());
        job.BlackLoadingEndCustomText = Fa(b.values.Text(r + "BlackLoadingEndCustomText", "").c_str());
        // A custom step's effect: a named story operation, run once the job succeeds.
        const std::string op = b.values.Text(r + "Operation/Do", "");
        if (!op.empty()) {
          GameEvents::StoryCall call{op, b.values.Text(r + "Operation/Target", "")};
          // The event may run long after this function, so `call` is copied and the point is held
          // weakly. If the point is gone by then, the handle tests false and the label ends
          // without a name.
          eng::Weak<InteractivePoint> who(point);
          job.SuccesfullEndEvent.push_back([call, who] {
            GameEvents::StoryOperations::Run(call, who.get(), "InteractivePoint " + (who ? who->gameObject()->name() : std::string()));
          });
        }
        point->Jobs.push_back(std::move(job));
      }
      // Comes last, once jobs, zone and position are set, so that a point is never awake half
      // built. With Active false it stays built but asleep.
      g->SetActive(b.values.Flag(q + "Active", true));
  };
  // The smaller of the two counts, so that every i below it has a root in envRoots.
  const int places = std::min(kEnvCount, static_cast<int>(b.envRoots.size()));
  for (int i = 0; i < places; ++i) {
    const std::string p = "Envs/" + std::to_string(i) + "/InteractivePoints";
    auto* list = eng::SceneValueNode(b.scene, p);
    for (size_t k = 0; list && list->is_array() && k < list->size(); ++k)
      buildPoint(i, k, p + "/" + std::to_string(k) + "/");
  }
  // The story's points, kept per episode in the included files, each naming its place.
  auto* list = eng::SceneValueNode(b.scene, "Points");
  for (size_t k = 0; list && list->is_array() && k < list->size(); ++k) {
    const std::string q = "Points/" + std::to_string(k) + "/";
    // Held to 0 up to places - 1, because buildPoint uses it as an index into envRoots without a
    // check of its own.
    const int env = b.values.Int(q + "Env", 0, 0, places - 1);
    buildPoint(env, k, q);
  }
  BuildGuides(b);  // the board and the car's icon over the markers
}

// The task board at the top: the checkpoint's task on a dark strip framed in saffron.
constexpr Vec2 kBoardPos{-140, 50};  // from the top centre to the board's centre
constexpr Vec2 kBoardSize{620, 68};
constexpr int kBoardText = 32;

// The component and its animator sit on the outer node, which stays active, while "Back" holds
// everything visible. That is why ChangeText can still arrive while the board is hidden.
void BuildTaskBoard(CityBuild& b) {
  GameObject* g = Node(b.canvas, "TaskBoard", {0.5f, 0}, kBoardPos, kBoardSize);
  g->GetComponent<eng::RectTransform>()->pivot = {0.5f, 0.5f};
  auto* board = g->AddComponent<Story_TaskBoard>();
  GameObject* back = Fill(g, "Back");
  Box(back, "Frame", {0, 0, kBoardSize.x, kBoardSize.y}, kSaffron, "roundrect");
  // Made after the saffron frame and 4 pixels smaller on each side, so a thin border remains.
  Box(back, "Strip", {4, 4, kBoardSize.x - 8, kBoardSize.y - 8}, Rgb(0x2E, 0x20, 0x17, 0.94f), "roundrect");
  Emoji(back, "Icon", {kBoardSize.x - 60, 10, 48, 48}, "📜");
  // The text starts at 16 and is 620 - 84 = 536 wide, so it ends at 552, 8 short of the icon at
  // 560.
  board->_taskText = Label(back, "Text", {16, 0, kBoardSize.x - 84, kBoardSize.y}, "", kBoardText, kCream, true);
  board->_gradiantObj = back;
  back->SetActive(false);
  board->_baseAnimator = g->AddComponent<eng::Animator>("Animations/StoryTaskBoard");
  g->AddMessageHandler("ChangeText", [board] { board->ChangeText(); });
}

// The uncle's old Paykan, parked at the kerb of the street, and the edge icon that finds it.
void BuildPaykan(GameObject* street, Vec2 at) {
  // The parts are placed around the car's own origin, with the front towards positive x, so `at`
  // moves the whole car.
  GameObject* car = GameObject::Create("Paykan", street);
  car->transform.localPosition = at;
  const Color paint = Rgb(0x4E, 0x7F, 0xA8), glass = Rgb(0xBF, 0xE0, 0xEE), chrome = Rgb(0xC9, 0xCC, 0xCF);
  // The parts use orders 44 to 50, from the shadow up to the hubs; something meant to pass in
  // front needs more than 50.
  const int o = 44;  // behind the lanes, so passing cars drive in front of it
  WorldShape(car, "Shadow", {0, -0.62f}, {3.6f, 0.18f}, Rgb(0, 0, 0, 0.25f), o, "shape:circle");
  WorldShape(car, "Cabin", {-0.15f, 0.38f}, {1.9f, 0.66f}, paint, o + 1, "shape:roundrect");
  WorldShape(car, "WindowBack", {-0.62f, 0.38f}, {0.74f, 0.44f}, glass, o + 2, "shape:roundrect");
  WorldShape(car, "WindowFront", {0.3f, 0.38f}, {0.74f, 0.44f}, glass, o + 2, "shape:roundrect");
  WorldShape(car, "Body", {0, -0.12f}, {3.5f, 0.62f}, paint, o + 3, "shape:roundrect");
  WorldShape(car, "Stripe", {0, -0.06f}, {3.3f, 0.06f}, chrome, o + 4);
  WorldShape(car, "BumperFront", {1.72f, -0.36f}, {0.24f, 0.12f}, chrome, o + 4, "shape:roundrect");
  WorldShape(car, "BumperBack", {-1.72f, -0.36f}, {0.24f, 0.12f}, chrome, o + 4, "shape:roundrect");
  WorldShape(car, "Lamp", {1.66f, -0.04f}, {0.16f, 0.16f}, Rgb(0xFF, 0xE0, 0x8A), o + 4, "shape:circle");
  WorldShape(car, "TailLamp", {-1.7f, -0.04f}, {0.1f, 0.16f}, Rgb(0xC6, 0x30, 0x2A), o + 4, "shape:roundrect");
  for (int side = 0; side < 2; ++side) {
    const float x = side ? 1.05f : -1.05f;
    WorldShape(car, side ? "WheelFront" : "WheelBack", {x, -0.45f}, {0.52f, 0.52f}, Rgb(0x1E, 0x1B, 0x1A), o + 5,
               "shape:circle");
    WorldShape(car, side ? "HubFront" : "HubBack", {x, -0.45f}, {0.22f, 0.22f}, chrome, o + 6, "shape:circle");
  }
}

// The height holds the badge of 76, a gap of 4 and the tag of 30, which makes 110, with 2 to
// spare.
constexpr Vec2 kLocatorSize{124, 112};  // the badge and its name tag under it
constexpr float kBadge = 76;

void BuildCarLocator(CityBuild& b) {
  // The rest reads both the street's root and the camera, so without either no car and no icon are
  // made; BuildGuides copes with the missing icon.
  if (b.envRoots.empty() || !b.camera) return;
  BuildPaykan(b.envRoots[0], b.Vector("CarLocator/CarPos", {-24, -4.2f}));
  GameObject* holder = Fill(b.canvas, "CarLocator");
  auto* locator = holder->AddComponent<Story_CarLocator>();
  GameObject* icon = Node(holder, "Icon", {0.5f, 0.5f}, {0, 0}, kLocatorSize);
  auto* rect = icon->GetComponent<eng::RectTransform>();
  rect->pivot = {0.5f, 0.5f};
  icon->AddComponent<eng::CanvasGroup>()->blocksRaycasts = false;  // the animator fades it
  // (124 - 76) / 2 = 24 on each side, which centres the badge above its wider tag.
  const float left = (kLocatorSize.x - kBadge) / 2;
  Box(icon, "Rim", {left, 0, kBadge, kBadge}, kRim, "circle");
  Box(icon, "Fill", {left + 5, 5, kBadge - 10, kBadge - 10}, kCream, "circle");
  Emoji(icon, "Car", {left + 12, 10, kBadge - 24, kBadge - 24}, "🚙");
  Box(icon, "Tag", {6, kBadge + 4, kLocatorSize.x - 12, 30}, kRim, "roundrect");
  Label(icon, "Name", {6, kBadge + 4, kLocatorSize.x - 12, 30}, Fa("پیکان عمو"), 19, kCream, true);
  locator->Arrow = rect;
  // Found by the name BuildPaykan gives the car, so the two texts must stay the same.
  locator->Car = b.envRoots[0]->Find("Paykan", true);
  locator->_canvasRect = b.canvas->GetComponent<eng::RectTransform>();
  locator->_cam = b.camera->MyCamera;
  // 360 is half the reference height of 720, so the range spans the screen from its middle.
  locator->y = b.Number("CarLocator/y", locator->y, -360, 360);
  locator->_animator = icon->AddComponent<eng::Animator>("Animations/StoryCarLocator");
}

// The markers, arrows, board and car icon, and what fades them while a conversation plays.
void BuildGuides(CityBuild& b) {
  BuildTaskBoard(b);
  BuildCarLocator(b);
  GameObject* g = Fill(b.canvas, "Guides");
  auto* guides = g->AddComponent<Story_ScreenGuides>();
  // Groups of their own: the markers' holder is the side scene's to hide.
  GameObject* holder = b.canvas->Find("Markers");
  // These groups go on the outer node of each marker, apart from the one on "Visual" that its
  // animator fades, so neither fade writes over the other. The same holds for the car's icon,
  // whose own group is on "Icon".
  if (auto* markers = holder ? holder->GetComponent<Story_IPManager>() : nullptr)
    for (Story_IPVisual* v : markers->Visuals) guides->Groups.push_back(v->gameObject()->AddComponent<eng::CanvasGroup>());
  // The lookup allows for a missing part, since BuildCarLocator can return without making its
  // holder.
  for (const char* name : {"TaskBoard", "CarLocator"})
    if (GameObject* part = b.canvas->Find(name)) guides->Groups.push_back(part->AddComponent<eng::CanvasGroup>());
}

// Creates the canvas and its pages in drawing order, the later ones on top, and hands the input,
// pause and loading components to the controller. Steps that add to the screen must run after this
// one.
void BuildScreen(CityBuild& b) {
  GameObject* canvas = GameObject::Create("CityCanvas");
  canvas->AddComponent<eng::Canvas>()->sortOrder = kCanvasOrder;
  canvas->AddComponent<eng::RectTransform>()->Stretch();
  b.canvas = canvas;

  // The walk controls.
  // The input component stays awake while the buttons are away, so a key let go then is heard.
  GameObject* inputHolder = GameObject::Create("Input", canvas);
  inputHolder->AddComponent<eng::RectTransform>()->Stretch();
  auto* input = inputHolder->AddComponent<Story_Input>();
  GameObject* controls = Fill(canvas, "Controls");
  input->Controls = controls;
  // The buttons slide down off the screen while hidden; on unscaled time, so they also go when
  // the pause stops the clock.
  input->ControlsAnimator = controls->AddComponent<eng::Animator>("Animations/StoryControls");
  input->ControlsAnimator->updateMode = eng::Animator::UpdateMode::UnscaledTime;
  HoldButton(
      controls, "Left", kWalkLeftPos, "emoji:⬅️", [input] { input->OnClickLeft_Down(); },
      [input] { input->OnClickLeft_Up(); });
  HoldButton(
      controls, "Right", kWalkRightPos, "emoji:➡️", [input] { input->OnClickRight_Down(); },
      [input] { input->OnClickRight_Up(); });
  // The controller is looked up at the moment of the click, and without one the click does
  // nothing.
  Button(canvas, "PauseButton", {0, 0}, kPausePos, kPauseSize, Smoked(0.6f), "II", kPauseText, [] {
    if (auto* g = Story_GamePlay::Instance()) g->Pause();
  });
  b.game->_input = input;
  BuildConversationUi(canvas, b.scene);  // over the walk controls, under the pause and loading pages

  // The pause panel.
  GameObject* pauseRoot = GameObject::Create("PauseHolder", canvas);
  pauseRoot->AddComponent<eng::RectTransform>()->Stretch();
  // The component sits on a holder beside the panel, not on it, so switching the panel off leaves
  // the component awake. The loading page below is split the same way.
  auto* pause = pauseRoot->AddComponent<Story_Pause>();
  GameObject* panel = Fill(canvas, "Pause");
  Cover(panel, "Dim", 0.6f);
  GameObject* card = Card(panel, "Card", kPauseCardSize, kCream, kBrick);
  Label(card, "Title", kPauseTitle, Fa("بازی متوقف شد"), kPauseTitleText, kInk, true);
  Button(card, "Continue", kPauseContinue, Fa("ادامه"), kPauseButtonText, kSaffron, kInk,
         [pause] { pause->OnContinueClick(); });
  Button(card, "Menu", kPauseMenu, Fa("بازگشت به منو"), kPauseButtonText, kBrick, Color::White(),
         [pause] { pause->OnMenuClick(); });
  pause->Panel = panel;
  b.game->_pause = pause;

  // The loading page: black, with a line of text.
  GameObject* loadingRoot = GameObject::Create("LoadingHolder", canvas);
  loadingRoot->AddComponent<eng::RectTransform>()->Stretch();
  auto* loading = loadingRoot->AddComponent<Story_BlackLoading>();
  GameObject* page = Fill(canvas, "Loading");
  GameObject* cover = Fill(page, "Page");
  Picture(cover, "", Color::Black(), true);
  loading->LoadingText = Label(cover, "Text", kLoadingText, "", kLoadingTextSize, kCream, true);
  loading->DefaultTextLoading = Fa("کمی صبر کن...");
  loading->Page = page;
  loading->MyAnimator = page->AddComponent<eng::Animator>("Animations/StoryLoading");
  // The animator is on the page and the logic on the holder, so the page receives the animation's
  // messages and passes them across.
  page->AddMessageHandler("OnEndShow", [loading] { loading->OnEndShow(); });
  page->AddMessageHandler("OnEndHide", [loading] { loading->OnEndHide(); });
  page->SetActive(false);
  b.game->BlackLoading = loading;

  // The city's own fade page (a side scene's end, a door): fades out and switches itself off.
  GameObject* black = Fill(canvas, "BlackPage");
  Picture(Fill(black, "Page"), "", Color::Black(), false);
  // Unlike the loading page, this component sits on the object that gets switched off, so it
  // sleeps until something activates "BlackPage".
  auto* blackPage = black->AddComponent<Story_BlackPage>();
  black->AddComponent<eng::Animator>("Animations/StoryBlackPage");
  black->AddMessageHandler("OnEnd", [blackPage] { blackPage->OnEnd(); });
  black->SetActive(false);

}

}  // namespace

// b lives only for this call: whatever has to last is held by the scene's objects or copied into
// `parts`.
void BuildStoryCity(eng::Scene& scene) {
  CityBuild b(scene);
  BuildStory(b);
  BuildController(b);
  StoryAdditive::BuildAdditiveSystem();
  BuildEnvironments(b);
  BuildCharacter(b);
  BuildCamera(b);
  BuildScreen(b);
  // Filled after BuildScreen, when every pointer copied here has been set.
  CityParts parts;
  parts.envRoots = b.envRoots;
  parts.camera = b.camera;
  parts.character = b.character;
  parts.canvas = b.canvas;
  parts.gamePlay = b.game;
  parts.envManager = b.envs;
  BuildCityLife(scene, parts);
  BuildCoinCharacters(parts);
  // The pages cover whatever the life put on the screen (the restaurant door, the crew's offers).
  BuildPoints(b);
  story::BuildEpisodeScripts(scene, b.world);
  BuildCityShops(scene, parts);
  // Each page moves to the end in turn, so they finish as Pause, Loading, BlackPage, with the last
  // on top. A step that adds to the canvas belongs above this loop, or its pictures would cover
  // the pages.
  for (const char* page : {"Pause", "Loading", "BlackPage"})
    if (GameObject* g = b.canvas->Find(page, true)) g->SetAsLastSibling();
  // Comes last, when everything the steps above create is in place.
  GameEvents::BuildEventTriggers(scene);
}
