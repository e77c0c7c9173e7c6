#include "story/Story_GamePlay.h"

#include <algorithm>
#include <cmath>

#include "core/MainManager.h"
#include "core/MessageBox.h"
#include "engine/Animator.h"
#include "engine/AudioMixer.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "narrative/PersianChar.h"
#include "narrative/StoryData.h"
#include "narrative/StoryHost.h"
#include "narrative/StoryOperations.h"
#include "engine/Canvas.h"
#include "story/AdditiveSystem.h"
#include "story/Story_ItemArrows.h"
#include "story/CityLife.h"
#include "story/Story_Camera.h"
#include "story/Story_CharacterMove.h"
#include "story/CityPurchases.h"
#include "story/Story_EnvManager.h"
#include "story/Story_ShopPage.h"

namespace {
// "Do you want to go to the shop?"
const char* kAskMarket = "می‌خوای بری مغازه؟";
constexpr int kAmbientStreet = 0;  // Story_AmbientSfx::OtherType::Street
}  // namespace

// ---------------------------------------------------------------- lifecycle

void Story_GamePlay::Awake() {
  _refrence = this;
  FillHost();
  // Losing the window pauses the street as the pause button does, panel included.
  focusListener_ = eng::Engine::AddFocusListener([self = eng::Weak<Story_GamePlay>(this)](bool focused) {
    if (Story_GamePlay* g = self.get(); g && !focused && !g->paused_) g->Pause();
  });
}

void Story_GamePlay::OnDestroy() {
  focusListener_.Disconnect();
  if (paused_) eng::Time::timeScale = timeScaleBeforePause_;  // never leave the next scene stopped
  if (_refrence == this) {
    _refrence = nullptr;
    StoryHost::Get() = StoryHost{};
  }
}

void Story_GamePlay::FillHost() {
  StoryHost& h = StoryHost::Get();
  eng::Weak<Story_GamePlay> self(this);
  h.FreezeCharacter = [self] {
    if (auto* g = self.get()) g->FreezeCharacter();
  };
  h.UnFreeze = [self] {
    if (auto* g = self.get()) g->UnFreeze();
  };
  h.MuteCars = [](bool on) {
    if (auto* m = MainManager::Instance()) on ? m->MuteCars() : m->UnMuteCars();
  };
  h.SetEnvironmentVolume = [self](float f) {
    if (auto* g = self.get()) g->SetEnvironmentVolume(f);
  };
  h.ShowLoading = [self](const std::string& text, std::function<void()> end) {
    auto* g = self.get();
    if (g && g->BlackLoading)
      g->BlackLoading->Show(text, std::move(end));
    else if (end)
      end();
  };
  h.HideLoading = [self](std::function<void()> end) {
    auto* g = self.get();
    if (g && g->BlackLoading)
      g->BlackLoading->Hide(std::move(end));
    else if (end)
      end();
  };
}

int Story_GamePlay::Roll(int min, int maxInclusive) {
  return roll ? roll(min, maxInclusive) : eng::Random::Range(min, maxInclusive + 1);
}

void Story_GamePlay::RollWeather() {
  CurrentTypeWind = static_cast<WindType>(std::clamp(Roll(0, 2), 0, 2));
  IsRaining = Roll(0, 1) == 1;
  OnChangeRain.Invoke(IsRaining);
}

bool Story_GamePlay::StartUp() {
  if (!SceneController::StartUp()) return false;
  if (!MainManager::Instance()) return false;
  StoryData* story = StoryData::Instance();
  StoryData::Episode::CheckPoint blank;
  const auto& cp = story ? story->GetCurrentCheckpoint() : blank;
  eng::Vec2 pos = DefaultSpawnPos;
  if (cp.SpawnCustomPos) pos.x = cp.CustomX;
  RollWeather();
  SetEnvironmentVolume(1);
  if (MyCharacter) {
    MyCharacter->Active(pos);
    MyCharacter->SetWind(static_cast<int>(CurrentTypeWind));
  }
  if (MyCamera && MyCharacter && MyCharacter->MyDriver) {
    MyCamera->CharacterPos = MyCharacter->MyDriver->MyTransform;
    MyCamera->SetTarget(Story_Camera::Target::Character);
    MyCamera->Init();
  }
  CurrentChracterState = CharacterState::Free;
  if (_pause) _pause->Deactive();
  if (ShopPage) ShopPage->Deactive();
  if (BlackLoading && BlackLoading->Page) BlackLoading->Page->SetActive(false);
  RefreshEnv();
  if (cp.SpawnCustomPos && MyCharacter) MyCharacter->Active(pos);
  CityLife_PlayAmbient(Ambient, kAmbientStreet);
  return true;
}

