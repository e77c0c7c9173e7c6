#pragma once
// The street's follow camera and the parallax layers that move against it.
//
// Story_Camera follows the character (or a point in the sky during the sky change) with a lag,
// never showing past the current environment's camera limits. The view's size is measured once
// on the first frame and stays fixed, also while a profile zooms, so the clamp is the same at
// every zoom (a zoom in only ever shows less).
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace eng {
class Camera;
}

class Story_Camera : public eng::Component {
 public:
  enum class Target : int { Sky = 0, Character = 1 };
  struct Profile {
    eng::Vec2 Offset;
    float Zoom = 5;  // orthographic size
  };

  eng::Weak<eng::GameObject> CharacterPos;
  eng::Weak<eng::GameObject> SkyPos;
  eng::GameObject* Camera = nullptr;  // the rig that moves
  eng::Camera* MyCamera = nullptr;
  float FollowSpeed = 4;
  float ZoomSpeed = 2;
  Target _currentTarget = Target::Character;
  float currentFOV = 0;
  float height = 0, width = 0;
  std::vector<Profile> Profiles{Profile{}};
  int CurrentProfile = 0;

  void Init();
  void FixPos();
  eng::Vec2 CheckPos(eng::Vec2 p) const;
  bool IsInCamera(eng::Vec2 p) const;
  void SetTarget(Target t) { _currentTarget = t; }
  void Switch();
  Target GetTargetKind() const { return _currentTarget; }
  eng::GameObject* GetTarget() const;
  const Profile& GetCurrentProfile() const;
  void ChangePorfile();
  void SetFOV(float f) { currentFOV = f; }

  void Start() override;
  void LateUpdate() override;
  int ExecutionOrder() const override { return 50; }  // after the character's walk

 private:
  void Measure();
  eng::Vec2 Wanted() const;
  bool measured_ = false;
};

// Moves by Ratio x the target's motion, against it; motions of 0.005 or less gather until they pass.
class PerspectiveObj : public eng::Component {
 public:
  eng::Weak<eng::GameObject> Target;
  eng::GameObject* MyTransform = nullptr;
  float Ratio = 0.3f;
  float lastX = 0;
  void Start() override;
  void LateUpdate() override;
  int ExecutionOrder() const override { return 100; }  // after the camera
};

// Placed at startX + (startX - target x) * Ratio, clamped to MinX..MaxX (world x).
class PerspectiveObj_Fix : public eng::Component {
 public:
  eng::Weak<eng::GameObject> Target;
  eng::GameObject* MyTransform = nullptr;
  float Ratio = 0.3f;
  float MaxX = 1e9f, MinX = -1e9f;
  float startX = 0, lastX = 0;
  void Start() override;
  void LateUpdate() override;
  int ExecutionOrder() const override { return 100; }
  void SetPosFromEditor();

 protected:
  virtual float OwnX() const;
  virtual void SetOwnX(float x);
  void Place();
};

// The same, on its local x (the target's x is still the world x).
class PerspectiveObj_FixLocal : public PerspectiveObj_Fix {
 protected:
  float OwnX() const override;
  void SetOwnX(float x) override;
};
