// SDL_mixer backend: one mixer channel per playing voice, channels chosen by us (never by the
// mixer) so a channel that finished early is never shared by two voices. Clips are converted once
// to the device format; each pitch other than 1 is a resampled copy made on first use.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "engine/AudioBackend.h"
#include "engine/Log.h"

namespace eng {
namespace {
constexpr int kFrequency = 44100;
constexpr int kChannels = 32;  // ~16 sources with their one-shots

// SDL_mixer is loaded only when a windowed run opens a sound device: headless runs and tests
// play on the null device and never pay for the mixer and the codec libraries it brings.
struct MixerLib {
  // Set only while every pointer below is bound, so Load takes a non-null handle as "ready".
  void* handle = nullptr;
  int (*Init)(int) = nullptr;
  void (*Quit)() = nullptr;
  int (*OpenAudio)(int, Uint16, int, int) = nullptr;
  void (*CloseAudio)() = nullptr;
  int (*QuerySpec)(int*, Uint16*, int*) = nullptr;
  int (*AllocateChannels)(int) = nullptr;
  int (*HaltChannel)(int) = nullptr;
  void (*FreeChunk)(Mix_Chunk*) = nullptr;
  int (*Volume)(int, int) = nullptr;
  int (*PlayChannelTimed)(int, Mix_Chunk*, int, int) = nullptr;
  void (*Pause)(int) = nullptr;
  void (*Resume)(int) = nullptr;
  void (*PauseMusic)() = nullptr;
  void (*ResumeMusic)() = nullptr;
  Mix_Chunk* (*LoadWAV_RW)(SDL_RWops*, int) = nullptr;
  Mix_Chunk* (*QuickLoad_RAW)(Uint8*, Uint32) = nullptr;

