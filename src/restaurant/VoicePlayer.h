#pragma once
// The shift's single voice channel: at most one voice speaks; a voice that arrives while another
// speaks waits in a queue for a limited time and is dropped when it has waited too long.
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "restaurant/ShiftTypes.h"

class VoicePlayer : public eng::Component {
 public:
  struct DataSound {
    eng::AudioClip* clip = nullptr;
    float watingTime = 0;
    double addTime = 0;
  };
  eng::AudioSource* mainAudio = nullptr;
  std::vector<DataSound> listWaitSound;
  bool playing = false;

  void Update() override;
  // Starts the voice routine on this player; it writes the length the hand-over should wait into
  // Market::waitTimeHandOver.
  void Play(eng::AudioClip* _clip, bool _force, float _wait);
  void Stop();
  void CheckIsPlaying();
  void EndGame();

 private:
  eng::Routine PlayRoutine(eng::AudioClip* clip, bool force, float wait, bool fromQueue, double queuedAt);
  void CheckList();
};
