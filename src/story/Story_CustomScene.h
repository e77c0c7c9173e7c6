#pragma once
// A side scene that plays a few conversations (an interior visited from the street). Its jobs
// are the possible contents of a visit, in priority order: the first whose start event has been
// raised and whose end event has not is played, its conversations one after another 0.1 s apart;
// then its end event is raised (once), the checkpoint reached if it says so, the street switched
// to the new checkpoint's place (still under the side scene) and the side scene closed.
//
// A visit with no job to play closes again at once: a side scene always hands control back.
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "story/AdditiveBase.h"
#include "story/Story_AmbientSfx.h"

class Story_CustomScene : public StoryAdditive::AdditiveBase {
 public:
  struct Job {
    std::string StartEvent, EndEvent;  // an empty name counts as not raised
    std::vector<std::string> Datas;    // conversation paths ("DataBases/Conversations/<ID>"), in order
    bool RefreshEnv = false;           // switch the street to the current checkpoint's place on closing
    bool ReachCheckPoint = false;      // reach the next checkpoint when the conversations are over
  };

  Story_AmbientSfx::OtherType AmbientType = Story_AmbientSfx::OtherType::Street;
  std::vector<Job> Jobs;
  float ConversationGap = 0.1f;  // seconds between a conversation's report and the next one
  int doJob = -1;                // run time: the job chosen
  int currentData = 0;           // run time: the conversation playing

  void Init() override;
  void EndAdditive(bool isDone) override;
  void EndAdditive() override;
  void doThisJob(int i);

  // The job a visit now would play, or -1.
  int ChooseJob() const;

 private:
  eng::Routine StartWhenUncovered(int job);
  void PlayCurrent();
  void OnReported();
  void EndJob();
  bool ended_ = false;
};
