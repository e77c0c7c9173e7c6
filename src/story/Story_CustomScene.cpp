#include "story/Story_CustomScene.h"

#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "narrative/ConversationSystem.h"
#include "narrative/EventManager.h"
#include "narrative/StoryData.h"
#include "story/Story_GamePlay.h"

namespace {
bool Raised(const std::string& name) {
  if (name.empty()) return false;
  auto* events = GameEvents::EventManager::Instance();
  return events && events->IsExistEvent(name);
}

void PlayAmbient(Story_AmbientSfx::OtherType type) {
  Story_GamePlay* g = Story_GamePlay::Instance();
  if (!g || !g->Ambient) return;
  // The street muted its beds for the way in; this place's own bed is meant to be heard.
  g->SetEnvironmentVolume(1);
  g->Ambient->PlayOther(type);
}
}  // namespace

int Story_CustomScene::ChooseJob() const {
  for (size_t i = 0; i < Jobs.size(); ++i)
    if (Raised(Jobs[i].StartEvent) && !Raised(Jobs[i].EndEvent)) return int(i);
  return -1;
}

void Story_CustomScene::Init() {
  AdditiveBase::Init();
  PlayAmbient(AmbientType);
  const int job = ChooseJob();
  if (job < 0) {
    eng::Log::Info("Story_CustomScene " + gameObject()->name() + ": nothing to play on this visit; closing");
    doJob = -1;
    AdditiveBase::EndAdditive();
    return;
  }
  // The first talk waits for the street's loading page to lift (its boxes would slide in over the
  // black page otherwise), but not for ever.
  StartCoroutine(StartWhenUncovered(job));
}

eng::Routine Story_CustomScene::StartWhenUncovered(int job) {
  const double until = eng::Time::unscaledTime + 3.0;
  co_await eng::Until([until] {
    Story_GamePlay* g = Story_GamePlay::Instance();
    return !g || !g->BlackLoading || !g->BlackLoading->IsShowing() || eng::Time::unscaledTime > until;
  });
  doThisJob(job);
}

void Story_CustomScene::doThisJob(int i) {
  if (i < 0 || i >= int(Jobs.size())) return;
  doJob = i;
  currentData = 0;
  ended_ = false;
  PlayCurrent();
}

void Story_CustomScene::PlayCurrent() {
  const Job& job = Jobs[size_t(doJob)];
  if (currentData >= int(job.Datas.size())) {
    EndJob();
    return;
  }
  auto* player = Conversation::ConversationSystem::Instance();
  if (!player) {
    eng::Log::Error("Story_CustomScene " + gameObject()->name() + ": no conversation player; " +
                    job.Datas[size_t(currentData)] + " left out");
    OnReported();
    return;
  }
  eng::Weak<Story_CustomScene> self(this);
  player->PlayConversation(job.Datas[size_t(currentData)], [self](bool) {
    if (auto* s = self.get()) s->OnReported();
  });
}

// Whatever the conversation reported (ended, refused, missing), the visit goes on.
void Story_CustomScene::OnReported() {
  eng::Weak<Story_CustomScene> self(this);
  Invoke("NextConversation", ConversationGap, [self] {
    Story_CustomScene* s = self.get();
    if (!s) return;
    ++s->currentData;
    s->PlayCurrent();
  });
}

void Story_CustomScene::EndJob() {
  if (ended_) return;
  ended_ = true;
  const Job& job = Jobs[size_t(doJob)];
  if (!job.EndEvent.empty())
    if (auto* events = GameEvents::EventManager::Instance()) events->AddEvent(job.EndEvent, false);
  if (job.ReachCheckPoint)
    if (auto* story = StoryData::Instance()) story->ReachCheckPoint(false);
  EndAdditive();
}

void Story_CustomScene::EndAdditive() {
  if (doJob >= 0 && doJob < int(Jobs.size()) && Jobs[size_t(doJob)].RefreshEnv)
    if (Story_GamePlay* g = Story_GamePlay::Instance()) {
      g->RefreshEnv();  // the street changes while the side scene still covers it
      PlayAmbient(AmbientType);  // and its bed stays this place's until the page is down
    }
  AdditiveBase::EndAdditive();
}

void Story_CustomScene::EndAdditive(bool isDone) { AdditiveBase::EndAdditive(isDone); }
