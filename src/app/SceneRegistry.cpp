#include "app/SceneRegistry.h"

#include "core/CoreScene.h"
#include "core/Menu.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "restaurant/MarketScene.h"

namespace saffron {
namespace {
GameOptions g_options;
}

const GameOptions& CurrentGameOptions() { return g_options; }

void RegisterScenes(const GameOptions& options) {
  g_options = options;
  eng::SceneManager::Register("Core", BuildCoreScene);
  eng::SceneManager::Register("Menu", BuildMenuScene);
  eng::SceneManager::Register("Market", BuildMarketScene);
}

}  // namespace saffron
