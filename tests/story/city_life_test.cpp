// The street's life on small scenes built here: people who turn and walk on with the story,
// passers-by and cars crossing, the car sound and its mute, the beds' cross-fade, the sky's
// change and the fading foreground.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/AudioClip.h"
#include "engine/AudioMixer.h"
#include "engine/Physics2D.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "narrative/EventManager.h"
#include "story/Story_AmbientSfx.h"
#include "story/Story_FrontObjects.h"
#include "story/Story_MovingCars.h"
#include "story/NpcNotice.h"
#include "story/Story_NPC.h"
#include "story/Story_NPC_Move.h"
#include "story/Story_NPC_Move2.h"
#include "story/Story_Passers.h"
#include "story/Story_Sky.h"
#include "support/EngineFixture.h"

using eng::GameObject;
using GameEvents::EventManager;

namespace {

class CityLifeTest : public testsupport::EngineTest {
 protected:
  // Builds a scene with the story's event registry and whatever `build` adds, then runs a frame.
  void Open(std::function<void()> build) {
    eng::SceneManager::Register("Life", [this, build](eng::Scene&) {
      events = GameObject::Create("Story")->AddComponent<EventManager>();
      build();
    });
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow("Life"));
    Step();
  }
  template <class Pred>
  bool StepUntil(Pred pred, float seconds) {
    for (int i = 0; i < int(seconds * 30); ++i) {
      if (pred()) return true;
      Step();
    }
    return pred();
  }
  EventManager* events = nullptr;
};

TEST_F(CityLifeTest, NpcTurnsToTheCharacterAndBackExactly) {
  Story_NPC* npc = nullptr;
  Open([&] {
    auto* g = GameObject::Create("Grocer");
    g->transform.localPosition = {5, 0};
    g->transform.localScale = {-0.8f, 0.8f};
    npc = g->AddComponent<Story_NPC>();
    npc->Normal = 0.8f;
  });
  eng::Transform& t = npc->gameObject()->transform;
  npc->LookAtPlayer(9);  // character to the right
  EXPECT_FLOAT_EQ(t.localScale.x, 0.8f);
  npc->LookNormal();
  EXPECT_FLOAT_EQ(t.localScale.x, -0.8f);
  t.localScale = {0.8f, 0.8f};
  npc->LookAtPlayer(1);  // to the left
  EXPECT_FLOAT_EQ(t.localScale.x, -0.8f);
  EXPECT_FLOAT_EQ(t.localScale.y, 0.8f);
  npc->LookNormal();
  EXPECT_FLOAT_EQ(t.localScale.x, 0.8f);
}

// A shopkeeper turns to the character while it is near, follows it round, and turns back to their
// own facing when it leaves, also when a conversation turned them in between.
TEST_F(CityLifeTest, ShopkeeperNoticesTheCharacterNearby) {
  Story_NPC* npc = nullptr;
  NpcNotice* notice = nullptr;
  float x = 20;
  Open([&] {
    auto* g = GameObject::Create("Baker");
    g->transform.localPosition = {5, 0};
    g->transform.localScale = {-1, 1};
    npc = g->AddComponent<Story_NPC>();
    notice = g->AddComponent<NpcNotice>();
    notice->npc = npc;
    notice->CharacterX = [&](float& out) {
      out = x;
      return true;
    };
  });
  float& sx = npc->gameObject()->transform.localScale.x;
  Step();
  EXPECT_EQ(sx, -1);
  x = 7;  // to the right, near
  Step();
  EXPECT_EQ(sx, 1);
  x = 3;  // walked round to the left
  Step();
  EXPECT_EQ(sx, -1);
  npc->LookAtPlayer(8);  // a conversation turns them
  x = 7.4f;
  Step();
  EXPECT_EQ(sx, 1);
  x = 12;  // gone: back to their own facing
  Step();
  EXPECT_FALSE(notice->Noticing());
  EXPECT_EQ(sx, -1);
}

