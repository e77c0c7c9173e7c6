/*
 * Turns two direction flags into walking: the controls or MoveToPos set goRight or goLeft, and
 * Update makes the step, mirrors the body, and drives the animator and the footsteps. While
 * isAutoMove is set the controls are ignored, so a scripted walk runs until it arrives or
 * StopMoveToPos ends it. RefreshEnv takes the walking range from the current environment and has
 * to run again when that changes. The looks are interchangeable children of one body, and animator
 * values go only to the look in use.
 */
#include "story/Story_CharacterMove.h"

#include <algorithm>
#include <cmath>

#include "engine/Animator.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "story/Story_EnvManager.h"

// ---------------------------------------------------------------- CharacterBase

eng::Animator* CharacterBase::MyAnimator() const {
  // An index outside the list means no animator, so callers test the result for null.
  if (CurrentAvatar < 0 || CurrentAvatar >= int(Avatars.size())) return nullptr;
  return Avatars[CurrentAvatar].Animator;
}

void CharacterBase::SetAvatar(int index) {
  CurrentAvatar = index;
  // An index that matches no look hides them all.
  for (int i = 0; i < int(Avatars.size()); ++i)
    if (Avatars[i].Obj) Avatars[i].Obj->SetActive(i == index);
}

void CharacterBase::Spawn(eng::Vec2 pos) {
  if (!MyTransform) return;
  // Placed before it is activated, so the body does not appear at its old spot first.
  MyTransform->SetPosition(pos);
  MyTransform->SetActive(true);
}

void CharacterBase::SetParent(eng::GameObject* parent) {
  if (!MyTransform) return;
  MyTransform->SetParent(parent);
  MyTransform->transform.localPosition = {0, 0};
  MyTransform->transform.localRotation = 0;
}

// ---------------------------------------------------------------- Story_CharacterMove

eng::Vec2 Story_CharacterMove::Position() const {
  return MyDriver && MyDriver->MyTransform ? MyDriver->MyTransform->position() : eng::Vec2{};
}

void Story_CharacterMove::SetBool(const std::string& name, bool v) {
  if (eng::Animator* a = MyDriver ? MyDriver->MyAnimator() : nullptr) a->SetBool(name, v);
}

bool Story_CharacterMove::IsWalking() const {
  eng::Animator* a = MyDriver ? MyDriver->MyAnimator() : nullptr;
  return a && a->GetBool("Walk");
}

void Story_CharacterMove::Active(eng::Vec2 pos) {
  goRight = goLeft = false;
  // The range is refreshed before the body is placed, so pos itself is not clamped and should
  // already lie inside it.
  RefreshEnv();
  if (!MyDriver) return;
  if (MyDriver->MyTransform) MyDriver->MyTransform->SetPosition(pos);
  MyDriver->Spawn(pos);
  if (eng::Animator* a = MyDriver->MyAnimator()) a->SetFloat("WalkSpeed", MyDriver->StepValue);
}

void Story_CharacterMove::RefreshEnv() {
  Story_EnvManager* m = Story_EnvManager::Instance();
  Story_Env* env = m ? m->GetEnv() : nullptr;
  // Without an environment the previous limits stay in force.
  if (!env) return;
  limitMinX = m->GetLimitedLeft(env->PlayerLeftLimit);
  limitMaxX = m->GetLimitedRight(env->PlayerRightLimit);
  if (!MyDriver || !MyDriver->MyTransform) return;
  eng::Vec2 p = MyDriver->MyTransform->position();
  if (p.x < limitMinX) p.x = limitMinX;
  if (p.x > limitMaxX) p.x = limitMaxX;
  MyDriver->MyTransform->SetPosition(p);
}

void Story_CharacterMove::SetWind(int wind) {
  if (wind == 2) {
    isWind = true;
    isWindRight = false;
  } else if (wind == 1) {
    isWind = isWindRight = true;
  } else {
    isWind = false;
  }
  // Sent at once so a standing character reacts too; Update sends FrontIsLeft again for the
  // walking direction.
  SetBool("Wind", isWind);
  SetBool("FrontIsLeft", isWindRight);
}

void Story_CharacterMove::SetForward(bool lookRight) {
  if (MyDriver && MyDriver->MyTransform) MyDriver->MyTransform->transform.localScale = {lookRight ? 1.f : -1.f, 1};
}

