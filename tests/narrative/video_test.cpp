// The story's video player in the real Core scene, headless: the picture at an engine time, the
// end timer from playback, skipping, one end, and clips that cannot be played.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/AudioSource.h"
#include "engine/RawImage.h"
#include "engine/Time.h"
#include "narrative/VideoPlayerSystem.h"
#include "platform/VideoDecoder.h"
#include "platform/VideoPlayer.h"
#include "support/GameFixture.h"
#include "support/VideoClips.h"

namespace {

using testsupport::VideoClips;

class VideoTestScene : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Boot("Core");
    Step(2);
    video_ = VideoPlayerSystem::Instance();
    ASSERT_NE(video_, nullptr);
  }
  int RedShown() {
    const platform::VideoFrame* f = video_->MyPlayer->shownFrame();
    return f && !f->bgra.empty() ? f->bgra[2] : -1;  // B, G, R, A
  }
  VideoPlayerSystem* video_ = nullptr;
};

TEST_F(VideoTestScene, ThePictureShownIsTheFrameOfTheEngineTime) {
  int ends = 0;
  video_->PlayVideo(VideoClips::Get().good, false, [&] { ++ends; });
  ASSERT_TRUE(video_->MyPlayer->isPlaying());
  EXPECT_NEAR(video_->MyPlayer->length(), 2.0, 0.05);
  EXPECT_TRUE(video_->RenderRawImage->activeSelf());
  EXPECT_TRUE(video_->MyCameraObj->activeSelf());
  EXPECT_EQ(video_->MyPlayer->frame(), 0);
  EXPECT_TRUE(video_->MyAudioSource->isPlaying() || video_->MyAudioSource->clip) << "the sound track plays";
  // Asked for between frames, the clock starts with the frame after the next, as a sound's does.
  for (int k = 1; k <= 56; ++k) {
    Step();
    double t = video_->MyPlayer->time();
    EXPECT_NEAR(t, (k - 1) / 30.0, 1e-4);
    EXPECT_NEAR(video_->MyAudioSource->time(), t, 1e-3) << "picture and sound on one clock";
    int want = int(std::floor(t * 10 + 1e-6));
    ASSERT_EQ(video_->MyPlayer->frame(), want) << "at t=" << t;
    EXPECT_EQ(RedShown(), want * 10) << "the picture is that frame's";
  }
  auto* raw = video_->RenderRawImage->GetComponent<eng::RawImage>();
  EXPECT_EQ(raw->width(), 32);
  EXPECT_EQ(raw->pictures(), video_->MyPlayer->frame() + 1) << "a new picture only when the frame changes";
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(errors_.empty());
}

// A non-skippable clip: taps never show the skip button, and its end comes once, however often
// the timer or the buttons ask afterwards.
TEST_F(VideoTestScene, ANonSkippableClipEndsOnceAfterItsLengthAndTapsNeverShowSkip) {
  int ends = 0;
  video_->PlayVideo(VideoClips::Get().good, false, [&] { ++ends; });
  const double start = eng::Time::unscaledTime;
  video_->OnClickSkipScreen();
  EXPECT_FALSE(video_->SkipObject->activeSelf());
  ASSERT_TRUE(Tap("Core/Video/Screen/Tap"));
  EXPECT_FALSE(video_->SkipObject->activeSelf());
  ASSERT_TRUE(StepUntil([&] { return ends > 0; }, 4));
  EXPECT_NEAR(eng::Time::unscaledTime - start, 2.0 + 1 / 30.0, 0.02);
  EXPECT_FALSE(video_->IsActive);
  EXPECT_FALSE(video_->MyCameraObj->activeSelf());
  StepSeconds(3);
  video_->End();
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(video_->EndTimerCount(), 1);
}

