#pragma once
// An endless stream of passers-by: one at a time, chosen at random (never the same one twice running
// while there is a choice), crosses between Left and Right of the component's local x in a random
// direction; the next starts when one arrives. Story_MovingCars runs the same crossing for cars.
#include <vector>

#include "engine/Object.h"

// One person or car that crosses; `_trasnform` is its object (moved in the crossing's local space).
struct CrossingWalker {
  eng::GameObject* _trasnform = nullptr;
  float _walkSpeed = 1;      // local units per second
  float NormalRight = 0.1f;  // scale magnitude; positive x scale faces right
};

class StreetCrossing : public eng::Component {
 public:
  float Right = 10, Left = -10;  // the two ends, local x

  // Run time.
  int currentPasser = 0;
  float lerpStart = 0, lerpEnd = 0, lerpT = 0, lerpD = 0, lerpF = 0;
  bool isLerp = false;

  void Start() override;
  void Update() override;
  // The one crossing now (nullptr between cars).
  eng::GameObject* Current() const;

 protected:
  virtual std::vector<CrossingWalker>& Walkers() = 0;
  virtual const std::vector<CrossingWalker>& Walkers() const = 0;
  virtual void OnChosen() {}
  virtual void OnFrame() {}
  virtual void OnArrived() { Choose(); }
  void Choose();
  // Authoring aid: one walker per listed object, at speed 4 and scale magnitude 1.
  void FromObjects(const std::vector<eng::GameObject*>& objs);
};

class Story_Passers : public StreetCrossing {
 public:
  using Passer = CrossingWalker;
  std::vector<Passer> Passers;
  std::vector<eng::GameObject*> Passerssss;  // authoring list for SetPasser

  void SetPasser() { FromObjects(Passerssss); }
  void SetNormalRight() {
    for (Passer& p : Passers) p.NormalRight = 0.77f;
  }

 protected:
  std::vector<CrossingWalker>& Walkers() override { return Passers; }
  const std::vector<CrossingWalker>& Walkers() const override { return Passers; }
};
