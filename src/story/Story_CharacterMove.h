#pragma once
// The street's character: its body with interchangeable looks (CharacterBase) and the walking
// that moves it (Story_CharacterMove): by the controls, or on its own to a given x.
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace eng {
class Animator;
class AudioClip;
class AudioSource;
}  // namespace eng

class CharacterBase : public eng::Component {
 public:
  struct Avatar {
    eng::GameObject* Obj = nullptr;
    eng::Animator* Animator = nullptr;
  };

  eng::Weak<eng::GameObject> MyTransform;  // the body: what moves and mirrors
  std::vector<Avatar> Avatars;
  int CurrentAvatar = 0;
  float StepValue = 3;  // world units per second

  eng::Animator* MyAnimator() const;
  void SetAvatar(int index);
  void Spawn(eng::Vec2 pos);
  void SetParent(eng::GameObject* parent);
};

class Story_CharacterMove : public eng::Component {
 public:
  CharacterBase* MyDriver = nullptr;
  bool isAutoMove = false;
  bool goRight = false, goLeft = false;
  float limitMinX = -1e9f, limitMaxX = 1e9f;
  bool isWind = false;
  bool isWindRight = false;
  eng::AudioSource* _sfxSource = nullptr;
  std::vector<eng::AudioClip*> FootStetpSfxs;
  bool footstepPlaying = false;
  std::function<void()> end_MoveToPos;
  float targetAutoWalk = 0;

  void Active(eng::Vec2 pos);
  void RefreshEnv();
  // wind: 0 none, 1 right, 2 left (Story_GamePlay::WindType).
  void SetWind(int wind);
  void SetForward(bool lookRight);
  void MoveToPos(float x, std::function<void()> end);
  void StopMoveToPos();
  void OnClickRight_Down();
  void OnClickRight_Up();
  void OnClickLeft_Down();
  void OnClickLeft_Up();
  void endFootStep() { footstepPlaying = false; }

  eng::Vec2 Position() const;
  bool IsWalking() const;  // the animator's "Walk"
  void Update() override;

 private:
  void PlayFootStep();
  void SetBool(const std::string& name, bool v);
};
