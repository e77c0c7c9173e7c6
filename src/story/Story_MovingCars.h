#pragma once
// Cars crossing the street one at a time, with a random pause between cars. The engine sound plays
// once per pass, when the car comes within DistanceBeforeCameraPlay of the character (along x).
// The sound is in the "Car" mixer group, which MuteCars silences while someone speaks.
#include <functional>
#include <vector>

#include "engine/AudioSource.h"
#include "story/StreetSound.h"
#include "story/Story_Passers.h"

class Story_MovingCars : public StreetCrossing {
 public:
  using CityCar = CrossingWalker;
  float Min = 2, Max = 6;  // seconds of pause between cars
  eng::AudioSource* _sourceSfx = nullptr;
  float DistanceBeforeCameraPlay = 6;  // world units
  bool sfxPlayed = false;
  std::vector<CityCar> MovingCars;
  std::vector<eng::GameObject*> Passerssss;  // authoring list for SetPasser
  // Where the character stands (world x); false when there is none. The city sets it.
  std::function<bool(float&)> CharacterX;

  void SetPasser() { FromObjects(Passerssss); }
  void OnEnable() override;
  void Update() override;
  bool Waiting() const { return waiting_; }

  // Every car's engine sound on or off (the "Car" mixer group): off while a conversation plays.
  static void MuteCars(bool mute);

 protected:
  std::vector<CrossingWalker>& Walkers() override { return MovingCars; }
  const std::vector<CrossingWalker>& Walkers() const override { return MovingCars; }
  void OnChosen() override;
  void OnFrame() override;
  void OnArrived() override;

 private:
  void ScheduleNext();
  PauseWithGame pause_;
  bool waiting_ = false;
};
