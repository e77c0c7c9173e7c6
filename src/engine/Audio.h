#pragma once
// The sound system: chooses a backend and runs the frame's audio phase (clocks, channel volumes).
//
//   Init(headless)  after Engine::Init. Headless picks the null backend (no device is opened); a
//                   windowed run opens the SDL_mixer device, and if that fails logs one warning and
//                   falls back to null. Registers the audio frame system and the focus listener.
//   Shutdown()      stops every channel and closes the device (end of the run).
// A source that plays before Init starts the null backend by itself, so logic tests need no set-up.
// While the window is out of focus the device is paused; engine-time clocks go on as usual.
#include <string>

namespace eng {

class Audio {
 public:
  static void Init(bool headless);
  static void Shutdown();
  static bool IsInitialised();
  static std::string BackendName();  // "null" or "sdl"
  static bool IsSuspended();         // the window is out of focus
  static int SoundingSourceCount();  // sources with a clip or one-shot under way (playing or paused)
};

}  // namespace eng
