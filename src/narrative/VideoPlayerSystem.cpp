/*
 * Plays one full-screen clip at a time and quiets other sound groups meanwhile. PlayVideo() sets
 * up the player and asks it to prepare, PrepareCompleted() starts playback and an end timer, and
 * End() restores everything before running the caller's callback. The timer, a player error and a
 * new PlayVideo() all finish through End(). _waitCoroutine is a running number that tells a timer
 * whether its clip is still the current one.
 */
#include "narrative/VideoPlayerSystem.h"

#include "core/UiKit.h"
#include "engine/AudioMixer.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RawImage.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "platform/VideoPlayer.h"

using eng::GameObject;

namespace {
constexpr int kVideoCanvasOrder = 950;              // over every screen and the message box, under the fade page
constexpr const char* kSkipCaption = "ﻥﺩﺮﮐ ﺩﺭ";  // رد کردن
// What a cinematic silences while it plays (its own sound goes through "Dialogue").
const char* const kQuietGroups[] = {"Music", "Environment", "Car"};

eng::Routine EndTimer(VideoPlayerSystem* self, platform::VideoPlayer* player, unsigned number,
                      const unsigned* current) {
  // Wakes when the clip is over or when this timer is out of date. The number is held by value and
  // the current one read through the pointer, so a change is noticed.
  co_await eng::Until([=] { return *current != number || !player->isPlaying() || player->time() >= player->length(); });
  // An outdated timer must not end the clip that replaced its own: one holding 2 does nothing once
  // the counter reads 3.
  if (*current == number) self->End();
}
}  // namespace

void VideoPlayerSystem::Awake() {
  _refrence = this;
  if (MyCameraObj) MyCameraObj->SetActive(false);
  if (MyPlayer) MyPlayer->SetEnabled(false);
}

void VideoPlayerSystem::OnDestroy() {
  if (_refrence == this) _refrence = nullptr;
}

void VideoPlayerSystem::PlayVideo(const std::string& clip, bool skipable, std::function<void()> end) {
  if (IsActive) {
    // One clip at a time: the one playing ends first, its callback with it.
    End();
  }
  _skipable = skipable;
  IsActive = true;
  if (RenderRawImage) RenderRawImage->SetActive(false);
  if (SkipObject) SkipObject->SetActive(false);
  // Assigned only after the End() above, which would otherwise run the new callback for the old
  // clip.
  onEnd = std::move(end);
  ++_waitCoroutine;  // a timer of an earlier clip ends without a word

  MyPlayer->Stop();
  MyPlayer->clip = clip;
  MyPlayer->SetEnabled(true);
  if (MyCameraObj) MyCameraObj->SetActive(true);
  MyPlayer->audioOutput = MyAudioSource;
  Silence(true);
  // Both handlers are in place before Prepare is called, so an early result is not missed.
  MyPlayer->prepareCompleted = [this](platform::VideoPlayer&) { PrepareCompleted(); };
  MyPlayer->errorReceived = [this](platform::VideoPlayer& p, const std::string& why) {
    eng::Log::Error("Video " + p.clip + " " + why + "; it is skipped");
    End();
  };
  MyPlayer->Prepare();
}

void VideoPlayerSystem::PrepareCompleted() {
  // A completion that arrives after End() must not start playback again.
  if (!IsActive) return;
  eng::Log::Info("MyPlayer_prepareCompleted " + MyPlayer->clip);
  MyPlayer->Play();
  if (!IsActive) return;  // the first picture could not be decoded
  // Until now only the black backdrop shows, so no picture appears before playback has started.
  if (RenderRawImage) RenderRawImage->SetActive(true);
  // The end timer counts from here, when playback starts, on the player's own clock.
  ++_waitCoroutine;
  ++timers_;
  // Starting from 0, PlayVideo makes the counter 1, the timer gets 2, and End makes it 3.
  StartCoroutine(EndTimer(this, MyPlayer, _waitCoroutine, &_waitCoroutine));
}

