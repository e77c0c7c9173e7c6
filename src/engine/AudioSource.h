#pragma once
// A sound player on an object.
//
// Playback is clocked by engine time in every backend: a clip plays for its length in unscaled engine
// seconds (times pitch), advanced in the frame's audio phase, so code that waits for a clip to end
// behaves the same at any simulation speed. The SDL backend also plays it on a mixer channel; the null
// backend (headless runs, tests) only keeps the clock.
//
// A source started during a frame counts its time from the next frame's audio phase.
// Disabling or destroying the source (or its object) stops it; with playOnAwake it plays its clip
// again each time it is enabled. Field changes (volume, mute, mixer levels) reach the sound in the
// frame's audio phase; a pitch change applies from the next Play.
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Object.h"

namespace eng {

class AudioSource : public Component {
 public:
  AudioClip* clip = nullptr;
  float volume = 1.f;  // 0..1
  bool loop = false;
  float pitch = 1.f;         // playback speed, clamped to 0.1..3
  bool mute = false;         // keeps playing (and clocking) silently
  bool playOnAwake = false;  // play `clip` whenever the source becomes enabled
  std::string outputGroup;   // mixer group ("Music", "Dialogue", ...); empty = master

  ~AudioSource() override;

  // Plays `clip` from the start (restarts it when already playing). Nothing when there is no clip.
  void Play();
  // Plays another clip once over whatever is playing, at volume x volumeScale. Stop ends it too.
  void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.f);
  void Stop();
  void Pause();
  void UnPause();

  // True while the clip or a one-shot plays and the source is not paused.
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Position of the main clip in seconds (0 when stopped).
  float time() const;
  // The volume the main clip plays at: volume x mixer gain, 0 when muted or in a silent group.
  float EffectiveVolume() const { return EffectiveVolume(1.f); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Audio phase (the audio system calls this once a frame for every sounding source).
  void AdvanceClock(float unscaledDt);
  // The backend went away (shutdown): forget its voice handles, keep the clocks.
  void DropBackendVoices();

 private:
  struct Voice {
    std::shared_ptr<AudioClip> clip;  // kept alive while it sounds
    double position = 0;              // seconds into the clip
    float pitch = 1;
    float scale = 1;  // one-shot volume scale
    bool loop = false;
    long startFrame = 0;  // its clock starts in the frame after this one
    int handle = -1;      // backend voice, -1 when nothing really plays
    float appliedGain = -1;
  };
  float EffectiveVolume(float scale) const;
  void StartVoice(Voice& v);
  void EndVoice(Voice& v);
  void EndAll();
  bool HasVoices() const { return main_.clip || !shots_.empty(); }
  bool CanPlay() const;

  Voice main_;
  std::vector<Voice> shots_;
  bool paused_ = false;
  bool tracked_ = false;
};

}  // namespace eng