  // Looks up one symbol and casts it to the type of the pointer it fills. A missing symbol gives
  // false, which ends the && chain in Load.
  template <class F>
  bool Bind(F& fn, const char* name) {
    fn = reinterpret_cast<F>(SDL_LoadFunction(handle, name));
    return fn != nullptr;
  }
  bool Load() {
    if (handle) return true;
    for (const char* lib : {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so", "SDL2_mixer.dll"})
      if ((handle = SDL_LoadObject(lib))) break;
    if (!handle) return false;
    bool ok = Bind(Init, "Mix_Init") && Bind(Quit, "Mix_Quit") && Bind(OpenAudio, "Mix_OpenAudio") &&
              Bind(CloseAudio, "Mix_CloseAudio") && Bind(QuerySpec, "Mix_QuerySpec") &&
              Bind(AllocateChannels, "Mix_AllocateChannels") && Bind(HaltChannel, "Mix_HaltChannel") &&
              Bind(FreeChunk, "Mix_FreeChunk") && Bind(Volume, "Mix_Volume") &&
              Bind(PlayChannelTimed, "Mix_PlayChannelTimed") && Bind(Pause, "Mix_Pause") &&
              Bind(Resume, "Mix_Resume") && Bind(PauseMusic, "Mix_PauseMusic") &&
              Bind(ResumeMusic, "Mix_ResumeMusic") && Bind(LoadWAV_RW, "Mix_LoadWAV_RW") &&
              Bind(QuickLoad_RAW, "Mix_QuickLoad_RAW");
    // A library lacking one of the symbols is released and the handle cleared. Otherwise the next
    // Load would return true with null function pointers.
    if (!ok) {
      SDL_UnloadObject(handle);
      handle = nullptr;
    }
    return ok;
  }
} mix;

// One clip at one pitch, ready to play. The weak pointer lets the clip die while its conversion is
// cached, which is how Forget finds stale entries. The chunk points into the heap buffer of `pcm`,
// so `pcm` must not be resized once the chunk exists. Moving the struct is fine, as a moved vector
// keeps its buffer.
struct Converted {
  std::weak_ptr<AudioClip> owner;
  std::vector<Uint8> pcm;
  Mix_Chunk* chunk = nullptr;  // borrows `pcm`
};

class SdlBackend : public AudioBackend {
 public:
  SdlBackend(int freq, Uint16 format, int channels) : freq_(freq), format_(format), outChannels_(channels) {
    mix.AllocateChannels(kChannels);
    busy_.assign(kChannels, false);
    paused_.assign(kChannels, false);
  }
  // Channels are halted first because they read from the chunks freed next. The sample buffers go
  // last, with cache_, after the device is closed.
  ~SdlBackend() override {
    mix.HaltChannel(-1);
    for (auto& [key, c] : cache_)
      if (c.chunk) mix.FreeChunk(c.chunk);
    mix.CloseAudio();
    mix.Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  std::string Name() const override { return "sdl"; }

  // Returns the channel number as the voice handle. The channel stays reserved until StopVoice,
  // even when the sound has ended by itself, so an old handle cannot reach another source's sound.
  int StartVoice(const std::shared_ptr<AudioClip>& clip, float pitch, bool loop, float gain) override {
    Mix_Chunk* chunk = ChunkFor(clip, pitch);
    if (!chunk) return -1;
    auto free = std::find(busy_.begin(), busy_.end(), false);
    if (free == busy_.end()) {
      if (!warnedFull_)
        Log::Info("Warning: all " + std::to_string(kChannels) + " sound channels are busy; " + clip->name() +
                  " plays silently");
      warnedFull_ = true;
      return -1;
    }
    int ch = int(free - busy_.begin());
    // Volume is set before playback so that the first samples already have the right gain.
    mix.Volume(ch, ToMixVolume(gain));
    // The loop count is -1 for endless and 0 for a single pass; the last -1 means no time limit.
    // The channel is marked busy only after this succeeds, so a failure leaves it free.
    if (mix.PlayChannelTimed(ch, chunk, loop ? -1 : 0, -1) < 0) return -1;
    busy_[ch] = true;
    paused_[ch] = false;
    // A voice started while suspended is held at once and begins when SetSuspended(false) resumes
    // it.
    if (suspended_) mix.Pause(ch);
    return ch;
  }
  void SetVoiceGain(int ch, float gain) override {
    if (Valid(ch)) mix.Volume(ch, ToMixVolume(gain));
  }
  void PauseVoice(int ch) override {
    if (!Valid(ch)) return;
    // Recorded separately from suspension, so that regaining focus does not restart a voice its
    // source has paused.
    paused_[ch] = true;
    mix.Pause(ch);
  }
  void ResumeVoice(int ch) override {
    if (!Valid(ch)) return;
    paused_[ch] = false;
    // While suspended only the flag changes; SetSuspended(false) then resumes the channel.
    if (!suspended_) mix.Resume(ch);
  }
  void StopVoice(int ch) override {
    if (!Valid(ch)) return;
    mix.HaltChannel(ch);
    busy_[ch] = false;
    paused_[ch] = false;
  }
  // Suspension pauses the whole mixer but leaves paused_ alone. On return only busy channels not
  // paused by their source resume: with channels 0 and 1 busy and 1 paused, just 0 continues.
  void SetSuspended(bool s) override {
    suspended_ = s;
    if (s) {
      mix.Pause(-1);
      mix.PauseMusic();
      return;
    }
    for (int ch = 0; ch < kChannels; ++ch)
      if (busy_[ch] && !paused_[ch]) mix.Resume(ch);
    mix.ResumeMusic();
  }

 private:
  // Maps gain 0..1 to the mixer's 0..128 and clamps the rest: 0.5 gives 64, 1.5 gives 192 and is
  // cut to 128, a negative gain gives 0.
  static int ToMixVolume(float gain) { return std::clamp(int(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME); }
  // Also rejects the -1 of a voice that never started, so callers may pass it to the other voice
  // methods without effect.
  bool Valid(int ch) const { return ch >= 0 && ch < kChannels && busy_[ch]; }

  // Clip data in the device format at pitch 1.
  bool Decode(const AudioClip& clip, std::vector<Uint8>& out) {
    if (clip.IsEncoded()) {
      // The mixer decodes from memory and converts to the device format itself; the argument 1
      // makes it free `rw`. The samples are then copied out, so that cached data always lives in
      // our own vectors.
      SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes().data(), int(clip.bytes().size()));
      Mix_Chunk* c = rw ? mix.LoadWAV_RW(rw, 1) : nullptr;
      if (!c) return false;
      out.assign(c->abuf, c->abuf + c->alen);
      mix.FreeChunk(c);
      return true;
    }
    return Convert(clip.bytes(), clip.format(), clip.channels(), clip.frequency(), freq_, out);
  }

  // Converts raw samples to the device format and channel count, from one rate to another. False
  // means SDL cannot do it, and `out` is then untouched.
  bool Convert(const std::vector<Uint8>& in, Uint16 fmt, int ch, int fromRate, int toRate, std::vector<Uint8>& out) {
    SDL_AudioCVT cvt;
    int r = SDL_BuildAudioCVT(&cvt, fmt, Uint8(ch), fromRate, format_, Uint8(outChannels_), toRate);
    if (r < 0) return false;
    // Zero means source and target already match, so the samples are copied as they are.
    if (r == 0) {
      out = in;
      return true;
    }
    cvt.len = int(in.size());
    // SDL converts in place and may need more room than the input on the way, hence len_mult. The
    // real result size is len_cvt, to which the buffer is cut afterwards.
    std::vector<Uint8> buf(size_t(cvt.len) * size_t(cvt.len_mult));
    std::copy(in.begin(), in.end(), buf.begin());
    cvt.buf = buf.data();
    if (SDL_ConvertAudio(&cvt) < 0) return false;
    buf.resize(size_t(cvt.len_cvt));
    out = std::move(buf);
    return true;
  }

  // Returns the cached chunk for a clip and pitch, building it on a miss. Failures are cached too,
  // as a null chunk, so a broken clip is not decoded again on every play.
  Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip, float pitch) {
    // Pitch is keyed in thousandths, so nearly equal values share a copy: 1.0004 rounds to 1000
    // and uses the unshifted data.
    int milli = int(std::lround(pitch * 1000.f));
    auto key = std::make_pair(clip->id(), milli);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second.chunk;
    Forget();
    Converted c;
    c.owner = clip;
    bool ok = false;
    if (milli == 1000) {
      ok = Decode(*clip, c.pcm);
    } else if (Mix_Chunk* base = ChunkFor(clip, 1.f)) {
      // Reading the device-rate data as if it were faster (or slower) and resampling to the device
      // rate gives the pitch shift, like a tape played at another speed.
      std::vector<Uint8> in(base->abuf, base->abuf + base->alen);
      // At a device rate of 44100 and pitch 1.5, the data is labelled 66150 Hz and resampled to
      // 44100. That leaves two thirds of the samples, so it plays 1.5 times as fast and higher.
      ok = Convert(in, format_, outChannels_, int(std::lround(freq_ * milli / 1000.0)), freq_, c.pcm);
    }
    if (ok && !c.pcm.empty()) c.chunk = mix.QuickLoad_RAW(c.pcm.data(), Uint32(c.pcm.size()));
    // The insert succeeds once per clip id, so a clip that fails at several pitches logs a single
    // error.
    if (!c.chunk && failed_.insert(clip->id()).second)
      Log::Error("Audio clip " + clip->name() + " cannot be played: " + std::string(SDL_GetError()));
    return cache_.emplace(key, std::move(c)).first->second.chunk;
  }

  // Drops conversions of clips nobody holds any more (a clip that is still held may be playing).
  void Forget() {
    for (auto it = cache_.begin(); it != cache_.end();) {
      if (it->second.owner.expired()) {
        if (it->second.chunk) mix.FreeChunk(it->second.chunk);
        it = cache_.erase(it);
      } else {
        ++it;
      }
    }
  }

  int freq_;
  Uint16 format_;
  int outChannels_;
  // Indexed by channel. busy_ means reserved by a voice, not necessarily audible; paused_ holds
  // the source's own pause, apart from suspended_.
  std::vector<bool> busy_, paused_;
  bool suspended_ = false;
  bool warnedFull_ = false;
  std::map<std::pair<uint64_t, int>, Converted> cache_;
  std::set<uint64_t> failed_;
};
}  // namespace

// Opens in order: SDL audio, the mixer library, then the device. The later failures shut the SDL
// audio subsystem again before returning nullptr, and Audio::Init then uses the null backend.
std::unique_ptr<AudioBackend> OpenSdlBackend() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    Log::Info(std::string("Warning: no sound device (") + SDL_GetError() + "); sound is off");
    return nullptr;
  }
  if (!mix.Load()) {
    Log::Info(std::string("Warning: SDL_mixer cannot be loaded (") + SDL_GetError() + "); sound is off");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  mix.Init(MIX_INIT_OGG);
  if (mix.OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) < 0) {
    Log::Info(std::string("Warning: the sound device cannot be opened (") + SDL_GetError() + "); sound is off");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // Asks the mixer what it is actually running with; clips are converted to these values, not to
  // the ones requested above.
  int freq = 0, channels = 0;
  Uint16 format = 0;
  mix.QuerySpec(&freq, &format, &channels);
  Log::Info("Audio: " + std::to_string(freq) + " Hz, " + std::to_string(channels) + " channels");
  return std::make_unique<SdlBackend>(freq, format, channels);
}

}  // namespace eng
