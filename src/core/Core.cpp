/*
 * Runs the fade page, starts the first scene and drives two smaller overlays through their
 * animators. For a fade, BlackPage flips the animator's Show flag and stores a callback; the
 * clip's end event then reaches BlackPageAnimatorHandler, which runs the callback or lets the page
 * finish hiding. Core publishes itself through a static pointer between Awake and OnDestroy.
 */
#include "core/Core.h"

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

// ---- BlackPage ----

void BlackPage::Show(std::function<void()> end) {
  if (BlackObject) BlackObject->SetActive(true);
  if (MyAnimator) MyAnimator->SetBool("Show", true);
  _showAnimation = std::move(end);
}

void BlackPage::Hide(std::function<void()> end) {
  if (MyAnimator) MyAnimator->SetBool("Show", false);
  // Stored before the check below, which may finish the hide within this same call and must then
  // find the new callback, not the one from an earlier fade.
  _hideAnimation = std::move(end);
  // Hidden again before the fade-in began: there is no fade-out to wait for, and a page left
  // up (even transparent) would swallow every tap.
  if (!MyAnimator || MyAnimator->IsInState("Hidden")) OnAnimationHideEnd();
}

bool BlackPage::IsBlack() const { return MyAnimator && MyAnimator->GetBool("Show"); }

void BlackPage::OnAnimationShowEnd() {
  if (_showAnimation) {
    // The callback may call Show itself and overwrite the stored function; running a copy keeps
    // the one in progress alive.
    auto cb = _showAnimation;  // stays stored; the next Show replaces it
    cb();
  }
}

void BlackPage::OnAnimationHideEnd() {
  if (_hideAnimation) {
    auto cb = _hideAnimation;
    cb();
  }
  if (BlackObject) BlackObject->SetActive(false);
}

void BlackPageAnimatorHandler::Awake() {
  // Events are matched by name, so these strings must equal the names the animation clip sends.
  gameObject()->AddMessageHandler("OnShowAnimationEnd", [this] { OnShowAnimationEnd(); });
  gameObject()->AddMessageHandler("OnHideAnimationEnd", [this] { OnHideAnimationEnd(); });
}

void BlackPageAnimatorHandler::OnShowAnimationEnd() {
  if (BlackParent && BlackParent->_showAnimation) {
    auto cb = BlackParent->_showAnimation;
    cb();
  }
}

void BlackPageAnimatorHandler::OnHideAnimationEnd() {
  if (BlackParent) BlackParent->OnAnimationHideEnd();
}

// ---- Core ----

void Core::Awake() { _refrence = this; }

void Core::OnDestroy() {
  // Cleared only by the registered instance, so destroying an older Core cannot wipe out the
  // pointer to a newer one.
  if (_refrence == this) _refrence = nullptr;
}

bool Core::StartUp() {
  // Must come before the start scene is loaded, or that load could take the whole manager tree
  // away with the old scene.
  gameObject()->Root()->DontDestroyOnLoad();
  eng::Engine::SetVSyncCount(0);
  eng::Engine::SetTargetFrameRate(30);
  Scenes::LoadStartScene();
  return true;
}

// ---- BlackPanel ----

void BlackPanel::Active() {
  gameObject()->SetActive(true);
  if (an) an->SetTrigger("ShowBlackPage");
}

void BlackPanel::ActiveBlackPanel() {
  gameObject()->SetActive(true);
  if (an) an->SetTrigger("ActiveBlackPage");
}

void BlackPanel::ActiveHidePanel() {
  // Only starts the animation and leaves the object active, unlike DeActive, which switches it off
  // in the same call.
  if (an) an->SetTrigger("Hide");
}

void BlackPanel::DeActive() {
  if (an) an->SetTrigger("Hide");
  gameObject()->SetActive(false);
}

// ---- SplashScene ----

void SplashScene::Awake() {
  gameObject()->AddMessageHandler("PlayAudio", [this] { PlayAudio(); });
  gameObject()->AddMessageHandler("OnEnd", [this] { OnEnd(); });
}

void SplashScene::PlayAudio() {
  if (MyAudioSource) MyAudioSource->Play();
}

void SplashScene::OnEnd() { eng::SceneManager::LoadScene(NextScene); }
