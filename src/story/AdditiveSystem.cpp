#include "story/AdditiveSystem.h"

#include "core/MessageBox.h"
#include "core/Scenes.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "narrative/PersianChar.h"
#include "story/AdditiveBase.h"
#include "story/SideScenes.h"
#include "story/Story_GamePlay.h"

namespace StoryAdditive {
namespace {
// Said when a side scene could not be opened: "You can't go in right now." / "Try again a little later."
const char* kFailLine1 = "الان نمی‌شه رفت تو.";
const char* kFailLine2 = "یه کم دیگه دوباره امتحان کن.";

Story_BlackLoading* Page() {
  Story_GamePlay* g = Story_GamePlay::Instance();
  return g ? g->BlackLoading.get() : nullptr;
}
}  // namespace

void AdditiveSystem::Awake() { _refrence = this; }

void AdditiveSystem::OnDestroy() {
  if (_refrence == this) _refrence = nullptr;
}

void AdditiveSystem::Show(const std::string& sceneName, const std::string& endTextLoading,
                          std::function<void(bool)> onEnd) {
  if (IsShowing) {
    eng::Log::Info("AdditiveSystem: " + sceneName + " dropped, " + sceneName_ + " is showing");
    return;
  }
  if (onEnd) _onEnd = std::move(onEnd);
  _endTextLoading = endTextLoading;
  IsShowing = true;
  closing_ = false;
  waitedFrames_ = 0;
  sceneName_ = sceneName;
  CurrentObject = nullptr;
  if (!story::RegisterSideScene(sceneName)) {
    // Handled on the next frame: this call may come from the loading page's own callback.
    pendingFail_ = "no side scene named '" + sceneName + "'";
    return;
  }
  Scenes::LoadAdditive(sceneName);
  // The side scene shows as soon as it has loaded under the page.
  if (Story_BlackLoading* page = Page()) page->Hide(nullptr);
}

void AdditiveSystem::Update() {
  if (!IsShowing || closing_) return;
  if (!pendingFail_.empty()) {
    Fail(pendingFail_);
    return;
  }
  if (CurrentObject) return;
  // Loaded at the end of the frame of Show, its root reports on its first frame: a side scene that
  // has not by now never will (a builder without a root component, a root destroyed early).
  if (++waitedFrames_ > ReportFrames) Fail(sceneName_ + " has no side-scene root that reported");
}

void AdditiveSystem::AdditivieBaseLoaded(AdditiveBase* ab) {
  if (!ab) return;
  if (!IsShowing || closing_ || CurrentObject) {
    // Nobody is waiting for it (it was killed or replaced while loading): it must not stay on top.
    eng::Log::Error("AdditiveSystem: side scene " + ab->gameObject()->name() + " arrived with nobody waiting; removed");
    eng::GameObject* root = ab->RootObject();
    eng::Scene* s = root->scene();
    if (s && !s->isPersistent() && s != gameObject()->scene())
      eng::SceneManager::UnloadScene(s->name());
    else
      eng::GameObject::Destroy(root);
    return;
  }
  CurrentObject = ab;
}

void AdditiveSystem::Hide(AdditiveBase* so, bool isDone) {
  if (!IsShowing || closing_) {
    // A second end: the first one is already covering the city and will hand control back.
    eng::Log::Info("AdditiveSystem: Hide ignored, no side scene is waiting to close");
    return;
  }
  if (so && CurrentObject && so != CurrentObject.get()) {
    eng::Log::Error("AdditiveSystem: Hide from a side scene that is not the one showing; ignored");
    return;
  }
  Close(isDone, false);
}

void AdditiveSystem::Close(bool isDone, bool failed) {
  closing_ = true;
  eng::Weak<AdditiveSystem> self(this);
  auto then = [self, isDone, failed] {
    AdditiveSystem* a = self.get();
    if (!a || !a->closing_) return;  // killed meanwhile
    a->RemoveScene();
    a->IsShowing = false;
    a->closing_ = false;
    auto cb = std::move(a->_onEnd);
    a->_onEnd = nullptr;
    if (failed)
      if (MessageBox* box = MessageBox::Instance())
        box->ShowMessage(saffron::PersianText(kFailLine1), saffron::PersianText(kFailLine2), nullptr);
    if (cb)
      cb(isDone);  // the caller lifts the page
    else if (Story_BlackLoading* page = Page())
      page->Hide(nullptr);  // nobody else will
  };
  if (Story_BlackLoading* page = Page())
    page->Show(failed ? std::string() : _endTextLoading, then);
  else
    then();
}

void AdditiveSystem::Fail(const std::string& why) {
  eng::Log::Error("AdditiveSystem: " + why + "; back to the city");
  pendingFail_.clear();
  Close(false, true);
}

void AdditiveSystem::RemoveScene() {
  AdditiveBase* base = CurrentObject.get();
  eng::Scene* s = sceneName_.empty() ? nullptr : eng::SceneManager::GetSceneByName(sceneName_);
  if (s && !s->isPersistent() && s != gameObject()->scene())
    eng::SceneManager::UnloadScene(sceneName_);
  else if (base)
    eng::GameObject::Destroy(base->RootObject());
  CurrentObject = nullptr;
}

void AdditiveSystem::KillAllAdditives() {
  if (!IsShowing) return;
  RemoveScene();
  IsShowing = false;
  closing_ = false;
  pendingFail_.clear();
  _onEnd = nullptr;  // it belongs to the street being left
}

AdditiveSystem* BuildAdditiveSystem() {
  return eng::GameObject::Create("AdditiveSystem")->AddComponent<AdditiveSystem>();
}

}  // namespace StoryAdditive
