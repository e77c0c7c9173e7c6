// The photo game: the view's zoom and frame colour by distance, the shot only near the subject,
// dragging only while the game is played, skip with its question, and one end whatever races to
// it; in the real street through the side-scene path, and played by a script of drags.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "core/MessageBox.h"
#include "engine/Automation.h"
#include "engine/AutomationInput.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "narrative/ConversationSystem.h"
#include "narrative/EventManager.h"
#include "narrative/StoryData.h"
#include "story/AdditiveSystem.h"
#include "story/Story_Minigame_TakePhoto.h"
#include "story/city_fixture.h"
#include "support/RenderFixture.h"

using eng::Vec2;

namespace {

bool Near(eng::Color a, eng::Color b) {
  return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
}

// ---- The game alone: a rig, its camera, one frame bar and the shot button ----

class PhotoRulesTest : public testsupport::RenderTest {
 protected:
  Story_Minigame_TakePhoto* game = nullptr;
  eng::Camera* cam = nullptr;
  eng::Image* frame = nullptr;

  void Build(int subjects) {
    LoadScene([this, subjects](eng::Scene&) {
      auto* root = eng::GameObject::Create("Photo");
      game = root->AddComponent<Story_Minigame_TakePhoto>();
      auto* rig = eng::GameObject::Create("Rig", root);
      cam = rig->AddComponent<eng::Camera>();
      game->_camera = cam;
      game->_transform = rig;
      game->minX = -100, game->maxX = 100, game->minY = -60, game->maxY = 60;
      game->_maxDistance = 10;
      game->_maxZoom = 6;
      game->minDistanceToTakeShot = 0.5f;
      for (int i = 0; i < subjects; ++i) game->Photos.push_back({2, {0, 0}, "emoji:📷", nullptr});
      auto* canvas = eng::GameObject::Create("Canvas");
      canvas->AddComponent<eng::Canvas>();
      auto* f = eng::GameObject::Create("Frame", canvas);
      f->AddComponent<eng::RectTransform>()->Place({0, 0}, {0, 0}, {10, 10});
      frame = f->AddComponent<eng::Image>();
      game->Frames.push_back(frame);
      auto* b = eng::GameObject::Create("Shot", canvas);
      b->AddComponent<eng::RectTransform>()->Place({1, 1}, {-100, -100}, {100, 100});
      b->AddComponent<eng::Image>();
      game->_shotButton = b->AddComponent<eng::Button>();
    });
    Step();  // Init: with no conversation player the game starts at once
    ASSERT_TRUE(game->canPlay);
  }
  void At(Vec2 p) {
    game->_transform->transform.localPosition = p;
    Step();
  }
};

TEST_F(PhotoRulesTest, ZoomAndFrameColourFollowTheDistance) {
  Build(1);
  const eng::Color far = game->NormalFrameColor, on = game->TargetFrameColor;
  const eng::Color half{(far.r + on.r) / 2, (far.g + on.g) / 2, (far.b + on.b) / 2, 1};
  struct Case {
    float distance, size;
    eng::Color colour;
  } cases[] = {{0, 2, on}, {5, 4, half}, {10, 6, far}, {20, 6, far}};
  for (const Case& c : cases) {
    At({0, c.distance});
    EXPECT_NEAR(cam->orthographicSize, c.size, 1e-4) << c.distance;
    EXPECT_TRUE(Near(frame->color, c.colour)) << c.distance;
  }
}

TEST_F(PhotoRulesTest, NoShotAtExactlyTheShotDistance) {
  Build(2);
  At({0.5f, 0});
  EXPECT_FALSE(game->_shotButton->interactable);
  game->OnShotClick();
  Step();
  EXPECT_EQ(game->currentPhoto, 0);
  At({0.49f, 0});
  EXPECT_TRUE(game->_shotButton->interactable);
  game->OnShotClick();  // no flash here: the shot is taken at once
  Step();
  EXPECT_EQ(game->currentPhoto, 1);
}

TEST_F(PhotoRulesTest, DraggingMovesTheViewOnlyWhilePlayedAndNeverPastTheArea) {
  Build(1);
  game->minX = -20, game->maxX = 20, game->minY = -10, game->maxY = 10;
  At({0, 0});
  auto drag = [this](Vec2 from, Vec2 to) {
    Press(from.x, from.y);
    for (int i = 1; i <= 10; ++i) Move(from.x + (to.x - from.x) * i / 10.f, from.y + (to.y - from.y) * i / 10.f);
    Release(to.x, to.y);
  };
  const Vec2 before = game->_transform->transform.localPosition;
  game->canPlay = false;
  drag({400, 300}, {700, 300});
  EXPECT_EQ(game->_transform->transform.localPosition, before);

  game->canPlay = true;
  drag({400, 300}, {460, 240});  // right and up: the view aims right and up
  Vec2 p = game->_transform->transform.localPosition;
  EXPECT_NEAR(p.x, 60 * game->speed / 30, 1e-3);
  EXPECT_NEAR(p.y, 60 * game->speed / 30, 1e-3);

  // Far to the left: the view stops at the area's left edge, for the size it had.
  game->speed = 50;
  drag({900, 300}, {100, 300});
  p = game->_transform->transform.localPosition;
  EXPECT_GE(p.x - game->width / 2, game->minX - 1e-3);
  EXPECT_LT(p.x - game->width / 2, game->minX + 1) << "held at the edge, not carried away";

  // A finger that lands on the shot button does not aim.
  const Vec2 still = p;
  drag({1130, 570}, {600, 300});
  EXPECT_EQ(game->_transform->transform.localPosition, still);
}

TEST_F(PhotoRulesTest, TheSuggestedFingerMoveAimsOntoTheSubject) {
  Build(1);
  game->Photos[0].Pos = {-3, 2};
  At({4, -1});
  ASSERT_FALSE(game->CanShot());
  Vec2 move = game->FingerMoveToSubject(eng::Engine::kHeadlessStep);
  const Vec2 from{640, 360};
  Press(from.x, from.y);
  for (int i = 1; i <= 20; ++i) Move(from.x + move.x * i / 20.f, from.y + move.y * i / 20.f);
  Release(from.x + move.x, from.y + move.y);
  EXPECT_TRUE(game->CanShot());
}

// ---- In the street: opened through the side-scene path with its conversations ----

class PhotoStreetTest : public citytest::CityTest {
 protected:
  int ends = 0;
  Story_Minigame_TakePhoto* game = nullptr;