void Story_GamePlay::Update() {
  if (eng::Input::GetKeyDown("escape")) {
    if (paused_)
      UnPause();
    else
      Pause();
  }
  if (paused_) return;
  if (eng::Input::GetKeyDown("c")) GoSkyCycle();
}

// ---------------------------------------------------------------- freeze stack

void Story_GamePlay::FreezeCharacter() {
  if (_input) _input->Hide();
  lastCharacterState.push_back(CurrentChracterState);
  CurrentChracterState = CharacterState::Freeze;
}

void Story_GamePlay::UnFreeze() {
  if (!lastCharacterState.empty()) {
    CurrentChracterState = lastCharacterState.back();
    lastCharacterState.pop_back();
  }
  // The controls stay away while the sky change runs or the game is paused; they come back with those.
  if (lastCharacterState.empty() && _input && !skyCycling_ && !paused_) _input->Show();
}

// ---------------------------------------------------------------- pause

void Story_GamePlay::Pause() {
  if (_input) _input->Hide();
  if (_pause) _pause->Active();
  SetPaused(true);
}

void Story_GamePlay::UnPause() {
  if (_pause) _pause->Deactive();
  SetPaused(false);
  if (_input && lastCharacterState.empty() && !skyCycling_) _input->Show();
}

// Stops the street's clock and its sounds together; the screen (pause panel, message box) runs on
// unscaled time and keeps answering.
void Story_GamePlay::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    timeScaleBeforePause_ = eng::Time::timeScale > 0 ? eng::Time::timeScale : 1;
    eng::Time::timeScale = 0;
    pausedSources_.clear();
    for (eng::Scene* s : eng::SceneManager::LoadedScenes()) {
      if (s->isPersistent()) continue;  // the menu music and the message box live on
      for (auto& root : s->roots()) {
        std::vector<eng::AudioSource*> sources;
        root->GetComponentsInChildren(sources, true);
        for (auto* src : sources)
          if (src->isPlaying()) {
            src->Pause();
            pausedSources_.emplace_back(src);
          }
      }
    }
  } else {
    eng::Time::timeScale = timeScaleBeforePause_;
    for (auto& w : pausedSources_)
      if (auto* src = w.get()) src->UnPause();
    pausedSources_.clear();
  }
}

// ---------------------------------------------------------------- the point protocol

void Story_GamePlay::CharacterLookAtPoint(eng::Vec2 pos) {
  if (MyCharacter) MyCharacter->SetForward(MyCharacter->Position().x < pos.x);
}

void Story_GamePlay::SetCurrentZone(InteractivePoint* zone, bool isAuto) {
  if (!zone) return;
  if (!zone->gameObject()->activeInHierarchy()) {
    SetNullCurrentZone(zone);
    return;
  }
  CurrentPoint = zone;
  CharacterLookAtPoint(zone->gameObject()->position());
  if (isAuto)
    ZoneJob(0);
  else
    SelectCurrentZone();
}

void Story_GamePlay::SelectCurrentZone() {
  if (CurrentPoint && CurrentPoint->ForceToWalkNear && MyCharacter) {
    eng::Vec2 near = CurrentPoint->GetNearPos(MyCharacter->Position());
    if (std::fabs(near.x - MyCharacter->Position().x) > 0.2f) {
      PlayerGoToPos(near, [self = eng::Weak<Story_GamePlay>(this)] {
        if (auto* g = self.get()) g->SelectJob();
      });
      return;
    }
  }
  SelectJob();
}

void Story_GamePlay::SelectJob() {
  if (!CurrentPoint) return;
  CharacterLookAtPoint(CurrentPoint->gameObject()->position());
  FreezeCharacter();
  CurrentPoint->IsSelected = true;
  if (CurrentPoint->HasMarker()) CurrentPoint->SetMarkerOpen(true);
  CurrentPoint->DoYourJob(0);
}

void Story_GamePlay::DoCurrentZoneJob(int index) { ZoneJob(index); }

void Story_GamePlay::ZoneJob(int index) {
  if (!CurrentPoint) return;
  if (index == -1) index = 0;
  if (MyCharacter && !CurrentPoint->DontStopWhenEnterTrigger) {
    MyCharacter->StopMoveToPos();
    PlayerGoingToPos = false;
  }
  CurrentPoint->DoYourJob(index);
}