void Story_CharacterMove::MoveToPos(float x, std::function<void()> end) {
  // Replaces the callback of a walk still under way, which is then not called.
  end_MoveToPos = std::move(end);
  // A target outside the walking range could never be reached: walk to the nearest edge instead.
  targetAutoWalk = std::clamp(x, std::min(limitMinX, limitMaxX), std::max(limitMinX, limitMaxX));
  goRight = goLeft = false;
  // A target equal to the present x picks left, which is harmless: the next Update finds the
  // distance under 0.3 and ends the walk.
  if (targetAutoWalk > Position().x)
    goRight = true;
  else
    goLeft = true;
  isAutoMove = true;
}

void Story_CharacterMove::StopMoveToPos() {
  // The walk ends here without running its callback.
  isAutoMove = false;
  goRight = goLeft = false;
}

void Story_CharacterMove::OnClickRight_Down() {
  // The direction pressed first holds; the opposite press is ignored until that one is released.
  if (isAutoMove || goRight || goLeft) return;
  goRight = true;
}
void Story_CharacterMove::OnClickRight_Up() {
  // A finger lifted during a scripted walk must not stop it.
  if (!isAutoMove) goRight = false;
}
void Story_CharacterMove::OnClickLeft_Down() {
  if (isAutoMove || goRight || goLeft) return;
  goLeft = true;
}
void Story_CharacterMove::OnClickLeft_Up() {
  if (!isAutoMove) goLeft = false;
}

void Story_CharacterMove::PlayFootStep() {
  if (footstepPlaying || !_sfxSource || _sfxSource->isPlaying() || FootStetpSfxs.empty()) return;
  footstepPlaying = true;
  eng::AudioClip* clip = FootStetpSfxs[eng::Random::Range(0, int(FootStetpSfxs.size()))];
  _sfxSource->clip = clip;
  _sfxSource->Play();
  // The flag blocks a new step for the clip's length; a null clip releases it after zero seconds.
  Invoke("endFootStep", clip ? clip->length() : 0, [this] { endFootStep(); });
}

void Story_CharacterMove::Update() {
  if (!MyDriver || !MyDriver->MyTransform) return;
  eng::GameObject* body = MyDriver->MyTransform.get();
  const float x = body->position().x;
  float d = MyDriver->StepValue * eng::Time::deltaTime;
  // An auto-walk never steps past its target, whatever the frame's length.
  if (isAutoMove) d = std::min(d, std::fabs(targetAutoWalk - x));
  if (goRight) {
    PlayFootStep();
    // A step that would cross the limit is refused whole, not shortened. At speed 3 and 60 frames
    // a second d is 0.05, so from 9.97 with a limit of 10 the body stays put and its walk
    // animation stops.
    if (x + d <= limitMaxX) {
      body->transform.localScale = {1, 1};
      body->SetPosition({x + d, body->position().y});
      SetBool("Walk", true);
    } else {
      SetBool("Walk", false);
    }
    SetBool("FrontIsLeft", isWindRight);
  } else if (goLeft) {
    PlayFootStep();
    if (x - d >= limitMinX) {
      body->transform.localScale = {-1, 1};
      body->SetPosition({x - d, body->position().y});
      SetBool("Walk", true);
    } else {
      SetBool("Walk", false);
    }
    // The body is mirrored when it walks left, so the wind's side relative to its front flips as
    // well.
    SetBool("FrontIsLeft", !isWindRight);
  } else {
    footstepPlaying = false;
    SetBool("Walk", false);
  }
  if (isAutoMove) {
    PlayFootStep();
    const float nx = body->position().x;
    // Needs the direction flags, so it is worked out before they are cleared below.
    const bool crossed = (goRight && nx >= targetAutoWalk) || (goLeft && nx <= targetAutoWalk);
    // Arrival counts within 0.3 of the target and the body is not snapped to it: a walk to 5 may
    // end at 4.72.
    if (std::fabs(nx - targetAutoWalk) < 0.3f || crossed) {
      footstepPlaying = false;
      isAutoMove = goRight = goLeft = false;
      SetBool("Walk", false);
      // Taken out before the call, so that a callback which starts another MoveToPos keeps the new
      // callback it stores.
      auto end = std::move(end_MoveToPos);
      end_MoveToPos = nullptr;
      if (end) end();
    }
  }
}
