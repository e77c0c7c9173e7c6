#pragma once
// Looping sound beds, one per kind of place, in the "Environment" mixer group. PlayOther(type)
// restarts every bed and cross-fades, over one second, the bed of `type` up to its TargetVolume
// and the others down to silence (a bed that fades below 0.05 stops).
#include <cstdint>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Object.h"
#include "story/StreetSound.h"

class Story_AmbientSfx : public eng::Component {
 public:
  enum class OtherType : int32_t { Street = 0, KhoneAtefeh = 1, Vakil = 2 };

  struct OA {
    eng::AudioSource* Source = nullptr;
    OtherType Type = OtherType::Street;
    float TargetVolume = 0.4f;
    // Fade state.
    bool isLerp = false;
    float lerpT = 0, lerpD = 1, lerpF = 0, startLerp = 0, targetLerp = 0;
    PauseWithGame pause;
  };
  std::vector<OA> Others;

  void PlayOther(OtherType type);
  void Update() override;
};