// The person stands at the last listed position whose event the story has, walks one position on
// per new event whose position comes next, and takes |distance| x m_speed seconds to get there.
TEST_F(CityLifeTest, MovingPersonFollowsTheRecordedEvents) {
  Story_NPC_Move* npc = nullptr;
  Open([&] {
    npc = GameObject::Create("Baker")->AddComponent<Story_NPC_Move>();
    npc->m_speed = 0.5f;
    npc->Positions = {{0, "a"}, {2, "b"}, {5, "c"}, {8, "d"}};
  });
  events->AddEvent("A", false);
  events->AddEvent("C", false);  // b missing: c's place wins at start-up
  StepSeconds(0.2f);
  EXPECT_EQ(npc->currentPosition, 2);
  EXPECT_FLOAT_EQ(npc->gameObject()->position().x, 5);

  events->AddEvent("x", false);  // d not recorded: stays
  Step();
  EXPECT_FALSE(npc->isLerp);
  events->AddEvent("d", false);  // 3 units at 0.5 s a unit
  EXPECT_TRUE(npc->isLerp);
  EXPECT_EQ(npc->currentPosition, 3);
  StepSeconds(1.4f);
  EXPECT_TRUE(npc->isLerp);
  EXPECT_GT(npc->gameObject()->transform.localScale.x, 0) << "faces its walk";
  StepSeconds(0.2f);
  EXPECT_FALSE(npc->isLerp);
  EXPECT_FLOAT_EQ(npc->gameObject()->position().x, 8);
  EXPECT_GT(npc->gameObject()->transform.localScale.x, 0) << "arriving keeps the facing";
}

TEST_F(CityLifeTest, SecondMoverFacesItsPlaceAndRaisesItsArrivalOnce) {
  Story_NPC_Move2* npc = nullptr;
  int added = 0;
  eng::Connection c;
  Open([&] {
    npc = GameObject::Create("Neighbour")->AddComponent<Story_NPC_Move2>();
    npc->m_speed = 0.1f;
    npc->Positions = {{0, "start", "", true}, {3, "go", "there", false}, {3, "again", "there", true}};
  });
  c = events->AddOnAddNewTriggerEvent([&](const std::string& n, bool) { added += n == "there"; });
  events->AddEvent("start", false);
  StepSeconds(0.2f);
  EXPECT_EQ(npc->currentPosition, 0);
  events->AddEvent("go", false);
  StepSeconds(0.5f);
  EXPECT_FALSE(npc->isLerp);
  EXPECT_LT(npc->gameObject()->transform.localScale.x, 0) << "the place's facing, not the walk's";
  EXPECT_TRUE(events->IsExistEvent("there"));
  events->AddEvent("again", false);  // a walk of 0 units ends at once; "there" is recorded already
  Step(2);
  EXPECT_FALSE(npc->isLerp);
  EXPECT_EQ(npc->currentPosition, 2);
  EXPECT_GT(npc->gameObject()->transform.localScale.x, 0);
  EXPECT_EQ(added, 1);

  // Every enabling places it again.
  npc->gameObject()->SetActive(false);
  npc->gameObject()->transform.localPosition.x = -4;
  npc->gameObject()->SetActive(true);
  StepSeconds(0.2f);
  EXPECT_FLOAT_EQ(npc->gameObject()->position().x, 3);
}

// One walker at a time crosses from end to end, facing its way, and a different one follows.
TEST_F(CityLifeTest, PassersCrossOneAtATimeAndLeave) {
  eng::Random::Seed(7);
  Story_Passers* passers = nullptr;
  std::vector<GameObject*> people;
  Open([&] {
    auto* root = GameObject::Create("Passers");
    root->transform.localPosition = {100, 0};  // ends are local
    passers = root->AddComponent<Story_Passers>();
    passers->Left = -4;
    passers->Right = 4;
    for (int i = 0; i < 3; ++i) {
      std::string name = "P";  // appended: GCC 12 warns falsely on a literal + a temporary
      name += std::to_string(i);
      people.push_back(GameObject::Create(name, root));
      passers->Passers.push_back({people.back(), 4, 0.5f});
    }
  });
  std::set<int> seen;
  int last = -1, crossings = 0;
  for (int f = 0; f < 30 * 12; ++f) {
    int active = 0;
    for (auto* p : people) active += p->activeSelf();
    ASSERT_EQ(active, 1);
    GameObject* p = people[size_t(passers->currentPasser)];
    EXPECT_GE(p->transform.localPosition.x, -4 - 1e-4f);
    EXPECT_LE(p->transform.localPosition.x, 4 + 1e-4f);
    bool right = passers->lerpEnd > passers->lerpStart;
    EXPECT_EQ(p->transform.localScale.x > 0, right);
    EXPECT_FLOAT_EQ(std::abs(p->transform.localScale.x), 0.5f);
    if (passers->currentPasser != last) {
      EXPECT_NE(passers->currentPasser, last);
      ++crossings;
      last = passers->currentPasser;
      seen.insert(last);
    }
    Step();
  }
  EXPECT_GE(crossings, 5);  // 8 units at 4 a second: a new one every 2 s
  EXPECT_EQ(seen.size(), 3u);
}

