/*
 * Plays one main clip and overlapping one-shots, each as a voice with its own clock. Starting a
 * voice asks the backend for a handle and registers the source for the audio phase, where
 * AdvanceClock updates gains, moves the clocks and ends finished voices. The clocks alone decide
 * when a sound is over, so a voice without a backend handle runs just as long. When the last voice
 * ends, the pause flag and the registration are cleared too.
 */
#include "engine/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/AudioBackend.h"
#include "engine/AudioMixer.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace eng {
namespace {
// Float steps of 1/30 s do not sum exactly; a clip that is a whole number of frames long ends on time.
constexpr double kEndSlack = 1e-4;

float ClampPitch(float p) { return std::isnan(p) ? 1.f : std::clamp(p, 0.1f, 3.f); }
}  // namespace

AudioSource::~AudioSource() { audio_internal::Untrack(this); }

bool AudioSource::CanPlay() const {
  GameObject* g = gameObject();
  return enabled() && g && !g->IsDestroyed() && g->activeInHierarchy();
}

float AudioSource::EffectiveVolume(float scale) const {
  if (mute) return 0.f;
  float v = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
  // The scale has no upper limit here. Volume 0.5, scale 1 and a group at -20 dB give 0.05.
  return v * std::max(scale, 0.f) * AudioMixer::Gain(outputGroup);
}

void AudioSource::StartVoice(Voice& v) {
  v.startFrame = Time::frameCount;
  float gain = EffectiveVolume(v.scale);
  v.handle = audio_internal::Backend().StartVoice(v.clip, v.pitch, v.loop, gain);
  v.appliedGain = gain;
  if (paused_ && v.handle >= 0) audio_internal::Backend().PauseVoice(v.handle);
  if (!tracked_) {
    audio_internal::Track(this);
    tracked_ = true;
  }
}

void AudioSource::EndVoice(Voice& v) {
  if (v.handle >= 0) audio_internal::Backend().StopVoice(v.handle);
  // The reset lets go of the clip, and an empty clip pointer is how HasVoices knows that main_ is
  // idle.
  v = Voice{};
}

void AudioSource::EndAll() {
  EndVoice(main_);
  for (auto& s : shots_) EndVoice(s);
  shots_.clear();
  paused_ = false;
  if (tracked_) {
    audio_internal::Untrack(this);
    tracked_ = false;
  }
}

void AudioSource::Play() {
  if (!clip) return;
  if (!CanPlay()) {
    Log::Info("Warning: cannot play a disabled audio source (" + name() + ")");
    return;
  }
  // Only the main voice restarts. One-shots go on, and paused ones are resumed below because one
  // flag covers the whole source.
  EndVoice(main_);
  if (paused_) {
    paused_ = false;
    for (auto& s : shots_)
      if (s.handle >= 0) audio_internal::Backend().ResumeVoice(s.handle);
  }
  if (clip->IsEmpty()) {
    if (!HasVoices()) EndAll();
    return;
  }
  main_.clip = clip->shared_from_this();
  main_.pitch = ClampPitch(pitch);
  main_.loop = loop;
  StartVoice(main_);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
  if (!oneShot || oneShot->IsEmpty()) return;
  if (!CanPlay()) {
    Log::Info("Warning: cannot play a disabled audio source (" + name() + ")");
    return;
  }
  Voice v;
  v.clip = oneShot->shared_from_this();
  v.pitch = ClampPitch(pitch);
  v.scale = std::isnan(volumeScale) ? 0.f : volumeScale;
  shots_.push_back(std::move(v));
  // Started only once it is in the list, because StartVoice writes the handle and start frame into
  // the voice it is given.
  StartVoice(shots_.back());
}

void AudioSource::Stop() { EndAll(); }

void AudioSource::Pause() {
  // Pausing needs a voice, so paused_ is never set on an idle source.
  if (paused_ || !HasVoices()) return;
  paused_ = true;
  if (main_.handle >= 0) audio_internal::Backend().PauseVoice(main_.handle);
  for (auto& s : shots_)
    if (s.handle >= 0) audio_internal::Backend().PauseVoice(s.handle);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  if (main_.handle >= 0) audio_internal::Backend().ResumeVoice(main_.handle);
  for (auto& s : shots_)
    if (s.handle >= 0) audio_internal::Backend().ResumeVoice(s.handle);
}

bool AudioSource::isPlaying() const { return !paused_ && HasVoices(); }

float AudioSource::time() const { return main_.clip ? float(main_.position) : 0.f; }

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}
void AudioSource::OnDisable() { EndAll(); }
void AudioSource::OnDestroy() { EndAll(); }

void AudioSource::AdvanceClock(float unscaledDt) {
  auto step = [&](Voice& v) {  // false when the voice has ended
    // Gain comes before the pause test, so volume and mute changes reach paused voices too.
    float gain = EffectiveVolume(v.scale);
    if (v.handle >= 0 && std::fabs(gain - v.appliedGain) > 1e-4f) {
      audio_internal::Backend().SetVoiceGain(v.handle, gain);
      v.appliedGain = gain;
    }
    if (paused_) return true;
    if (v.startFrame == Time::frameCount) return true;
    v.position += double(unscaledDt) * v.pitch;
    double len = v.clip->length();
    if (v.position + kEndSlack < len) return true;
    if (v.loop) {
      // Keeps the overshoot: a 1 s loop at 1.02 goes on from 0.02. One at 0.99995 is within the
      // slack but not wrapped by fmod, so the next line sets it to 0. The length is above 0
      // because empty clips never become voices.
      v.position = std::fmod(v.position, len);
      if (len - v.position <= kEndSlack) v.position = 0;
      return true;
    }
    EndVoice(v);
    return false;
  };
  if (main_.clip) step(main_);
  for (size_t i = 0; i < shots_.size();) {
    if (step(shots_[i]))
      ++i;
    else
      shots_.erase(shots_.begin() + long(i));
  }
  // This unregisters the source from inside its own update, so a caller looping over tracked
  // sources must allow for removal.
  if (!HasVoices()) EndAll();
}

void AudioSource::DropBackendVoices() {
  // With a handle of -1, later stops and pauses skip the backend while the clocks run on.
  main_.handle = -1;
  for (auto& s : shots_) s.handle = -1;
}

}  // namespace eng