void Story_GamePlay::SetNullCurrentZone(InteractivePoint* zone) {
  if (CurrentPoint && CurrentPoint == zone && zone->HasMarker()) zone->SetMarkerOpen(false);
  CurrentPoint = nullptr;
}

void Story_GamePlay::ActiveZoneJobIsDone(InteractivePoint* zone, int) {
  if (!zone) return;
  // Only a point that froze the character (a selected one) hands the freeze back.
  const bool froze = zone->IsSelected;
  zone->IsSelected = false;
  SetNullCurrentZone(zone);
  if (froze) UnFreeze();
}

// ---------------------------------------------------------------- walking, sky, shop, places

void Story_GamePlay::PlayerGoToPos(eng::Vec2 pos, std::function<void()> end) {
  if (!MyCharacter) {
    if (end) end();
    return;
  }
  PlayerGoingToPos = true;
  MyCharacter->MoveToPos(pos.x, [self = eng::Weak<Story_GamePlay>(this), end = std::move(end)] {
    if (auto* g = self.get()) g->PlayerGoingToPos = false;
    if (end) end();
  });
}

void Story_GamePlay::ShowShop(const InteractivePoint::BuyItem& item, std::function<void(bool)> end) {
  StoryData* story = StoryData::Instance();
  const int episode = story ? story->CurrentEpisode() : 0, checkpoint = story ? story->CurrentCheckPoint() : 0;
  if (CityPurchases::Owns(item.Name, episode, checkpoint)) {
    eng::Log::Info("Story_GamePlay: " + item.Name + " is already paid for");
    if (end) end(true);
    return;
  }
  Story_ShopPage* page = ShopPage.get();
  if (!page || page->IsShowing()) {
    // One purchase at a time: a second caller must not take over the first one's answer.
    eng::Log::Error("Story_GamePlay: " + std::string(page ? "the shop page is busy" : "no shop page") + " for " + item.Name);
    if (end) end(false);
    return;
  }
  FreezeCharacter();
  page->Ask(page->PictureFor(item.Name, item.Icon), item.FarsiName, item.CoinPrice,
            [self = eng::Weak<Story_GamePlay>(this), name = item.Name, episode, checkpoint, end = std::move(end)](bool paid) {
              // Saved with the payment, before anything else can run.
              if (paid && !name.empty()) CityPurchases::Add(name, episode, checkpoint);
              if (auto* g = self.get()) g->UnFreeze();
              if (end) end(paid);
            });
}

void Story_GamePlay::EndPlayerGoToPos() {
  if (!PlayerGoingToPos) return;
  if (MyCharacter) MyCharacter->StopMoveToPos();
  PlayerGoingToPos = false;
}

void Story_GamePlay::GoSkyCycle() {
  if (skyCycling_) return;  // one change at a time: a second would end the first early
  skyCycling_ = true;
  if (_input) _input->Hide();
  if (MyCamera) MyCamera->Switch();
  CityLife_StartSkyCycle(_sky, [self = eng::Weak<Story_GamePlay>(this)] {
    Story_GamePlay* g = self.get();
    if (!g) return;
    g->skyCycling_ = false;
    if (g->MyCamera) g->MyCamera->Switch();
    if (g->_input && g->lastCharacterState.empty() && !g->paused_) g->_input->Show();
  });
}

void Story_GamePlay::OnUiClickMarket() {
  MessageBox* box = MessageBox::Instance();
  if (!box) return;
  box->AskMeessage(saffron::PersianText(kAskMarket), "", [](bool yes) {
    if (!yes) return;
    // Answered under the pause panel: the clock runs again first, or the fade page never would.
    if (auto* g = Story_GamePlay::Instance()) g->ResumeClock();
    KillAllAdditives();
    if (auto* m = MainManager::Instance()) m->PlayMarketGame();
  });
}

// ---------------------------------------------------------------- side scenes

