#include "app/SceneRegistry.h"

#include "app/CoreScene.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "menu/Menu.h"
#include "narrative/Avatars.h"
#include "services/ConnectionServerScene.h"
#include "restaurant/Autoplay.h"
#include "restaurant/MarketScene.h"
#include "story/CinematicScripts.h"
#include "story/StoryCity.h"
#include "story/Story_AutoPlay.h"
#include "story/Story_ConversatonTest.h"
#include "story/Story_Minigame_TakePhoto.h"
#include "tutorial/TutorialScene.h"

namespace saffron {
namespace {
GameOptions g_options;
}

const GameOptions& CurrentGameOptions() { return g_options; }

void RegisterScenes(const GameOptions& options) {
  g_options = options;
  Autoplay::backToStory = false;  // until a street's player sends a shift (a new run starts clean)
  Conversation::UseCastAvatars();
  eng::SceneManager::Register("Core", BuildCoreScene);
  if (options.storyAutoplay)
    eng::SceneManager::Register("Menu", [](eng::Scene& scene) {
      BuildMenuScene(scene);
      eng::GameObject::Create("AutoPlay")->AddComponent<Story_AutoPlay>();  // walks into the story
    });
  else
    eng::SceneManager::Register("Menu", BuildMenuScene);
  eng::SceneManager::Register(ConnectionServerScene::kSceneName, BuildConnectionServerScene);
  MarketOptions market;
  market.autoplay = options.autoplay;
  market.buildTutorial = BuildTutorial;
  eng::SceneManager::Register("ConversationTest", BuildConversationTestScene);  // development
  eng::SceneManager::Register("Market", [market](eng::Scene& scene) { BuildMarketScene(scene, market); });
  if (options.withStoryCity) {
    eng::SceneManager::Register("Story_City", [story = options.storyAutoplay](eng::Scene& scene) {
      BuildStoryCity(scene);
      if (story) eng::GameObject::Create("AutoPlay")->AddComponent<Story_AutoPlay>();
    });
    // The opening, before the first story start; the built-in player goes on by itself after it.
    eng::SceneManager::Register(kIntroSceneName, [story = options.storyAutoplay](eng::Scene& scene) {
      story::BuildIntroScene(scene, story);
    });
  }
  eng::SceneManager::Register("Story_Add_TakePhoto", BuildTakePhotoScene);  // the photo game, over the city
}

}  // namespace saffron