  void Open() {
    OpenCity();
    Game()->PlayAdditive("Story_Add_TakePhoto", "in", "out", [this] { ++ends; });
    ASSERT_TRUE(StepUntil(
        [this] {
          auto* a = StoryAdditive::AdditiveSystem::Instance();
          game = a ? dynamic_cast<Story_Minigame_TakePhoto*>(a->CurrentObject.get()) : nullptr;
          return game != nullptr;
        },
        5));
    ASSERT_EQ(game->Photos.size(), 3u);
  }
  Conversation::ConversationSystem* Talk() { return Conversation::ConversationSystem::Instance(); }
  void SkipTalk() {
    ASSERT_TRUE(StepUntil([this] { return Talk()->IsPlaying; }, 3));
    Talk()->Skip();
    StepSeconds(0.5f);
  }
  Vec2 Rig() { return game->_transform->transform.localPosition; }
  void DragView() {
    eng::Input::InjectPointer(eng::PointerPhase::Down, 500, 300);
    Step();
    for (int i = 1; i <= 6; ++i) {
      eng::Input::InjectPointer(eng::PointerPhase::Move, 500.f + 20 * i, 300);
      Step();
    }
    eng::Input::InjectPointer(eng::PointerPhase::Up, 620, 300);
    Step();
  }
  bool Recorded() { return GameEvents::EventManager::Instance()->IsExistEvent("E02_Photo_End"); }
  bool Back() {
    return ends > 0 && !Game()->BlackLoading->IsShowing() && Game()->CanMove() &&
           !eng::SceneManager::GetSceneByName("Story_Add_TakePhoto");
  }
};

TEST_F(PhotoStreetTest, SkipAskedNoGoesBackToTheGameAndYesEndsItLikeTheLastPhoto) {
  Open();
  const int checkpoint = StoryData::Instance()->CurrentCheckPoint();
  // The photographer talks first: no aiming yet.
  ASSERT_TRUE(StepUntil([this] { return Talk()->IsPlaying; }, 3));
  Vec2 before = Rig();
  DragView();
  EXPECT_EQ(Rig(), before);
  SkipTalk();
  ASSERT_TRUE(game->canPlay);
  EXPECT_TRUE(game->_skipButtonObj->activeSelf());

  game->OnSkipClick();
  Step();
  ASSERT_TRUE(MessageBox::Instance()->IsShowing());
  before = Rig();
  DragView();
  EXPECT_EQ(Rig(), before) << "not while the question is asked";
  MessageBox::Instance()->OnNoClick();
  Step();
  EXPECT_TRUE(game->canPlay);
  DragView();
  EXPECT_GT(Rig().x, before.x) << "aiming again after no";

  game->OnSkipClick();
  Step();
  MessageBox::Instance()->OnYesClick();
  SkipTalk();  // the closing talk plays for a skipped game too
  ASSERT_TRUE(StepUntil([this] { return Back(); }, 6));
  EXPECT_TRUE(Recorded());
  EXPECT_EQ(StoryData::Instance()->CurrentCheckPoint(), checkpoint + 1);
  EXPECT_EQ(ends, 1);
}

// One subject: the first shot ends the game. The skip is asked while the flash is on its way, so
// the shot's end and a late yes both reach the end: it runs once.
TEST_F(PhotoStreetTest, TheLastShotEndsTheGameOnceEvenWithASkipRacingIt) {
  Open();
  const int checkpoint = StoryData::Instance()->CurrentCheckPoint();
  SkipTalk();
  game->Photos.resize(1);
  game->_transform->transform.localPosition = game->Photos[0].Pos;
  Step();
  ASSERT_TRUE(game->_shotButton->interactable);
  game->OnShotClick();
  game->OnSkipClick();
  Step();
  ASSERT_TRUE(StepUntil([this] { return game->IsEnded(); }, 1));
  EXPECT_EQ(game->currentPhoto, 1);
  EXPECT_TRUE(game->_photos[0]->IsActive()) << "its card flies to the board";
  EXPECT_EQ(game->_photos[0]->_image->sprite.texture.rfind("photo:", 0), 0u) << "with the view as it was shot";
  EXPECT_FALSE(game->_photos[1]->IsActive());
  EXPECT_FALSE(MessageBox::Instance()->IsShowing()) << "the open question went with the game";
  MessageBox::Instance()->OnYesClick();  // a late answer
  StepSeconds(1.1f);
  // The card has landed on its place, a fifth of its size.
  eng::Rect card, slot;
  ASSERT_TRUE(game->_photos[0]->_transform->ScreenRect(card));
  ASSERT_TRUE(game->Photos[0].Target->ScreenRect(slot));
  EXPECT_NEAR(card.Center().x, slot.Center().x, 1);
  EXPECT_NEAR(card.Center().y, slot.Center().y, 1);
  EXPECT_NEAR(game->_photos[0]->gameObject()->transform.localScale.x, 0.2f, 1e-3);
  SkipTalk();
  ASSERT_TRUE(StepUntil([this] { return Back(); }, 6));
  StepSeconds(1);
  EXPECT_EQ(StoryData::Instance()->CurrentCheckPoint(), checkpoint + 1) << "one end, one checkpoint";
  EXPECT_EQ(ends, 1);
}

// The whole game from a script of drags, as a player plays it.
TEST_F(PhotoStreetTest, AScriptOfDragsPlaysTheGameToItsEnd) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("saffron-photo-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  Open();
  eng::Automation::SetHooks(eng::PresentationAutomationHooks());
  ASSERT_TRUE(eng::Automation::LoadFile(SAFFRON_SOURCE_DIR "/tests/scripts/photo.script"));
  eng::Weak<Story_Minigame_TakePhoto> playing(game);
  int shots = 0;
  std::vector<int> seen;
  for (int i = 0; i < 30 * 90 && !eng::Automation::Finished(); ++i) {
    eng::Automation::Tick();
    Step();
    if (auto* g = playing.get(); g && g->currentPhoto > shots) {
      shots = g->currentPhoto;
      seen.push_back(shots);
    }
  }
  eng::Automation::SetHooks({});
  fs::current_path(old);
  EXPECT_TRUE(eng::Automation::Finished());
  EXPECT_EQ(eng::Automation::ErrorCount(), 0);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3})) << "three aimed shots";
  EXPECT_TRUE(Back());
  EXPECT_TRUE(Recorded());
  std::string logged;
  for (const std::string& e : errors_) logged += e + "\n";
  EXPECT_TRUE(errors_.empty()) << "every picture, sound, animation and talk of the game is there:\n" << logged;
  for (const char* shot : {"photo_aimed.png", "photo_card.png", "photo_album.png", "photo_back.png"})
    EXPECT_TRUE(fs::exists(dir / shot)) << shot;
  if (!HasFailure() && !std::getenv("SAFFRON_KEEP_SCREENSHOTS")) fs::remove_all(dir);
}

}  // namespace
