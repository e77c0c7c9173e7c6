#pragma once
// Internal: what a sound backend does for the audio system. Only src/engine/Audio*.cpp include this.
// The base class is the null backend: nothing plays, every call is accepted.
#include <memory>
#include <string>

#include "engine/AudioClip.h"

namespace eng {

class AudioSource;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string Name() const { return "null"; }
  // Starts a clip and returns a voice handle, or -1 when nothing really plays.
  virtual int StartVoice(const std::shared_ptr<AudioClip>& clip, float pitch, bool loop, float gain) { return -1; }
  virtual void SetVoiceGain(int voice, float gain) {}
  virtual void PauseVoice(int voice) {}
  virtual void ResumeVoice(int voice) {}
  virtual void StopVoice(int voice) {}
  virtual void SetSuspended(bool suspended) {}
};

// SDL_mixer backend; nullptr (after one warning line) when the device cannot be opened.
std::unique_ptr<AudioBackend> OpenSdlBackend();

namespace audio_internal {
AudioBackend& Backend();  // starts the null backend when Init has not run
void Track(AudioSource* s);
void Untrack(AudioSource* s);
}  // namespace audio_internal

}  // namespace eng
