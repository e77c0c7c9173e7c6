#pragma once
// The cook's and the customers' voice lines on the shift's one voice channel (VoicePlayer.h).
#include <vector>

#include "engine/Object.h"
#include "restaurant/ShiftTypes.h"

namespace eng {
class AudioClip;
}

// One voice state of a speaker: its clips, cycled in order.
struct Voice {
  int type = 0;
  std::vector<eng::AudioClip*> clip;
  int index = 0;
  bool force = false;
  float waitingTime = 2;  // WaitingTime on the cook, watingTime on customers
};

// A speaker's voices on the shift's voice channel: the cook's and the customers' differ only in
// their states.
class SpeakerVoice : public eng::Component {
 public:
  VoicePlayer* voicePlayer = nullptr;
  std::vector<Voice> voice;
  float lengthClip = 0;

 protected:
  // Says the next clip of the first entry of the state and returns its length (0: none).
  float PlayState(int state);
};

class PlayerVoice : public SpeakerVoice {
 public:
  enum class State : int { AngryCustomer = 0, AngryCustomerLeave = 1, RecycleBin = 2, Give = 3, ArriveCustomer = 4 };
  void Play(State state) { Play1(state); }
  float Play1(State state) { return PlayState(int(state)); }
};

class NpcVoice : public SpeakerVoice {
 public:
  enum class State : int { AngryLeave = 0, Angry = 1, Leave = 2, WrongItem = 3, arrive = 4 };
  void Play(State state) { Play1(state); }
  float Play1(State state) { return PlayState(int(state)); }
};
