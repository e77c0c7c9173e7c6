/*
 * Runs a repeating cycle on top of StreetCrossing. Choose starts a crossing and calls OnChosen,
 * OnFrame watches the gap between car and character, and OnArrived hides the car and schedules the
 * next Choose. The waiting_ flag is set from arrival until the next choice, which is how OnEnable
 * knows that a pause was cut short.
 */
#include "story/Story_MovingCars.h"

#include <cmath>

#include "core/MainManager.h"
#include "engine/AudioMixer.h"
#include "engine/Random.h"

void Story_MovingCars::MuteCars(bool mute) {
  if (MainManager* mm = MainManager::Instance()) {
    if (mute)
      mm->MuteCars();
    else
      mm->UnMuteCars();
    return;
  }
  eng::AudioMixer::SetFloat("Car", mute ? eng::AudioMixer::kSilentDb : 0.f);
}

// A street hidden during the pause between cars dropped its timer with it: the next car comes
// after a new pause once the street shows again.
void Story_MovingCars::OnEnable() {
  if (waiting_ && !IsInvoking("NextCar")) ScheduleNext();
}

void Story_MovingCars::ScheduleNext() {
  Invoke("NextCar", eng::Random::Range(Min, Max), [this] { Choose(); });
}

void Story_MovingCars::Update() {
  pause_.Follow(_sourceSfx);
  StreetCrossing::Update();
}

void Story_MovingCars::OnChosen() {
  sfxPlayed = false;
  waiting_ = false;
}

void Story_MovingCars::OnFrame() {
  if (sfxPlayed || !_sourceSfx) return;
  float x = 0;
  eng::GameObject* car = Current();
  if (!car || !CharacterX || !CharacterX(x)) return;
  // With the default 6, a car at x 3 stays silent for a character at 10, and sounds from beyond x
  // 4.
  if (std::abs(car->position().x - x) >= DistanceBeforeCameraPlay) return;
  sfxPlayed = true;
  if (!_sourceSfx->isPlaying()) _sourceSfx->Play();
}

void Story_MovingCars::OnArrived() {
  if (currentPasser >= 0 && currentPasser < int(MovingCars.size()) && MovingCars[size_t(currentPasser)]._trasnform)
    MovingCars[size_t(currentPasser)]._trasnform->SetActive(false);
  waiting_ = true;
  ScheduleNext();
}
