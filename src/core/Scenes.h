#pragma once
// Scene flow: the four scenes, the static Scenes class every change goes through, and the base
// of every scene controller. A scene opened without the Core objects hands over to Core first.
#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/Signal.h"

enum class SceneEnum : int { Core = 0, Menu = 1, Market = 2, Story_City = 3 };
// The small scene of the opening cinematic, played before the first story start.
inline constexpr const char* kIntroSceneName = "Intro";

class Scenes {
 public:
  static void Load(SceneEnum scene, bool withBlackPage);
  // A scene outside the four by its name (the opening's); refused like Load when not in the build.
  static void LoadNamed(const std::string& name, bool withBlackPage);
  static void LoadStartScene();
  static void SetCatchScene(SceneEnum scene);
  static void SceneLoaded(SceneEnum scene);
  static void HideBlackPage();
  static std::string GetSceneName(SceneEnum scene);
  static void LoadAdditive(const std::string& name);

  static SceneEnum CurrentScene() { return _currentScene; }
  static SceneEnum LastScene() { return _lastScene; }
  static SceneEnum CatchSceneEnum;

  // OnLoadSceneEvent: raised once the fade page is gone after a scene change. The listener stays
  // while the returned connection lives.
  [[nodiscard]] static eng::Connection AddOnLoadSceneEvent(std::function<void(SceneEnum)> fn);

  static void ResetForTests();

 private:
  static void RaiseOnLoadScene();
  static inline SceneEnum _currentScene = SceneEnum::Core;
  static inline SceneEnum _lastScene = SceneEnum::Core;
  static eng::Signal<SceneEnum> OnLoadSceneEvent;
};

class SceneController : public eng::Component {
 public:
  SceneEnum MyScene = SceneEnum::Core;
  bool ManualBlackPageHiding = false;

  void Start() final { StartUp(); }
  // Runs on the controller's first frame. Derived controllers call the base first and stop when it
  // returns false (no Core objects yet: the scene has handed over to Core).
  virtual bool StartUp();
  virtual void HideBlackPage();
};
