/*
 * PlayOther starts the sources and records each fade's two ends; Update then moves the volumes by
 * frame time.
 */
#include "story/Story_AmbientSfx.h"

#include <algorithm>

#include "engine/Time.h"

namespace {
constexpr float kFadeSeconds = 1;
constexpr float kStopBelow = 0.05f;
}  // namespace

void Story_AmbientSfx::PlayOther(OtherType type) {
  for (OA& bed : Others) {
    if (!bed.Source) continue;
    bed.targetLerp = bed.Type == type ? bed.TargetVolume : 0;
    // Starting from the current volume avoids a jump when a fade is interrupted: a bed at 0.2
    // continues from 0.2.
    bed.startLerp = bed.Source->volume;
    bed.Source->Play();
    bed.lerpT = 0;
    bed.lerpF = 0;
    bed.lerpD = kFadeSeconds;
    bed.isLerp = true;
  }
}

void Story_AmbientSfx::Update() {
  for (OA& bed : Others) {
    if (!bed.Source) continue;
    bed.pause.Follow(bed.Source);
    if (!bed.isLerp) continue;
    bed.lerpT += eng::Time::deltaTime;
    bed.lerpF = std::clamp(bed.lerpT / bed.lerpD, 0.f, 1.f);
    bed.Source->volume = bed.startLerp + (bed.targetLerp - bed.startLerp) * bed.lerpF;
    if (bed.lerpF < 1) continue;
    bed.isLerp = false;
    // Tests the target, so a chosen bed with TargetVolume under 0.05 stops too.
    if (bed.targetLerp < kStopBelow) bed.Source->Stop();
  }
}