// A car's engine sounds once per pass, and only when the car comes near the character; the cars'
// group goes silent while muted; the sound and the pause between cars stop with the game's pause.
TEST_F(CityLifeTest, CarsSoundNearTheCharacterAndPauseWithTheGame) {
  eng::Random::Seed(3);
  Story_MovingCars* cars = nullptr;
  eng::AudioSource* sfx = nullptr;
  float characterX = 50;
  Open([&] {
    auto* root = GameObject::Create("Cars");
    cars = root->AddComponent<Story_MovingCars>();
    cars->Left = -10;
    cars->Right = 10;
    cars->Min = cars->Max = 1;
    cars->DistanceBeforeCameraPlay = 3;
    cars->CharacterX = [&](float& x) {
      x = characterX;
      return true;
    };
    sfx = root->AddComponent<eng::AudioSource>();
    sfx->clip = eng::AudioClip::Load("Sounds/Story/CarPass");
    sfx->outputGroup = "Car";
    cars->_sourceSfx = sfx;
    cars->MovingCars.push_back({GameObject::Create("Taxi", root), 10, 1});
  });
  ASSERT_GT(sfx->clip->length(), 0);
  StepSeconds(2.1f);  // far from every car: a whole pass in silence
  EXPECT_TRUE(cars->Waiting());
  EXPECT_FALSE(cars->MovingCars[0]._trasnform->activeSelf()) << "off the street between cars";
  EXPECT_FALSE(sfx->isPlaying());

  characterX = 0;  // now in the car's way
  StepSeconds(1.0f);
  ASSERT_FALSE(cars->Waiting());
  StepSeconds(0.6f);
  EXPECT_TRUE(cars->sfxPlayed);
  EXPECT_TRUE(sfx->isPlaying());
  EXPECT_GT(sfx->EffectiveVolume(), 0);
  Story_MovingCars::MuteCars(true);
  Step();
  EXPECT_EQ(sfx->EffectiveVolume(), 0);
  Story_MovingCars::MuteCars(false);
  Step();
  EXPECT_GT(sfx->EffectiveVolume(), 0);

  // The street hidden between two cars (an interior visit) and shown again: traffic comes back.
  ASSERT_TRUE(StepUntil([&] { return cars->Waiting(); }, 3));
  cars->gameObject()->SetActive(false);
  StepSeconds(3);
  cars->gameObject()->SetActive(true);
  ASSERT_TRUE(StepUntil([&] { return !cars->Waiting(); }, 1.5f));
  ASSERT_TRUE(StepUntil([&] { return sfx->isPlaying(); }, 1.5f));

  eng::Time::timeScale = 0;
  float x = cars->MovingCars[0]._trasnform->transform.localPosition.x;
  Step(60);
  EXPECT_TRUE(sfx->isPaused());
  EXPECT_EQ(cars->MovingCars[0]._trasnform->transform.localPosition.x, x);
  eng::Time::timeScale = 1;
  Step();
  EXPECT_TRUE(sfx->isPlaying());
}

TEST_F(CityLifeTest, BedsCrossFadeAndRestart) {
  Story_AmbientSfx* amb = nullptr;
  Open([&] {
    auto* g = GameObject::Create("Ambient");
    amb = g->AddComponent<Story_AmbientSfx>();
    const char* clips[] = {"Sounds/Story/StreetBed", "Sounds/Story/HomeBed"};
    for (int i = 0; i < 2; ++i) {
      auto* s = GameObject::Create(clips[i], g)->AddComponent<eng::AudioSource>();
      s->clip = eng::AudioClip::Load(clips[i]);
      s->loop = true;
      s->volume = 0;
      s->outputGroup = "Environment";
      Story_AmbientSfx::OA bed;
      bed.Source = s;
      bed.Type = Story_AmbientSfx::OtherType(i);
      amb->Others.push_back(bed);
    }
  });
  auto* street = amb->Others[0].Source;
  auto* home = amb->Others[1].Source;
  amb->PlayOther(Story_AmbientSfx::OtherType::Street);
  StepSeconds(0.5f);
  EXPECT_NEAR(street->volume, 0.2f, 0.03f);
  StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(street->volume, 0.4f);
  EXPECT_FALSE(home->isPlaying()) << "a bed faded to nothing stops";
  float before = street->time();
  EXPECT_GT(before, 0.5f);
  amb->PlayOther(Story_AmbientSfx::OtherType::Street);  // again: from the start, from where it is
  Step(2);
  EXPECT_LT(street->time(), before);
  EXPECT_NEAR(street->volume, 0.4f, 1e-4f);
  amb->PlayOther(Story_AmbientSfx::OtherType::KhoneAtefeh);
  StepSeconds(0.5f);
  eng::Time::timeScale = 0;  // the fade waits for the game
  float held = home->volume;
  Step(20);
  EXPECT_FLOAT_EQ(home->volume, held);
  EXPECT_TRUE(home->isPaused());
  eng::Time::timeScale = 1;
  StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(home->volume, 0.4f);
  EXPECT_FALSE(street->isPlaying());
}