// Prepared on a thread (a window): the end timer counts from when playback starts, so the clip's
// whole length plays however long the preparation took.
TEST_F(VideoTestScene, TheEndTimerStartsWhenPlaybackStarts) {
  video_->MyPlayer->threaded = true;
  int ends = 0;
  video_->PlayVideo(VideoClips::Get().good, false, [&] { ++ends; });
  const double asked = eng::Time::unscaledTime;
  EXPECT_FALSE(video_->RenderRawImage->activeSelf()) << "no surface before the first frame can be drawn";
  double started = -1;
  for (int i = 0; i < 300 && started < 0; ++i) {
    Step();
    if (video_->MyPlayer->isPlaying()) started = eng::Time::unscaledTime;
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  ASSERT_GE(started, 0);
  EXPECT_GT(started, asked) << "the preparation took frames";
  EXPECT_TRUE(video_->RenderRawImage->activeSelf());
  ASSERT_TRUE(StepUntil([&] { return ends > 0; }, 4));
  EXPECT_NEAR(eng::Time::unscaledTime - started, 2.0, 0.02);  // started inside a frame: counted from the next
  EXPECT_EQ(ends, 1);
}

TEST_F(VideoTestScene, ASkippableClipSkippedHalfwayEndsOnceAndItsTimerStaysQuiet) {
  int ends = 0;
  video_->PlayVideo(VideoClips::Get().good, true, [&] { ++ends; });
  StepSeconds(1);
  EXPECT_FALSE(video_->SkipObject->activeSelf()) << "the button waits for a tap";
  ASSERT_TRUE(Tap("Core/Video/Screen/Tap"));
  ASSERT_TRUE(video_->SkipObject->activeSelf());
  ASSERT_TRUE(Tap("Core/Video/Screen/Skip"));
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(video_->MyCameraObj->activeSelf());
  EXPECT_FALSE(video_->MyAudioSource->isPlaying());
  StepSeconds(3);
  video_->OnClickSkipButton();
  EXPECT_EQ(ends, 1);
}

// A clip that cannot be played ends at once, with its callback and one error line.
TEST_F(VideoTestScene, AClipThatCannotBePlayedEndsAtOnceWithOneErrorLine) {
  const auto& c = VideoClips::Get();
  const std::pair<const char*, std::string> cases[] = {
      {"missing", c.missing}, {"truncated", c.truncated}, {"not a video", c.garbage}};
  for (const auto& [what, path] : cases) {
    SCOPED_TRACE(what);
    errors_.clear();
    int ends = 0;
    video_->PlayVideo(path, true, [&] { ++ends; });
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(video_->IsActive);
    EXPECT_FALSE(video_->MyCameraObj->activeSelf());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(path), std::string::npos) << errors_[0];
    StepSeconds(3);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(errors_.size(), 1u);
  }
  // The player is free for the next clip.
  int ends = 0;
  video_->PlayVideo(c.good, false, [&] { ++ends; });
  EXPECT_TRUE(video_->MyPlayer->isPlaying());
}

// With its own thread the decoder stays a bounded queue ahead; a reader that is late takes the
// frame of its time and drops the ones it passed over.
TEST(VideoDecoderThread, ALateReaderDropsThePassedFramesAndCatchesUp) {
  std::string error;
  auto d = platform::VideoDecoder::Open(VideoClips::Get().good, &error);
  ASSERT_NE(d, nullptr) << error;
  EXPECT_EQ(d->info().frames, 20);
  EXPECT_TRUE(d->info().hasSound);
  d->StartThread(3);
  const platform::VideoFrame* first = nullptr;
  for (int i = 0; i < 200 && !first; ++i, std::this_thread::sleep_for(std::chrono::milliseconds(2))) first = d->FrameAt(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->index, 0);
  // Give the thread time to fill its queue, then read late: every frame up to the one of the
  // reader's time is either shown once or dropped, and the full queue's older frames are dropped.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  int shown = 1;
  for (int i = 0; i < 400 && d->Current().index != 15; ++i) {
    if (d->FrameAt(1.55)) ++shown;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(d->Current().index, 15);
  EXPECT_EQ(d->Current().bgra[2], 150);
  EXPECT_EQ(shown + d->DroppedFrames(), 16);
  EXPECT_GE(d->DroppedFrames(), 2);
  for (int i = 0; i < 200 && !d->Finished(); ++i) {
    d->FrameAt(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(d->Finished());
  EXPECT_EQ(d->Current().index, 19);
  EXPECT_FALSE(d->Failed(nullptr));
}

}  // namespace
