#pragma once
// A moving person with a facing per position and an event raised on arrival, so the story can react
// to the person reaching a place. Unlike Story_NPC_Move it is placed again every time it is enabled.
#include "story/Story_NPC_Move.h"

class Story_NPC_Move2 : public Story_NPC_Move {
 public:
  struct Position {
    float X = 0;
    std::string Event;
    std::string EndEvent;  // added on arrival when not yet recorded; empty for none
    bool FrontIsRight = true;
  };
  std::vector<Position> Positions;  // story order (these, not the base's, are the person's)
  bool lerpFrontIsRight = true;     // run time: the facing to take on arrival

  void OnEnable() override;
  void OnDisable() override;

 protected:
  void Init() override;
  void OnNewEvent(const std::string& name) override;
  void WalkTo(int index) override;
  void Arrive() override;
  void WalkFrame() override;
};
