#pragma once
// A person who stands at one of several story positions along the street and walks on to the next
// when the story reaches it. Positions come from the story's recorded events each time the scene
// starts (0.1 s after the first enabling, once the restore has recorded them); from then on each
// new event may move the person one position further. Facing: positive x scale looks right.
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Object.h"
#include "engine/Signal.h"

class Story_NPC_Move : public eng::Component {
 public:
  struct Position {
    float X = 0;        // world x
    std::string Event;  // the named story event that sends the person here
  };

  eng::GameObject* m_transform = nullptr;  // the person; its own object when not set
  eng::Animator* m_animator = nullptr;     // bool "Walk"; may be none
  float m_speed = 0.5f;                    // seconds per world unit
  std::vector<Position> Positions;

  // Run time.
  int currentPosition = -1;
  bool isInited = false;
  bool isLerp = false;
  float startX = 0, endX = 0;
  float lerpT = 0, lerpD = 0, lerpF = 0;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 protected:
  // The start-up placement: stand at the last listed position whose event has been recorded.
  virtual void Init();
  virtual void OnNewEvent(const std::string& name);
  virtual void WalkTo(int index);
  virtual void Arrive();
  virtual void WalkFrame() {}
  void PlaceX(float x);  // moves the person and turns it the way it moved
  void Face(bool right);
  void SetWalk(bool on);
  bool Recorded(const std::string& event) const;
  void Listen();

  void ScheduleInit();
  eng::Connection newEvents_;
  bool listening_ = false;
  bool placed_ = false;  // the start-up placement has run (its timer goes if the person is hidden first)
};
