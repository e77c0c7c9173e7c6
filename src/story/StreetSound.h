#pragma once
// The street's sounds stop with the game's pause (time scale 0) and go on from where they were:
// a source this helper paused is resumed, one paused by anyone else is left alone.
#include "engine/AudioSource.h"
#include "engine/Time.h"

struct PauseWithGame {
  bool pausedHere = false;
  void Follow(eng::AudioSource* s) {
    if (!s) return;
    if (eng::Time::timeScale <= 0) {
      if (s->isPlaying()) {
        s->Pause();
        pausedHere = true;
      }
    } else if (pausedHere) {
      pausedHere = false;
      if (s->isPaused()) s->UnPause();
    }
  }
  bool Paused() const { return eng::Time::timeScale <= 0; }
};
