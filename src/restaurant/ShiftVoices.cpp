#include "restaurant/ShiftVoices.h"

#include "engine/AudioClip.h"
#include "restaurant/VoicePlayer.h"

// Takes the first entry of the state, says its next clip, cycles.
float SpeakerVoice::PlayState(int state) {
  for (auto& v : voice) {
    if (v.type != state) continue;
    if (v.clip.empty()) return 0;
    if (v.index < 0 || v.index >= int(v.clip.size())) v.index = 0;
    eng::AudioClip* clip = v.clip[v.index];
    if (voicePlayer && clip) voicePlayer->Play(clip, v.force, v.waitingTime);
    lengthClip = clip ? clip->length() : 0;
    v.index = (v.index + 1) % int(v.clip.size());
    return lengthClip;
  }
  return 0;
}
