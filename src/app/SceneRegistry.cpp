#include "app/SceneRegistry.h"

#include "app/CoreScene.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "menu/Menu.h"
#include "narrative/Avatars.h"
#include "services/ConnectionServerScene.h"
#include "restaurant/MarketScene.h"
#include "story/StoryCity.h"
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
  Conversation::UseCastAvatars();
  eng::SceneManager::Register("Core", BuildCoreScene);
  eng::SceneManager::Register("Menu", BuildMenuScene);
  eng::SceneManager::Register(ConnectionServerScene::kSceneName, BuildConnectionServerScene);
  MarketOptions market;
  market.autoplay = options.autoplay;
  market.buildTutorial = BuildTutorial;
  eng::SceneManager::Register("ConversationTest", BuildConversationTestScene);  // development
  eng::SceneManager::Register("Market", [market](eng::Scene& scene) { BuildMarketScene(scene, market); });
  if (options.withStoryCity) eng::SceneManager::Register("Story_City", BuildStoryCity);
  eng::SceneManager::Register("Story_Add_TakePhoto", BuildTakePhotoScene);  // the photo game, over the city
}

}  // namespace saffron
