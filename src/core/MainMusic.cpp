/*
 * Fades the music source's volume towards a target, a little each frame. Play and Stop only set up
 * a fade through StartFade; Update carries it out and halts the source once it has reached zero.
 */
#include "core/MainMusic.h"

#include "engine/AudioSource.h"
#include "engine/Time.h"

void MainMusic::Awake() {
  _refrence = this;
  if (MyAudioSource) {
    MyAudioSource->volume = 0;
    MyAudioSource->Stop();
  }
}

void MainMusic::OnDestroy() {
  if (_refrence == this) _refrence = nullptr;
}

void MainMusic::StartFade(float to) {
  // Starts from the current volume, so reversing a half-done fade makes no jump.
  startValue = MyAudioSource->volume;
  target = to;
  t = 0;
  d = FadeTime;
  isLerping = true;
}

void MainMusic::Play() {
  if (!MyAudioSource) return;
  if (!MyAudioSource->isPlaying()) {
    MyAudioSource->mute = false;
    MyAudioSource->Play();
  }
  StartFade(MaxVolume);
}

void MainMusic::Stop() {
  if (!MyAudioSource || !MyAudioSource->isPlaying()) return;
  StartFade(0);
}

void MainMusic::Click() {
  if (ClickAudioSource) ClickAudioSource->Play();
}

void MainMusic::Update() {
  if (!isLerping || !MyAudioSource) return;
  t += eng::Time::deltaTime;
  // A FadeTime of zero or less jumps straight to the target.
  f = d > 0 ? t / d : 1;
  if (f < 1) {
    MyAudioSource->volume = startValue + (target - startValue) * f;
    return;
  }
  MyAudioSource->volume = target;
  isLerping = false;
  if (target == 0) MyAudioSource->Stop();
}
