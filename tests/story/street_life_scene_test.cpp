// The street's life in the real Story_City scene, as `saffron --scene Story_City` opens it.
#include <gtest/gtest.h>

#include "engine/AudioSource.h"
#include "engine/Automation.h"
#include "engine/ParticleEmitter.h"
#include "engine/Random.h"
#include "story/Story_EnvManager.h"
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
    ASSERT_TRUE(StepUntil([] { return Story_GamePlay::Instance() && Story_GamePlay::Instance()->IsRaining == true; }, 5) ||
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
      bool crosser = path.find("/Passers/Crosser") != std::string::npos ||
                     path.find("/MovingCars/Crosser") != std::string::npos;
      if (!crosser || !o["active"].get<bool>() || !o.contains("rect")) continue;
      const auto& r = o["rect"];
      float x = r[0], y = r[1], w = r[2], h = r[3];
      if (x < 1280 && x + w > 0 && y < 720 && y + h > 0) seen = true;
    }
  }
  EXPECT_TRUE(seen);
}

}  // namespace
