// The street's life in the real Story_City scene, as `saffron --scene Story_City` opens it.
#include <gtest/gtest.h>

#include "engine/AudioSource.h"
#include "engine/Automation.h"
#include "engine/ParticleEmitter.h"
#include "engine/Random.h"
#include "narrative/StoryHost.h"
#include "story/CityLife.h"
#include "story/Story_AmbientSfx.h"
#include "story/Story_EnvManager.h"
#include "story/Story_MovingCars.h"
#include "story/Story_Passers.h"
#include "story/Story_Sky.h"
#include "story/Story_GamePlay.h"
#include "support/GameFixture.h"

namespace {

class StreetLifeScene : public testsupport::GameTest {
 protected:
  void TearDown() override {
    eng::Engine::SetBeforeFrame({});
    GameTest::TearDown();
  }
  // Opens the street with the weather forced (rain when `rain`), and, before its first frame, the
  // street's scenery switched off as when the visit starts inside a place: the pavement then wakes
  // only after the weather has been rolled and announced.
  void OpenStreet(bool rain) {
    eng::Engine::SetBeforeFrame([rain] {
      Story_GamePlay* g = Story_GamePlay::Instance();
      if (!g || g->roll) return;
      g->roll = [rain](int min, int max) { return rain ? max : min; };
      if (Story_EnvManager* em = Story_EnvManager::Instance())
        if (!em->Envs.empty() && em->Envs[0].Obj) em->Envs[0].Obj->SetActive(false);
    });
    Boot("Story_City");
    ASSERT_TRUE(
        StepUntil([] { return Story_GamePlay::Instance() && Story_GamePlay::Instance()->IsRaining == true; }, 5) ||
        !rain);
    StepSeconds(1);
  }
  eng::GameObject* Rain() { return eng::Automation::FindPath("City/Env0/SideWalk/RainDrops"); }
};

TEST_F(StreetLifeScene, RainShowsOnAPavementThatWakesAfterTheRoll) {
  OpenStreet(true);
  eng::GameObject* rain = Rain();
  ASSERT_NE(rain, nullptr) << "rain drops shown";
  auto* drops = rain->GetComponent<eng::ParticleEmitter>();
  ASSERT_NE(drops, nullptr);
  EXPECT_GT(drops->particles().size(), 20u);
  auto* bed = rain->GetComponent<eng::AudioSource>();
  ASSERT_NE(bed, nullptr);
  EXPECT_TRUE(bed->isPlaying());
  // Into the house and back out: still raining.
  Story_EnvManager::Instance()->SetEnv(1);
  Step();
  EXPECT_FALSE(bed->isPlaying());
  Story_EnvManager::Instance()->SetEnv(0);
  Step(2);
  EXPECT_NE(Rain(), nullptr);
  EXPECT_TRUE(bed->isPlaying());
}

TEST_F(StreetLifeScene, ADryVisitHasNoRain) {
  OpenStreet(false);
  EXPECT_FALSE(Story_GamePlay::Instance()->IsRaining);
  EXPECT_EQ(Rain(), nullptr);
}

// With a fixed seed, someone or something crosses the part of the street the camera shows.
TEST_F(StreetLifeScene, APasserOrACarIsInViewWithinTwentySeconds) {
  eng::Random::Seed(1);
  Boot("Story_City");
  bool seen = false;
  for (int second = 0; second < 20 && !seen; ++second) {
    StepSeconds(1);
    nlohmann::json d = eng::Automation::Dump();
    for (const auto& o : d["objects"]) {
      const std::string path = o["path"];
      bool crosser =
          path.find("/Passers/Crosser") != std::string::npos || path.find("/MovingCars/Crosser") != std::string::npos;
      if (!crosser || !o["active"].get<bool>() || !o.contains("rect")) continue;
      const auto& r = o["rect"];
      float x = r[0], y = r[1], w = r[2], h = r[3];
      if (x < 1280 && x + w > 0 && y < 720 && y + h > 0) seen = true;
    }
  }
  EXPECT_TRUE(seen);
}

// The pause panel stops the street's life and its sounds together; continuing picks them up again.
TEST_F(StreetLifeScene, PauseHoldsPeopleCarsTheSkyAndTheBeds) {
  eng::Random::Seed(4);
  Boot("Story_City");
  ASSERT_TRUE(StepUntil([] { return Story_GamePlay::Instance() != nullptr; }, 5));
  StepSeconds(2);
  auto* passers = Find("City/Env0/Passers")->GetComponent<Story_Passers>();
  auto* cars = Find("City/Env0/MovingCars")->GetComponent<Story_MovingCars>();
  auto* ambient = Find("Ambient")->GetComponent<Story_AmbientSfx>();
  ASSERT_TRUE(passers && cars && ambient);
  eng::AudioSource* street = ambient->Others[0].Source;
  ASSERT_TRUE(street->isPlaying());
  Story_GamePlay::Instance()->GoSkyCycle();
  Step();
  auto* sky = Find("Sky")->GetComponent<Story_Sky>();
  ASSERT_TRUE(sky->isCycling);

  Story_GamePlay::Instance()->Pause();
  Step();
  const float passerT = passers->lerpT, carT = cars->lerpT;
  const eng::Vec2 cloud = sky->Clouds[0]->transform.localPosition;
  StepSeconds(6);  // longer than a sky change and a pause between cars
  EXPECT_EQ(passers->lerpT, passerT);
  EXPECT_EQ(cars->lerpT, carT);
  EXPECT_EQ(sky->Clouds[0]->transform.localPosition.x, cloud.x);
  EXPECT_TRUE(sky->isCycling);
  EXPECT_TRUE(street->isPaused());

  Story_GamePlay::Instance()->UnPause();
  StepSeconds(1);
  EXPECT_TRUE(street->isPlaying());
  EXPECT_NE(passers->lerpT, passerT);
  EXPECT_NE(sky->Clouds[0]->transform.localPosition.x, cloud.x);
  StepSeconds(4);
  EXPECT_FALSE(sky->isCycling);
}

// Each place sounds like itself, and the restaurant's door button and the leaves are the street's: the shared beds cross-fade to
// the home's inside Atefeh's house, the dining room and the bazaar loop their own while the shared ones fade out, and
// the street's bed comes back outside. A conversation's car mute reaches the passing cars.
TEST_F(StreetLifeScene, EachPlaceHasItsBedAndCarsMuteForTalk) {
  Boot("Story_City");
  ASSERT_TRUE(StepUntil([] { return Story_GamePlay::Instance() != nullptr; }, 5));
  StepSeconds(1.5f);
  auto* ambient = Find("Ambient")->GetComponent<Story_AmbientSfx>();
  ASSERT_EQ(ambient->Others.size(), 3u);
  eng::AudioSource* street = ambient->Others[0].Source;
  eng::AudioSource* home = ambient->Others[1].Source;
  EXPECT_NEAR(street->volume, ambient->Others[0].TargetVolume, 1e-4f);
  Story_EnvManager* em = Story_EnvManager::Instance();

  ASSERT_NE(Find("CityCanvas/MarketDoor"), nullptr) << "the restaurant's door button shows in the street";
  ASSERT_NE(Find("City/Leafs"), nullptr) << "leaves fall in the street";
  em->SetEnv(1);
  StepSeconds(1.2f);
  EXPECT_EQ(Find("CityCanvas/MarketDoor"), nullptr);
  EXPECT_EQ(Find("City/Leafs"), nullptr);
  EXPECT_FALSE(street->isPlaying());
  EXPECT_NEAR(home->volume, ambient->Others[1].TargetVolume, 1e-4f);

  em->SetEnv(2);
  StepSeconds(1.2f);
  EXPECT_FALSE(home->isPlaying());
  eng::GameObject* dining = Find("City/Env2/Bed");
  ASSERT_NE(dining, nullptr);
  EXPECT_TRUE(dining->GetComponent<eng::AudioSource>()->isPlaying());
  // The controller asking for "the street" after a side scene, while inside: still the dining room.
  CityLife_PlayAmbient(ambient, 0);
  StepSeconds(1.2f);
  EXPECT_FALSE(street->isPlaying());

  em->SetEnv(0);
  StepSeconds(1.2f);
  EXPECT_NE(Find("CityCanvas/MarketDoor"), nullptr);
  EXPECT_EQ(Find("City/Env2/Bed"), nullptr);
  EXPECT_NEAR(street->volume, ambient->Others[0].TargetVolume, 1e-4f);

  auto* cars = Find("City/Env0/MovingCars")->GetComponent<Story_MovingCars>();
  ASSERT_NE(cars->_sourceSfx, nullptr);
  cars->_sourceSfx->Play();
  Step();
  EXPECT_GT(cars->_sourceSfx->EffectiveVolume(), 0);
  StoryHost::Get().Mute(true);
  Step();
  EXPECT_EQ(cars->_sourceSfx->EffectiveVolume(), 0);
  StoryHost::Get().Mute(false);
  Step();
  EXPECT_GT(cars->_sourceSfx->EffectiveVolume(), 0);
}

}  // namespace
