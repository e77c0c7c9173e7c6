/*
 * Checks how clips load, how sources keep time, how mixer groups scale volume and how audio
 * behaves on focus loss, without a backend and on SDL. The fixture writes two short WAV files to a
 * temporary folder, makes it the resource root and starts audio with Init(true); the SDL test
 * replaces that with Init(false). A typical test builds one source, starts it inside a frame and
 * counts frames until it stops. Time moves only through Step(), at 1/30 s a frame, so clip lengths
 * turn into exact frame counts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/AudioMixer.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A PCM WAV written by hand: `frames` frames of a quiet square wave.
void WriteWav(const fs::path& file, int channels, int rate, int bits, int frames) {
  // An ofstream does not create missing folders, and the clips live in subfolders such as Sounds.
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  // WAV fields are little-endian and these helpers copy the bytes as they lie in memory, so the
  // files rely on a little-endian machine.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  // Half.wav: 11025 frames of one 16-bit channel give 22050 bytes.
  uint32_t bytes = uint32_t(frames) * uint32_t(channels) * uint32_t(bits / 8);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data header make 36, then the samples.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  // Format 1 is plain PCM, which fits the 16-byte fmt chunk announced just before.
  u16(1);
  u16(uint16_t(channels));
  u32(uint32_t(rate));
  u32(uint32_t(rate * channels * bits / 8));
  u16(uint16_t(channels * bits / 8));
  u16(uint16_t(bits));
  out.write("data", 4);
  u32(bytes);
  // The index counts interleaved samples, not frames, so the level flips every 50 samples: 50
  // frames in mono, 25 in stereo.
  for (int i = 0; i < frames * channels; ++i) {
    bool high = (i / 50) % 2;
    // 8-bit WAV samples are unsigned around 128, so 116 and 140 lie 12 either side of silence;
    // 16-bit samples are signed around 0.
    if (bits == 8)
      out.put(char(high ? 140 : 116));
    else
      u16(uint16_t(high ? 2000 : -2000));
  }
}

// Gives every test its own sound folder and puts the process-wide audio, mixer, cache and resource
// state back afterwards.
class AudioTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Must be read before SetRoot replaces it, since TearDown puts this value back.
    savedRoot_ = Resources::Root();
    // The process id and test name keep tests running at the same time from writing to or deleting
    // each other's files.
    dir_ = fs::temp_directory_path() / ("saffron_audio_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    WriteWav(dir_ / "Sounds/Half.wav", 1, 22050, 16, 11025);  // 0.5 s
    WriteWav(dir_ / "Sounds/Tick.wav", 1, 22050, 16, 2205);   // 0.1 s
    Resources::SetRoot(dir_.string());
    // Clips are cached by path, failed loads included, so a clip left from an earlier test would
    // be returned without touching this folder.
    AudioClip::ClearCache();
    AudioMixer::Reset();
    Audio::Init(true);
  }
  void TearDown() override {
    EngineTest::TearDown();
    Audio::Shutdown();
    AudioMixer::Reset();
    AudioClip::ClearCache();
    Log::SetSink({});
    Resources::SetRoot(savedRoot_);
    std::error_code ec;
    // The error_code overload reports a failed delete through ec instead of throwing out of
    // TearDown.
    fs::remove_all(dir_, ec);
  }

  // A scene with one object carrying a source; returns the source.
  AudioSource* MakeSource(const std::string& clipPath = "Sounds/Half") {
    SceneManager::Register("AudioScene", [this, clipPath](Scene&) {
      speaker_ = GameObject::Create("Speaker");
      auto* src = speaker_->AddComponent<AudioSource>();
      src->clip = AudioClip::Load(clipPath);
    });
    // Runs the builder above before returning, so speaker_ is set by the next line.
    SceneManager::LoadSceneNow("AudioScene");
    return speaker_->GetComponent<AudioSource>();
  }
  // Plays in the next frame's deferred phase, as game code would during a frame.
  void PlayNextFrame(AudioSource* s) {
    // The starting frame does not advance the clip: seven more Steps leave time() at 7/30 s. A
    // Play called between frames instead counts the next Step as its starting frame.
    Engine::CallDeferred([s] { s->Play(); });
    Step();
  }
  // Frames run (after the starting one) until the source stops; -1 when it outlives `limit`.
  int FramesUntilStopped(AudioSource* s, int limit = 300) {
    for (int i = 1; i <= limit; ++i) {
      Step();
      if (!s->isPlaying()) return i;
    }
    return -1;
  }

  std::string savedRoot_;
  fs::path dir_;
  // Set by MakeSource and owned by the scene; it dangles once the object is destroyed.
  GameObject* speaker_ = nullptr;
};

TEST_F(AudioTest, ClipLengthComesFromTheDecodedDataAndLoadsOnce) {
  struct Case {
    int channels, rate, bits, frames;
    // Frames divided by rate, whatever the channel count: 11025 / 44100 = 0.25 s for the stereo
    // case.
    float seconds;
  } cases[] = {
      {1, 22050, 16, 11025, 0.5f},
      {2, 44100, 16, 11025, 0.25f},
      {1, 8000, 8, 12000, 1.5f},
  };
  for (const auto& c : cases) {
    // The layout goes into the name so that each case gets its own file and its own cache entry.
    std::string name =
        "Sounds/Layout_" + std::to_string(c.channels) + "_" + std::to_string(c.rate) + "_" + std::to_string(c.bits);
    WriteWav(dir_ / (name + ".wav"), c.channels, c.rate, c.bits, c.frames);
    auto clip = AudioClip::Load(name);
    EXPECT_NEAR(clip->length(), c.seconds, 1e-4) << name;
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(AudioClip::Load(name), clip) << "a clip loads once per run";
  }
  EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(AudioTest, OggLengthIsKnownWithoutADevice) {
  // The shell command returns 0 only when sox is found; without it there is no Ogg file to test,
  // so the test is skipped, not failed.
  if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox not installed";
  fs::path ogg = dir_ / "Music/Theme.ogg";
  fs::create_directories(ogg.parent_path());
  std::string cmd = "sox -q -n -r 22050 -c 1 '" + ogg.string() + "' synth 0.75 sine 440";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  auto clip = AudioClip::Load("Music/Theme");
  EXPECT_NEAR(clip->length(), 0.75f, 0.01f);
  EXPECT_TRUE(clip->IsEncoded());
  EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(AudioTest, MissingOrBrokenClipLogsOneErrorAndIsSilent) {
  {
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // reads it.
    std::ofstream(dir_ / "Sounds/Garbage.wav") << "this is not a wave file";
    // OggS is the mark that opens an Ogg page, so this file starts correctly and fails further in.
    std::ofstream(dir_ / "Sounds/Garbage2.ogg") << "OggS but nothing after it";
  }
  for (const char* path : {"Sounds/Nowhere", "Sounds/Garbage", "Sounds/Garbage2"}) {
    Log::ResetErrorCount();
    auto clip = AudioClip::Load(path);
    // The second load gets the cached empty clip, which is why the count below stays at one.
    AudioClip::Load(path);
    EXPECT_EQ(Log::ErrorCount(), 1) << path;
    EXPECT_EQ(clip->length(), 0.f) << path;
    EXPECT_TRUE(clip->IsEmpty());
  }
  Log::ResetErrorCount();
  AudioSource* src = MakeSource("Sounds/Nowhere");
  src->Play();
  src->PlayOneShot(src->clip);
  EXPECT_FALSE(src->isPlaying());
  Step(3);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(Log::ErrorCount(), 0) << "the cached clip does not complain again";
}

TEST_F(AudioTest, ClipPlaysForItsLengthInUnscaledEngineTimeAtAnySpeed) {
  AudioSource* src = MakeSource();
  for (float scale : {1.f, 0.25f, 3.f}) {
    Time::timeScale = scale;
    PlayNextFrame(src);
    ASSERT_TRUE(src->isPlaying());
    Step(7);
    EXPECT_NEAR(src->time(), 7 / 30.f, 1e-4) << scale;
    // 0.5 s at 30 frames a second: the 15th frame after the start ends it.
    EXPECT_EQ(FramesUntilStopped(src) + 7, 15) << "time scale " << scale;
    // Running out rewinds the clock, so the next pass of the loop starts from zero.
    EXPECT_EQ(src->time(), 0.f);
  }
  Time::timeScale = 1;
  src->pitch = 2;  // twice as fast: half the time
  PlayNextFrame(src);
  EXPECT_EQ(FramesUntilStopped(src), 8);  // 7.5 frames of 1/30 s, rounded up
  EXPECT_EQ(Audio::SoundingSourceCount(), 0);
}

TEST_F(AudioTest, LoopingSourceKeepsPlayingAndWraps) {
  AudioSource* src = MakeSource();
  src->loop = true;
  PlayNextFrame(src);
  Step(40);  // 1.333 s: two and a bit times round
  EXPECT_TRUE(src->isPlaying());
  // 40 frames are 1.333 s; two full rounds of 0.5 s come off, leaving 0.333 s.
  EXPECT_NEAR(src->time(), 40 / 30.f - 1.0f, 1e-3);
  // 120 more frames are 4 s, eight rounds, and the limit is reached with the source still playing.
  EXPECT_EQ(FramesUntilStopped(src, 120), -1);
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(src->time(), 0.f);
}

TEST_F(AudioTest, PauseFreezesTheClockAndStopEndsIt) {
  AudioSource* src = MakeSource();
  PlayNextFrame(src);
  Step(6);
  src->Pause();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(src->isPaused());
  float at = src->time();
  // 2 s, four times the clip's length, so a clock that still ran would have ended it.
  Step(60);
  EXPECT_EQ(src->time(), at) << "a paused clip does not run out";
  src->UnPause();
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(FramesUntilStopped(src), 9);  // the remaining 0.3 s

  PlayNextFrame(src);
  src->Pause();
  src->Play();  // playing a paused source starts it over
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(src->time(), 0.f);
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_FALSE(src->isPaused());
  src->UnPause();
  EXPECT_FALSE(src->isPlaying()) << "UnPause does not bring a stopped source back";
}

TEST_F(AudioTest, MixerGroupLevelScalesTheSourceVolume) {
  AudioSource* src = MakeSource();
  src->volume = 0.8f;
  src->outputGroup = "Music";
  struct Case {
    // The gain is 10^(dB/20): -20 dB gives 0.1 and -6.0206 gives 0.5. From -80 down it is exactly
    // 0, while -79.9 still gives 1.0116e-4.
    float dB, gain;
  } cases[] = {{0, 1}, {-80, 0}, {-120, 0}, {-6.0206f, 0.5f}, {-20, 0.1f}, {-79.9f, 1.0116e-4f}};
  for (auto c : cases) {
    ASSERT_TRUE(AudioMixer::SetFloat("Music", c.dB));
    float back = 1;
    ASSERT_TRUE(AudioMixer::GetFloat("Music", &back));
    // Levels are clamped on the way in: -120 reads back as -80.
    EXPECT_FLOAT_EQ(back, std::max(c.dB, -80.f));
    EXPECT_NEAR(src->EffectiveVolume(), 0.8f * c.gain, 1e-5) << c.dB << " dB";
  }
  AudioMixer::SetFloat("Music", -80);
  EXPECT_EQ(src->EffectiveVolume(), 0.f) << "-80 dB is exactly silent";
  src->outputGroup = "";  // master ignores the group levels
  EXPECT_FLOAT_EQ(src->EffectiveVolume(), 0.8f);
  src->mute = true;
  EXPECT_EQ(src->EffectiveVolume(), 0.f);

  // A silent group still clocks its sources: dialogue waits work with dialogue muted.
  src->mute = false;
  src->outputGroup = "Dialogue";
  AudioMixer::SetFloat("Dialogue", -80);
  PlayNextFrame(src);
  EXPECT_EQ(FramesUntilStopped(src), 15);
}

TEST_F(AudioTest, UnknownGroupIsRefusedWithOneError) {
  // An odd starting value shows that a refused GetFloat leaves the output alone.
  float dB = 7;
  EXPECT_FALSE(AudioMixer::SetFloat("Musics", -80));
  EXPECT_FALSE(AudioMixer::GetFloat("Musics", &dB));
  EXPECT_EQ(dB, 7.f);
  AudioSource* src = MakeSource();
  src->outputGroup = "Musics";
  EXPECT_FLOAT_EQ(src->EffectiveVolume(), 1.f) << "plays on the master";
  // Set, get and playback all used the unknown name, yet it is reported once.
  EXPECT_EQ(Log::ErrorCount(), 1);
}

TEST_F(AudioTest, DisablingOrDestroyingTheObjectStopsTheSource) {
  AudioSource* src = MakeSource();
  // A looping clip never runs out, so each stop below comes from the disabling.
  src->loop = true;
  src->playOnAwake = true;
  PlayNextFrame(src);
  speaker_->SetActive(false);
  EXPECT_FALSE(src->isPlaying());
  src->Play();  // refused: the object is inactive
  EXPECT_FALSE(src->isPlaying());
  speaker_->SetActive(true);
  EXPECT_TRUE(src->isPlaying()) << "playOnAwake plays again on enable";
  src->SetEnabled(false);
  EXPECT_FALSE(src->isPlaying());
  src->SetEnabled(true);
  Step(2);
  EXPECT_EQ(Audio::SoundingSourceCount(), 1);
  GameObject::Destroy(speaker_);
  // From here src points to a destroyed component, so only the global count is checked.
  Step();
  EXPECT_EQ(Audio::SoundingSourceCount(), 0);
  Step(3);  // the audio phase must not touch the freed source
}

TEST_F(AudioTest, OneShotsPlayOverTheClipAndStopWithIt) {
  AudioSource* src = MakeSource();
  auto tick = AudioClip::Load("Sounds/Tick");
  Engine::CallDeferred([&] { src->PlayOneShot(tick, 0.5f); });
  Step();
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(src->time(), 0.f) << "a one-shot is not the main clip";
  // 0.1 s is 3 frames; with no main clip started, the one-shot alone keeps isPlaying true.
  EXPECT_EQ(FramesUntilStopped(src), 3);

  PlayNextFrame(src);
  src->PlayOneShot(tick);
  src->PlayOneShot(tick);
  Step(4);
  EXPECT_TRUE(src->isPlaying());
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(Audio::SoundingSourceCount(), 0);
}

TEST_F(AudioTest, LosingFocusSuspendsSoundButNotTheClocks) {
  AudioSource* src = MakeSource();
  PlayNextFrame(src);
  Engine::SetFocused(false);
  EXPECT_TRUE(Audio::IsSuspended());
  EXPECT_TRUE(src->isPlaying());
  Step(5);
  Engine::SetFocused(true);
  EXPECT_FALSE(Audio::IsSuspended());
  // The 5 unfocused frames count towards the usual 15, so the clock ran on while suspended.
  EXPECT_EQ(FramesUntilStopped(src) + 5, 15);
}

TEST_F(AudioTest, SourcesWorkWithoutInit) {
  // SetUp has already called Init, so this undoes it to reach the uninitialised state.
  Audio::Shutdown();
  AudioSource* src = MakeSource();
  PlayNextFrame(src);
  EXPECT_EQ(Audio::BackendName(), "null");
  EXPECT_EQ(FramesUntilStopped(src), 15);
}

}  // namespace

// The real backend on SDL's dummy driver (never the machine's speakers): same clocks, nothing breaks
// when channels run out, pitches are resampled, encoded clips decode, focus suspends and resumes.
TEST_F(AudioTest, SdlBackendKeepsTheSameClocks) {
  const char* had = std::getenv("SDL_AUDIODRIVER");
  // Copied now, because the setenv below may invalidate the pointer from getenv.
  std::string previous = had ? had : "";
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // A destructor also runs when an ASSERT leaves the test early. It shuts audio down before
  // changing the variable, and had tells an unset variable from an empty one.
  struct Restore {
    bool had;
    std::string value;
    ~Restore() {
      Audio::Shutdown();
      if (had)
        ::setenv("SDL_AUDIODRIVER", value.c_str(), 1);
      else
        ::unsetenv("SDL_AUDIODRIVER");
    }
  } restore{had != nullptr, previous};
  Audio::Shutdown();
  // The driver variable must be set before this, since SDL reads it when audio starts.
  Audio::Init(false);
  ASSERT_EQ(Audio::BackendName(), "sdl");
  AudioSource* src = MakeSource();
  src->outputGroup = "Music";
  PlayNextFrame(src);
  AudioMixer::SetFloat("Music", -6);
  Step(4);
  Engine::SetFocused(false);
  Step(2);
  Engine::SetFocused(true);
  EXPECT_EQ(FramesUntilStopped(src) + 6, 15);

  auto tick = AudioClip::Load("Sounds/Tick");
  std::vector<std::string> lines;
  Log::SetSink([&](LogLevel, const std::string& l) { lines.push_back(l); });
  for (int i = 0; i < 40; ++i) {  // more voices than channels
    // Ten pitches from 0.85 to 0.985, so the voices end at different times.
    src->pitch = 0.85f + (i % 10) * 0.015f;
    src->PlayOneShot(tick);
  }
  EXPECT_TRUE(src->isPlaying());
  // Started between frames; the slowest, at 0.85, lasts 0.118 s: 4 frames after the starting one.
  EXPECT_EQ(FramesUntilStopped(src), 5);
  int warnings = 0;
  for (auto& l : lines) warnings += l.find("channels are busy") != std::string::npos;
  // However many of the 40 voices find no free channel, the warning is logged once.
  EXPECT_EQ(warnings, 1);
  if (std::system("command -v sox >/dev/null 2>&1") == 0) {
    std::string cmd = "sox -q -n -r 22050 -c 1 '" + (dir_ / "Sounds/Bed.ogg").string() + "' synth 0.2 sine 300";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    src->clip = AudioClip::Load("Sounds/Bed");
    // Needed because the loop above left the pitch at 0.985. 0.2 s / 1.5 = 0.133 s, exactly 4
    // frames.
    src->pitch = 1.5f;
    PlayNextFrame(src);
    EXPECT_EQ(FramesUntilStopped(src), 4);  // 0.2 s at 1.5x
  }
  EXPECT_EQ(Log::ErrorCount(), 0);
}

// A video's sound track is a clip its maker owns; dropping it mid-play must not free it under the source.
TEST_F(AudioTest, ClipFromSamplesStaysAliveWhileItSounds) {
  AudioSource* src = MakeSource();
  // 17640 interleaved samples in 2 channels are 8820 frames, 0.2 s at 44100.
  auto track = AudioClip::FromSamples("Video/Track", std::vector<int16_t>(2 * 8820, 100), 2, 44100);
  EXPECT_NEAR(track->length(), 0.2f, 1e-5);
  // A raw pointer: the field does not own the clip, track does.
  src->clip = track.get();
  PlayNextFrame(src);
  src->clip = nullptr;
  // Gives up the test's only handle mid-play; the source must still sound for its full 6 frames.
  track.reset();
  EXPECT_EQ(FramesUntilStopped(src), 6);
  // Zero channels cannot form frames, so the result is an empty clip, not null, and one logged
  // error.
  EXPECT_TRUE(AudioClip::FromSamples("Broken", {1, 2, 3}, 0, 44100)->IsEmpty());
  EXPECT_EQ(Log::ErrorCount(), 1);
}