void VideoPlayerSystem::End() {
  // Makes repeated calls harmless: the callback runs once even if an error and the timer both ask
  // for the end.
  if (!IsActive) return;
  IsActive = false;
  ++_waitCoroutine;
  MyPlayer->prepareCompleted = nullptr;
  MyPlayer->errorReceived = nullptr;
  MyPlayer->Stop();
  if (MyCameraObj) MyCameraObj->SetActive(false);
  MyPlayer->SetEnabled(false);
  if (auto* img = RenderRawImage ? RenderRawImage->GetComponent<eng::RawImage>() : nullptr) img->Clear();
  Silence(false);
  // Moved out and run last, so the callback may itself call PlayVideo. IsActive is already false
  // by then, and the new onEnd is not overwritten.
  auto end = std::move(onEnd);
  onEnd = nullptr;
  if (end) end();
}

void VideoPlayerSystem::OnClickSkipScreen() {
  if (!IsActive || !_skipable) return;
  eng::Log::Info("OnClickSkipScreen");
  // The tap only reveals the skip button; the clip keeps playing.
  if (SkipObject) SkipObject->SetActive(true);
}

void VideoPlayerSystem::Silence(bool on) {
  if (on) {
    // Already silenced. Saving again would record the silent level as the one to restore.
    if (!silenced_.empty()) return;
    for (const char* g : kQuietGroups) {
      float db = 0;
      if (!eng::AudioMixer::GetFloat(g, &db)) continue;
      silenced_.emplace_back(g, db);
      eng::AudioMixer::SetFloat(g, eng::AudioMixer::kSilentDb);
    }
    return;
  }
  // Back to what they were, unless someone changed them meanwhile (the options page).
  for (auto& [g, db] : silenced_) {
    float now = 0;
    // Music saved at -6 returns to -6 only if it is still at kSilentDb. If it was set to -10
    // during the clip, it stays at -10.
    if (eng::AudioMixer::GetFloat(g, &now) && now == eng::AudioMixer::kSilentDb) eng::AudioMixer::SetFloat(g, db);
  }
  silenced_.clear();
}

void VideoTest::Update() {
#ifdef SAFFRON_DEV
  if (!eng::Input::GetKeyDown("v")) return;
  if (auto* v = VideoPlayerSystem::Instance()) v->PlayVideo(Clip, true, [] {});
#endif
}

VideoPlayerSystem* BuildVideoPlayerSystem(GameObject* parent) {
  auto* root = GameObject::Create("Video", parent);
  auto* player = root->AddComponent<platform::VideoPlayer>();
  player->threaded = !eng::Engine::Config().headless;
  auto* sound = root->AddComponent<eng::AudioSource>();
  // This group is absent from kQuietGroups, so Silence does not mute the clip's own sound.
  sound->outputGroup = "Dialogue";

  auto* screen = GameObject::Create("Screen", root);
  screen->AddComponent<eng::Canvas>()->sortOrder = kVideoCanvasOrder;
  screen->AddComponent<eng::RectTransform>()->Stretch();
  GameObject* tap = uikit::Fill(screen, "Tap");
  // The opaque black backdrop is also the tap area that reveals the skip button.
  uikit::Picture(tap, "", eng::Color{0, 0, 0, 1}, true);
  auto* tapButton = tap->AddComponent<eng::Button>();
  tapButton->pressedColor = eng::Color::White();
  tapButton->pressedScale = 1;

  GameObject* picture = uikit::Fill(tap, "Picture");
  auto* raw = picture->AddComponent<eng::RawImage>();
  // The picture covers the tap area and must let touches through to it.
  raw->raycastTarget = false;
  player->target = raw;

  auto* system = root->AddComponent<VideoPlayerSystem>();
  eng::Button* skip = uikit::Button(screen, "Skip", {1, 0}, {-40, 36}, {220, 84}, uikit::Rgb(0x3D, 0x2B, 0x1F, 0.85f),
                                    kSkipCaption, 40, [system] { system->OnClickSkipButton(); });
  tapButton->onClick.AddListener([system] { system->OnClickSkipScreen(); });
  root->AddComponent<VideoTest>();

  system->MyPlayer = player;
  system->MyCameraObj = screen;
  system->MyAudioSource = sound;
  system->RenderRawImage = picture;
  system->SkipObject = skip->gameObject();
  // Awake skips fields that are still null, so the idle state is set here too, whether or not it
  // ran before the wiring above.
  screen->SetActive(false);
  skip->gameObject()->SetActive(false);
  player->SetEnabled(false);
  return system;
}
