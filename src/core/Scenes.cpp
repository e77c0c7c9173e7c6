/*
 * Routes scene changes through a registration check and an optional black page. The new scene's
 * controller then reports in through StartUp, which records the scene, sets music and wallet for
 * it and normally lifts the black page before listeners are told. If Core does not exist yet,
 * StartUp notes its scene and loads Core instead; LoadStartScene opens the noted one.
 */
#include "core/Scenes.h"

#include "core/Core.h"
#include "core/MainMusic.h"
#include "core/Wallet.h"
#include "engine/Log.h"
#include "engine/Scene.h"

SceneEnum Scenes::CatchSceneEnum = SceneEnum::Menu;
eng::Signal<SceneEnum> Scenes::OnLoadSceneEvent;

std::string Scenes::GetSceneName(SceneEnum scene) {
  switch (scene) {
    case SceneEnum::Core: return "Core";
    case SceneEnum::Menu: return "Menu";
    case SceneEnum::Market: return "Market";
    case SceneEnum::Story_City: return "Story_City";
  }
  return "";
}

void Scenes::Load(SceneEnum scene, bool withBlackPage) { LoadNamed(GetSceneName(scene), withBlackPage); }

void Scenes::LoadNamed(const std::string& name, bool withBlackPage) {
  // Refuse an unknown scene before the page darkens, so the player is never left on a black screen.
  if (!eng::SceneManager::IsRegistered(name)) {
    eng::Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build");
    return;
  }
  if (withBlackPage && Core::Instance() && Core::Instance()->BlackPageRefrence) {
    // The name is captured by copy, so the callback does not depend on the caller's string still
    // existing.
    Core::Instance()->BlackPageRefrence->Show([name] { eng::SceneManager::LoadScene(name); });
    return;
  }
  eng::SceneManager::LoadScene(name);
}

void Scenes::LoadStartScene() { Load(CatchSceneEnum, true); }
void Scenes::SetCatchScene(SceneEnum scene) { CatchSceneEnum = scene; }

void Scenes::SceneLoaded(SceneEnum scene) {
  _lastScene = _currentScene;
  _currentScene = scene;
  int v = int(scene);
  // An out-of-range value has already been recorded above, but changes neither music nor wallet.
  if (v < 0 || v > 3) return;
  bool music = scene == SceneEnum::Core || scene == SceneEnum::Menu;
  if (MainMusic* m = MainMusic::Instance()) {
    if (music)
      m->Play();
    else
      m->Stop();
  }
  // The wallet is out of the way only during the shift's play.
  if (WalletLink::Get().setShown) WalletLink::Get().setShown(scene != SceneEnum::Market);
}

void Scenes::HideBlackPage() {
  BlackPage* page = Core::Instance() ? Core::Instance()->BlackPageRefrence : nullptr;
  // With no black page to lift, listeners are told at once; otherwise only from Hide's callback.
  if (page && page->IsBlack()) {
    page->Hide([] { RaiseOnLoadScene(); });
    return;
  }
  RaiseOnLoadScene();
}

void Scenes::RaiseOnLoadScene() { OnLoadSceneEvent.Invoke(_currentScene); }

eng::Connection Scenes::AddOnLoadSceneEvent(std::function<void(SceneEnum)> fn) {
  return OnLoadSceneEvent.Connect(std::move(fn));
}

void Scenes::LoadAdditive(const std::string& name) { eng::SceneManager::LoadScene(name, eng::LoadSceneMode::Additive); }

void Scenes::ResetForTests() {
  _currentScene = _lastScene = SceneEnum::Core;
  CatchSceneEnum = SceneEnum::Menu;
  OnLoadSceneEvent.RemoveAllListeners();
}

bool SceneController::StartUp() {
  if (!Core::Instance()) {
    Scenes::SetCatchScene(MyScene);
    Scenes::Load(SceneEnum::Core, true);
    // SceneLoaded is not called on this path, so the current and last scene stay as they were.
    return false;
  }
  Scenes::SceneLoaded(MyScene);
  // With manual hiding the derived controller has to call HideBlackPage itself; StartUp then
  // raises no OnLoadSceneEvent either.
  if (!ManualBlackPageHiding) HideBlackPage();
  return true;
}

void SceneController::HideBlackPage() { Scenes::HideBlackPage(); }