TEST_F(CityLifeTest, SkyCycleRacesCloudsInTheirBandAndARestartRunsItsFullLength) {
  Story_Sky* sky = nullptr;
  eng::SpriteRenderer* band = nullptr;
  const eng::Color day = eng::Color::FromHex("#6BB0E6"), evening = eng::Color::FromHex("#C2566A");
  Open([&] {
    auto* g = GameObject::Create("Sky");
    sky = g->AddComponent<Story_Sky>();
    band = GameObject::Create("Band", g)->AddComponent<eng::SpriteRenderer>(eng::Sprite("shape:rect"));
    band->color = day;
    sky->SkyAnimator = g->AddComponent<eng::Animator>(Story_Sky::ChangeController({"Band"}, {day}, {evening}));
    sky->LimitX = {-5, 5};
    sky->LimitY = {2, 3};
    sky->Speeds = {20, 30};  // fast enough to leave the band on the right within the cycle
    for (int i = 0; i < 3; ++i) sky->Clouds.push_back(GameObject::Create("Cloud" + std::to_string(i), g));
  });
  int ends = 0;
  sky->StartCycle([&] { ++ends; });
  EXPECT_EQ(sky->CloudSpeeds.size(), 3u);
  bool wrapped = false;
  for (int f = 0; f < 30 * 3; ++f) {
    std::vector<float> before;
    for (auto* c : sky->Clouds) before.push_back(c->transform.localPosition.x);
    Step();
    for (size_t i = 0; i < sky->Clouds.size(); ++i) {
      eng::Vec2 p = sky->Clouds[i]->transform.localPosition;
      EXPECT_GE(p.y, 2);
      EXPECT_LE(p.y, 3);
      if (p.x < before[i]) {
        wrapped = true;
        EXPECT_FLOAT_EQ(p.x, -5) << "back at the band's left edge";
      }
    }
  }
  EXPECT_TRUE(wrapped);
  sky->StartCycle([&] { ends += 10; });  // 3 s into the first: runs a whole 4.5 s from here
  StepSeconds(4.2f);
  EXPECT_TRUE(sky->isCycling);
  EXPECT_EQ(ends, 0);
  StepSeconds(0.4f);
  EXPECT_FALSE(sky->isCycling);
  EXPECT_TRUE(sky->CloudSpeeds.empty());
  EXPECT_EQ(ends, 10);
  StepSeconds(1);  // the restart's change: evening now, and it stays
  EXPECT_NEAR(band->color.b, evening.b, 1e-3f);
  sky->StartCycle({});  // the next change goes back to day
  StepSeconds(5);
  EXPECT_NEAR(band->color.r, day.r, 1e-3f);
  EXPECT_NEAR(band->color.b, day.b, 1e-3f);
}

TEST_F(CityLifeTest, ForegroundFadesWhileThePlayerIsBehindIt) {
  Story_FrontObjects* front = nullptr;
  GameObject* player = nullptr;
  GameObject* other = nullptr;
  Open([&] {
    auto* tree = GameObject::Create("Tree");
    tree->AddComponent<eng::SpriteRenderer>(eng::Sprite("emoji:🌳"));
    tree->AddComponent<eng::BoxCollider2D>()->size = {2, 4};
    tree->GetComponent<eng::BoxCollider2D>()->isTrigger = true;
    front = tree->AddComponent<Story_FrontObjects>();
    front->_animator = tree->AddComponent<eng::Animator>(Story_FrontObjects::FadeController({""}));
    player = GameObject::Create("Player");
    player->tag = "Player";
    player->AddComponent<eng::BoxCollider2D>()->size = {1, 2};
    player->transform.localPosition = {10, 0};
    other = GameObject::Create("Cat");
    other->AddComponent<eng::BoxCollider2D>()->size = {1, 1};
    other->transform.localPosition = {10, 0};
  });
  other->transform.localPosition = {0, 0};  // not the player: nothing
  Step();
  EXPECT_FALSE(front->_animator->GetBool("Fade"));
  player->transform.localPosition = {0.5f, 0};
  Step();
  EXPECT_TRUE(front->_animator->GetBool("Fade"));
  StepSeconds(0.5f);
  EXPECT_LT(front->gameObject()->GetComponent<eng::SpriteRenderer>()->color.a, 0.5f);
  player->transform.localPosition = {10, 0};
  Step();
  EXPECT_FALSE(front->_animator->GetBool("Fade"));
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(front->gameObject()->GetComponent<eng::SpriteRenderer>()->color.a, 1);
}

}  // namespace