void Story_GamePlay::PlayAdditive(const std::string& name, const std::string& customStartTextLoading,
                                  const std::string& customEndTextLoading, std::function<void()> end) {
  StoryAdditive::AdditiveSystem* additive = StoryAdditive::AdditiveSystem::Instance();
  if (!additive || additive->IsShowing || playingAdditive_) {
    // Never from the street (the character is frozen while one plays); the caller still gets its end.
    eng::Log::Error("PlayAdditive: " + name + " dropped, " +
                    (additive ? "a side scene is already playing" : std::string("no additive system")));
    if (end) end();
    return;
  }
  playingAdditive_ = true;
  SetEnvironmentVolume(0);
  FreezeCharacter();
  SetSideSceneCovers(true);
  eng::Weak<Story_GamePlay> self(this);
  // 5. The page is gone: control back to the street.
  auto back = [self, end] {
    Story_GamePlay* g = self.get();
    if (!g) return;
    g->playingAdditive_ = false;
    g->UnFreeze();
    if (end) end();
    g->SetSideSceneCovers(false);
    CityLife_PlayAmbient(g->Ambient, kAmbientStreet);
    g->SetEnvironmentVolume(1);
  };
  // 4. The side scene has gone under the page with the end text: lift it (after a moment to read
  // the text, when there is one).
  const float endHold = customEndTextLoading.empty() ? 0.0f : LoadingTextHold;
  auto ended = [self, back, endHold](bool) {
    Story_GamePlay* g = self.get();
    if (!g) return;
    g->Invoke("SideSceneOut", endHold, [self, back] {
      Story_GamePlay* h = self.get();
      if (h && h->BlackLoading)
        h->BlackLoading->Hide(back);
      else
        back();
    });
  };
  // 3. The city is covered: load the side scene (the additive system lifts the page), again once
  // the start text has been read.
  const float startHold = customStartTextLoading.empty() ? 0.0f : LoadingTextHold;
  auto covered = [self, name, customEndTextLoading, ended, startHold] {
    Story_GamePlay* g = self.get();
    if (!g) return;
    g->Invoke("SideSceneIn", startHold, [name, customEndTextLoading, ended] {
      if (StoryAdditive::AdditiveSystem* a = StoryAdditive::AdditiveSystem::Instance())
        a->Show(name, customEndTextLoading, ended);
      else
        ended(false);
    });
  };
  if (BlackLoading)
    BlackLoading->Show(customStartTextLoading, covered);
  else
    covered();
}

// What the street's screen shows over the world and must not show over a side scene: the
// markers of the street's points, the shop door, the edge arrows.
void Story_GamePlay::SetSideSceneCovers(bool playing) {
  if (Story_ItemArrows* arrows = Story_ItemArrows::Instance()) arrows->SetVisibily(!playing);
  eng::GameObject* canvas = gameObject()->scene() ? gameObject()->scene()->FindRoot("CityCanvas") : nullptr;
  if (!canvas) return;
  for (const char* name : {"Markers", "MarketDoor"}) {
    eng::GameObject* g = canvas->Find(name, true);
    if (!g) continue;
    auto* group = g->GetComponent<eng::CanvasGroup>();
    if (!group) group = g->AddComponent<eng::CanvasGroup>();
    group->alpha = playing ? 0.0f : 1.0f;
    group->interactable = !playing;
    group->blocksRaycasts = !playing;
  }
}

void Story_GamePlay::KillAllAdditives() {
  if (StoryAdditive::AdditiveSystem* a = StoryAdditive::AdditiveSystem::Instance()) a->KillAllAdditives();
}

void Story_GamePlay::RefreshEnv() {
  Story_EnvManager* env = Story_EnvManager::Instance();
  StoryData* story = StoryData::Instance();
  if (!env) return;
  env->SetEnv(story ? story->GetCurrentCheckpoint().EnvironmentIndex : env->CurrentEnv);
}

eng::Vec2 Story_GamePlay::GetDefaultPos(eng::Vec2 def) const {
  StoryData* story = StoryData::Instance();
  if (story && story->GetCurrentCheckpoint().SpawnCustomPos) def.x = story->GetCurrentCheckpoint().CustomX;
  return def;
}

void Story_GamePlay::SetEnvironmentVolume(float f) {
  f = std::clamp(f, 0.0f, 1.0f);
  eng::AudioMixer::SetFloat("Environment", -80.0f + (EnvironmentMaxVolume + 80.0f) * f);
}

void Story_GamePlay::PlayConversation(const std::string& dataPath) {
  GameEvents::StoryOperations::Run({"Conversation", dataPath}, this, "Story_GamePlay.PlayConversation");
}

// ---------------------------------------------------------------- Story_Input

