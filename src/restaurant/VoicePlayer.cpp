#include "restaurant/VoicePlayer.h"

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Time.h"
#include "restaurant/Market.h"
#include "restaurant/OrderList.h"

using eng::Time;

namespace {
// A queued voice waits at most this long for the tail of the voice before it to finish.
constexpr float kTailWait = 0.25f;
}  // namespace

void VoicePlayer::Play(eng::AudioClip* _clip, bool _force, float _wait) {
  if (!isActiveAndEnabled()) return;
  StartCoroutine(PlayRoutine(_clip, _force, _wait, false, 0));
}

eng::Routine VoicePlayer::PlayRoutine(eng::AudioClip* clip, bool force, float wait, bool fromQueue, double queuedAt) {
  // The wait that ends one voice can resume a frame before its sound's own clock runs out; a voice
  // taken from the queue lets that tail finish rather than queue behind it and be dropped.
  if (fromQueue && mainAudio && mainAudio->isPlaying()) {
    double from = Time::time;
    co_await eng::Until(
        [this, from] { return !mainAudio || !mainAudio->isPlaying() || Time::time - from > kTailWait; });
  }
  OrderDescriber* reader = OrderDescriber::Instance();
  if (reader && reader->isPlaying) co_return;
  Market* m = Market::instance;
  if (!m || (!m->isPlaying && !m->pause)) co_return;
  if (!mainAudio || !clip) co_return;

  if (!mainAudio->isPlaying() || force) {
    mainAudio->clip = clip;
    mainAudio->Play();
  } else if (fromQueue) {
    // Taken from the queue but the channel is busy again (a forced voice came in meanwhile): it
    // goes back to the head of the queue with the wait it was given, counted from when it first
    // queued, so it is neither dropped for a wait of 0 nor kept waiting past its own.
    listWaitSound.insert(listWaitSound.begin(), {clip, wait, queuedAt});
  } else {
    listWaitSound.push_back({clip, wait, Time::time});
  }
  float length = mainAudio->clip ? mainAudio->clip->length() : 0;
  m->waitTimeHandOver = length;
  co_await eng::Wait(length);
  CheckList();
}

void VoicePlayer::CheckList() {
  while (!listWaitSound.empty()) {
    DataSound next = listWaitSound.front();
    listWaitSound.erase(listWaitSound.begin());
    if (Time::time - next.addTime < next.watingTime) {
      StartCoroutine(PlayRoutine(next.clip, false, next.watingTime, true, next.addTime));
      return;
    }
  }
}

void VoicePlayer::Stop() {
  listWaitSound.clear();
  if (mainAudio) mainAudio->Stop();
  playing = false;
}

void VoicePlayer::CheckIsPlaying() {
  if (mainAudio && mainAudio->isPlaying()) {
    mainAudio->Pause();
    playing = true;
  }
}

void VoicePlayer::EndGame() {
  // A voice paused with the shift (ended from the pause panel) is stopped too.
  if (mainAudio && (mainAudio->isPlaying() || mainAudio->isPaused())) mainAudio->Stop();
  playing = false;
}

void VoicePlayer::Update() {
  Market* m = Market::instance;
  if (playing && !(m && m->pause)) {
    playing = false;
    if (mainAudio) mainAudio->UnPause();
  }
}
