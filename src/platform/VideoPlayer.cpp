/*
 * Plays a clip into an image and an audio source, driven by Update. Prepare opens the decoder at
 * once or through a VideoOpening that Update polls; both ways end in Opened, which takes the sound
 * and starts a Play that was waiting. While playing, Update advances clock_ and Show asks the
 * decoder for the picture at that time. Fail stops the player before it reports.
 */
#include "platform/VideoPlayer.h"

#include "engine/AudioSource.h"
#include "engine/RawImage.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "platform/VideoDecoder.h"

namespace platform {

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

std::string VideoPlayer::FilePath() const { return eng::Resources::FilePath(clip, ".mp4"); }

double VideoPlayer::length() const { return decoder_ ? decoder_->info().length : 0; }
int VideoPlayer::frame() const { return decoder_ ? decoder_->Current().index : -1; }
const VideoFrame* VideoPlayer::shownFrame() const {
  return decoder_ && decoder_->Current().index >= 0 ? &decoder_->Current() : nullptr;
}
int VideoPlayer::droppedFrames() const { return decoder_ ? decoder_->DroppedFrames() : 0; }

void VideoPlayer::Prepare() {
  // Repeated calls are harmless: one decoder or one opening at a time.
  if (decoder_ || opening_) return;
  if (threaded) {
    opening_ = std::make_unique<VideoOpening>(FilePath());
    return;
  }
  std::string error;
  auto d = VideoDecoder::Open(FilePath(), &error);
  Opened(std::move(d), error);
}

void VideoPlayer::Opened(std::unique_ptr<VideoDecoder> d, const std::string& error) {
  if (!d) {
    Fail(error);
    return;
  }
  decoder_ = std::move(d);
  VideoSound s = decoder_->TakeSound();
  sound_.reset();
  if (!s.samples.empty())
    sound_ = eng::AudioClip::FromSamples(clip, std::move(s.samples), s.channels, s.rate);
  if (threaded) decoder_->StartThread(queueFrames);
  if (prepareCompleted) prepareCompleted(*this);
  // The callback may have called Play or Stop itself. Play clears the flag and Stop also drops the
  // decoder, so nothing starts twice.
  if (playWhenPrepared_ && decoder_) Play();
}

void VideoPlayer::Fail(const std::string& error) {
  // Stopping first lets the handler call Play again for a fresh attempt.
  Stop();
  if (errorReceived) errorReceived(*this, error);
}

void VideoPlayer::Play() {
  if (!decoder_) {
    playWhenPrepared_ = true;
    Prepare();
    return;
  }
  playWhenPrepared_ = false;
  playing_ = true;
  clock_ = 0;
  startFrame_ = eng::Time::frameCount;
  if (auto* a = audioOutput.get()) {
    a->clip = sound_.get();
    if (sound_) a->Play();
  }
  Show(0);
}

void VideoPlayer::Stop() {
  playing_ = false;
  playWhenPrepared_ = false;
  opening_.reset();  // waits for a check under way; its result is dropped
  decoder_.reset();
  if (auto* a = audioOutput.get()) {
    a->Stop();
    // Another clip set on the source meanwhile is left alone. This must precede the reset of
    // sound_, which may free the clip.
    if (a->clip == sound_.get()) a->clip = nullptr;
  }
  sound_.reset();
  clock_ = 0;
}

void VideoPlayer::Show(double t) {
  const VideoFrame* f = decoder_->FrameAt(t);
  if (f)
    if (auto* img = target.get()) img->SetPixels(f->bgra.data(), f->width, f->height, f->width * 4);
  std::string error;
  // Fail destroys the decoder, so f is invalid afterwards.
  if (decoder_->Failed(&error)) Fail(error);
}

void VideoPlayer::Update() {
  if (opening_ && opening_->IsDone()) {
    std::string error;
    auto d = opening_->Take(&error);
    opening_.reset();
    Opened(std::move(d), error);
  }
  if (!playing_ || !decoder_) return;
  // Counted from the frame after the one playback started in, as a sound source counts.
  auto* a = audioOutput.get();
  if (eng::Time::frameCount != startFrame_ && !(a && a->isPaused())) clock_ += eng::Time::unscaledDeltaTime;
  Show(clock_);
}

void VideoPlayer::OnDisable() { Stop(); }

}  // namespace platform
