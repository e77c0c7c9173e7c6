#pragma once
// The tutorial's builder, part by part (TutorialScene.cpp calls them in this order, the objects'
// creation order). Each part reads its numbers from the "Totorial" section of
// assets/scenes/Market.json through TutorialBuild and leaves what later parts wire to in it.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/SceneValues.h"

namespace eng {
class AudioClip;
class GameObject;
class Scene;
}  // namespace eng
struct Kebab;
struct MainFood;
class Market;
class Totorial;
class TotorialPlayer;

namespace tutorial {

struct TutorialBuild {
  TutorialBuild(const eng::Scene& scene, Market* market);
  const eng::Scene& scene;
  const eng::SceneValues checked;

  // ---- Scene values: "Totorial/<p>" unless said otherwise.
  float F(const std::string& p, float d) const;
  eng::Vec2 V(const std::string& p, eng::Vec2 d) const { return Any("Totorial/" + p, d); }
  // A value anywhere in the scene's values (the shift's own sections included).
  float AnyNumber(const std::string& path, float d) const;
  eng::Vec2 Any(const std::string& path, eng::Vec2 d) const;
  std::string S(const std::string& p, const std::string& d) const;
  std::vector<std::string> Strings(const std::string& p, size_t count) const;

  Market* market;
  Totorial* tut = nullptr;
  eng::GameObject* root = nullptr;
  eng::AudioClip* clickClip = nullptr;
  eng::AudioClip* pickClip = nullptr;
  std::string chefFace;
  // The fixed order: rice with a kebab on a plate.
  MainFood* rice = nullptr;
  Kebab* chicken = nullptr;
  std::string plateSprite;
  float stationSize = 0;
  eng::Vec2 platePos, ricePos, chickenPos, cookStart;
  eng::GameObject* cook = nullptr;
  TotorialPlayer* player = nullptr;
  std::string guestFace;
  eng::GameObject* canvas = nullptr;
};

// TutorialWorld.cpp
void BuildStations(TutorialBuild& b);
void BuildStandingSpots(TutorialBuild& b);  // where the cook stands at each station
void BuildDownArrow(TutorialBuild& b);      // the arrow over the station to tap, with its glow
void BuildCook(TutorialBuild& b);
void BuildTray(TutorialBuild& b);
void BuildCustomer(TutorialBuild& b);
void BuildOrder(TutorialBuild& b);
// TutorialScreen.cpp
void BuildCanvas(TutorialBuild& b);
void BuildPatience(TutorialBuild& b);
void BuildWalkButtons(TutorialBuild& b);
void BuildEdgeArrows(TutorialBuild& b);  // at the screen's edges when the next station is out of view
void BuildGiveButton(TutorialBuild& b);
void BuildTaskLine(TutorialBuild& b);
void BuildPages(TutorialBuild& b);
void BuildSkip(TutorialBuild& b);

}  // namespace tutorial