void Story_Input::Hide() {
  IsHide = true;
  // A walk button held as the controls go away never reports its release: let go of its walk
  // (a held arrow key still reports its own).
  if (!eng::Input::GetKey("left")) OnClickLeft_Up();
  if (!eng::Input::GetKey("right")) OnClickRight_Up();
  if (ControlsAnimator) ControlsAnimator->SetBool("Hide", true);
  if (Controls && !ControlsAnimator) Controls->SetActive(false);
}

void Story_Input::Show() {
  IsHide = false;
  if (ControlsAnimator) ControlsAnimator->SetBool("Hide", false);
  if (Controls && !ControlsAnimator) Controls->SetActive(true);
}

bool Story_Input::canMove() const {
  auto* g = Story_GamePlay::Instance();
  return !IsHide && g && g->CanMove() && !g->IsPaused();
}

static Story_CharacterMove* Walker() {
  auto* g = Story_GamePlay::Instance();
  return g ? g->MyCharacter.get() : nullptr;
}

void Story_Input::OnClickLeft_Down() {
  if (auto* c = Walker(); c && canMove()) c->OnClickLeft_Down();
}
// A release is always honoured: one that came while the controls were away (paused, frozen)
// would otherwise leave the character walking on its own once they return.
void Story_Input::OnClickLeft_Up() {
  if (auto* c = Walker()) c->OnClickLeft_Up();
}
void Story_Input::OnClickRight_Down() {
  if (auto* c = Walker(); c && canMove()) c->OnClickRight_Down();
}
void Story_Input::OnClickRight_Up() {
  if (auto* c = Walker()) c->OnClickRight_Up();
}

void Story_Input::Update() {
  if (eng::Input::GetKeyDown("left")) OnClickLeft_Down();
  if (eng::Input::GetKeyUp("left")) OnClickLeft_Up();
  if (eng::Input::GetKeyDown("right")) OnClickRight_Down();
  if (eng::Input::GetKeyUp("right")) OnClickRight_Up();
}

// ---------------------------------------------------------------- Story_Pause

void Story_Pause::Active() {
  if (Panel) Panel->SetActive(true);
}
void Story_Pause::Deactive() {
  if (Panel) Panel->SetActive(false);
}
bool Story_Pause::IsShown() const { return Panel && Panel->activeInHierarchy(); }
void Story_Pause::OnContinueClick() {
  if (auto* g = Story_GamePlay::Instance()) g->UnPause();
}
void Story_Pause::OnMenuClick() {
  if (auto* g = Story_GamePlay::Instance()) g->ResumeClock();
  Story_GamePlay::KillAllAdditives();
  Scenes::Load(SceneEnum::Menu, true);
}

// ---------------------------------------------------------------- Story_BlackLoading

void Story_BlackLoading::Show(const std::string& customText, std::function<void()> end) {
  if (LoadingText) LoadingText->text = customText.empty() ? DefaultTextLoading : customText;
  _showEnd = std::move(end);
  hiding_ = false;
  ++shows_;
  if (MyAnimator) MyAnimator->ResetTrigger("Hide");
  const bool wasUp = Page && Page->activeSelf();
  if (Page) Page->SetActive(true);  // a fresh page plays its fade-in
  if (!MyAnimator || !Page) {
    OnEndShow();
  } else if (wasUp) {
    if (MyAnimator->IsInState("Black")) {
      OnEndShow();  // already black
    } else if (!MyAnimator->IsInState("FadeIn")) {
      // Re-entered while closing: fade back in from where the fade-out got to.
      MyAnimator->Play("FadeIn", std::clamp(1.0f - MyAnimator->NormalizedTime(), 0.0f, 1.0f));
    }  // mid fade-in: its end runs the new callback
  }
}

void Story_BlackLoading::OnEndShow() {
  if (_showEnd) _showEnd();
}

void Story_BlackLoading::Hide(std::function<void()> end) {
  _hideEnd = std::move(end);
  hiding_ = true;
  if (MyAnimator)
    MyAnimator->SetTrigger("Hide");
  else
    OnEndHide();
}

void Story_BlackLoading::OnEndHide() {
  // A Show that came while the page was fading out wins: the page stays up.
  if (!hiding_) return;
  hiding_ = false;
  const unsigned shows = shows_;
  if (_hideEnd) _hideEnd();
  if (shows == shows_ && Page) Page->SetActive(false);  // unless the callback showed it again
}

bool Story_BlackLoading::IsShowing() const { return Page && Page->activeSelf(); }
