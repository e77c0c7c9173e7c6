// The jobs of an interactive point, run one after another; the controller's side (walk near,
// freeze, unfreeze) is in Story_GamePlay.cpp.
#include <cmath>

#include "core/MainManager.h"
#include "core/MessageBox.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "narrative/ConversationSystem.h"
#include "narrative/EventManager.h"
#include "narrative/PersianChar.h"
#include "narrative/StoryData.h"
#include "story/Story_GamePlay.h"
#include "story/Story_IPManager.h"
#include "story/Story_NPC.h"
#include "story/Story_CharacterMove.h"

namespace {
// Asks whether the player wants to go to the shop.
const char* kAskShift = "می‌خوای بری مغازه؟";
}

// Clamps x to within |NearPos.x| of the point and leaves y alone; a position already inside the
// range is kept. With the point at x 10 and NearPos.x -2, 15 becomes 12, 5 becomes 8 and 11 stays.
eng::Vec2 InteractivePoint::GetNearPos(eng::Vec2 pos) const {
  const float r = std::fabs(NearPos.x);
  const float px = GetPos().x;
  if (pos.x > px && pos.x > px + r) pos.x = px + r;
  else if (pos.x <= px && pos.x < px - r) pos.x = px - r;
  return pos;
}

void InteractivePoint::OnClick() {
  if (auto* g = Story_GamePlay::Instance()) g->SetCurrentZone(this, IsTrigger);
}

void InteractivePoint::OnTriggerEnter2D(eng::Collider2D* other) {
  // Only a trigger point answers to being walked into, and only by the player; other characters
  // pass through without starting its jobs.
  if (!IsTrigger || !other || !other->gameObject()->CompareTag("Player")) return;
  if (auto* g = Story_GamePlay::Instance()) g->SetCurrentZone(this, true);
}

// With nothing to play, onEnd(true) runs at once, inside this call, so the chain of jobs goes on.
// Only a named conversation without a player is logged as an error.
void InteractivePoint::playConversation(const std::string& data, std::function<void(bool)> onEnd) {
  auto* player = Conversation::ConversationSystem::Instance();
  if (data.empty() || !player) {
    if (!data.empty()) eng::Log::Error("InteractivePoint " + gameObject()->name() + ": no conversation player for " + data);
    if (onEnd) onEnd(true);
    return;
  }
  player->PlayConversation(data, std::move(onEnd));
}

// Raises the job's event first, then runs its actions, then `then`, so actions and the next job
// already find the event standing. The index must be valid, and the actions must not change Jobs
// while the loop walks it.
void InteractivePoint::EndTrigger(int index, const std::function<void()>& then) {
  const Job& job = Jobs[index];
  if (!job.EndTrigger.empty())
    if (auto* events = GameEvents::EventManager::Instance()) events->AddEvent(job.EndTrigger, false);
  for (const auto& action : job.SuccesfullEndEvent)
    if (action) action();
  if (then) then();
}

// Starts one job. Its branch ends in DoneJob, at once or from a callback, and DoneJob starts the
// next one; a branch that never got there would leave the point unfinished.
void InteractivePoint::DoYourJob(int index) {
  if (index < 0 || index >= static_cast<int>(Jobs.size())) {
    // A point without jobs still ends, or the character would stay frozen.
    if (auto* g = Story_GamePlay::Instance()) g->ActiveZoneJobIsDone(this, index);
    OnEnd.Invoke();
    return;
  }
  counter = index;
  // The callbacks below may come after this point is gone, so they hold it weakly and do nothing
  // then.
  eng::Weak<InteractivePoint> self(this);
  const Job& job = Jobs[index];
  switch (job.Type) {
    case JobType::Conversation: {
      Story_NPC* npc = job.Npc;
      if (npc)
        if (auto* g = Story_GamePlay::Instance(); g && g->MyCharacter) npc->LookAtPlayer(g->MyCharacter->Position().x);
      playConversation(job.Conversation, [self, index, npc](bool ended) {
        InteractivePoint* p = self.get();
        if (!p) return;
        if (!ended) {  // another conversation was playing: done, without the end event
          p->DoneJob(index, true);
          return;
        }
        p->EndTrigger(index, [self, index, npc] {
          // Turned back before DoneJob, which may at once start another conversation that turns
          // the same character to the player again.
          if (npc) npc->LookNormal();
          if (auto* q = self.get()) q->DoneJob(index, true);
        });
      });
      break;
    }
    case JobType::GoMarketGamePlay: {
      MessageBox* box = MessageBox::Instance();
      if (!box) {
        DoneJob(index, true);
        break;
      }
      box->AskMeessage(saffron::PersianText(kAskShift), "", [self, index](bool yes) {
        InteractivePoint* p = self.get();
        if (!p) return;
        // A "no" skips the shift and the end event, but the job still counts as complete and the
        // chain goes on.
        if (!yes) {
          p->DoneJob(index, true);
          return;
        }
        // The clock must run before the shift is asked for, as the fade page waits on it.
        if (auto* g = Story_GamePlay::Instance()) g->ResumeClock();
        Story_GamePlay::KillAllAdditives();
        if (auto* m = MainManager::Instance()) m->PlayMarketGame();
        p->EndTrigger(index, [self, index] {
          if (auto* q = self.get()) q->DoneJob(index, true);
        });
      });
      break;
    }
    case JobType::Buy: {
      Story_GamePlay* g = Story_GamePlay::Instance();
      if (!g) {
        // Without the controller there is no shop to show; false keeps Finish from reaching a
        // checkpoint on this job.
        DoneJob(index, false);
        break;
      }
      g->ShowShop(job.Item, [self, index](bool paid) {
        InteractivePoint* p = self.get();
        if (!p) return;
        // Fetched again by index, because the outer `job` reference is not carried into the
        // callback.
        const BuyItem& item = p->Jobs[index].Item;
        if (paid) {
          // The conversation's outcome does not matter: the coins are paid.
          p->playConversation(item.SuccessConversation, [self, index](bool) {
            if (auto* q = self.get())
              q->EndTrigger(index, [self, index] {
                if (auto* r = self.get()) r->DoneJob(index, true);
              });
          });
          return;
        }
        if (item.FailConversation.empty()) {
          p->DoneJob(index, false);
          return;
        }
        Story_NPC* npc = item.Npc;
        if (npc)
          if (auto* gp = Story_GamePlay::Instance(); gp && gp->MyCharacter) npc->LookAtPlayer(gp->MyCharacter->Position().x);
        p->playConversation(item.FailConversation, [self, index, npc](bool) {
          if (auto* q = self.get()) q->DoneJob(index, false);
          if (npc) npc->LookNormal();
        });
      });
      break;
    }
    case JobType::Custom:
      // Nothing to wait for: the event and the actions are the whole job.
      EndTrigger(index, [self, index] {
        if (auto* p = self.get()) p->DoneJob(index, true);
      });
      break;
    case JobType::ShowAdditive: {
      Story_GamePlay* g = Story_GamePlay::Instance();
      if (!g) {
        DoneJob(index, false);
        break;
      }
      // The end event waits for PlayAdditive's callback, not for the scene's start.
      g->PlayAdditive(job.AdditiveScene, job.BlackLoadingStartCustomText, job.BlackLoadingEndCustomText, [self, index] {
        if (auto* p = self.get())
          p->EndTrigger(index, [self, index] {
            if (auto* q = self.get()) q->DoneJob(index, true);
          });
      });
      break;
    }
  }
}

// Moves to the next job or finishes. With three jobs, index 1 starts job 2, and index 2 makes
// counter 3 and calls Finish(2). missionComplete is used only after the last job; an earlier job's
// value is not carried forward.
void InteractivePoint::DoneJob(int index, bool missionComplete) {
  counter = index + 1;
  if (counter < static_cast<int>(Jobs.size())) {
    DoYourJob(counter);
    return;
  }
  Finish(index, missionComplete);
}

void InteractivePoint::Finish(int index, bool missionComplete) {
  const Job& job = Jobs[index];
  // Done before the refresh and before the controller and OnEnd hear of the end, so they find the
  // story already on its new checkpoint.
  if (missionComplete && job.ReachCheckPoint)
    if (auto* story = StoryData::Instance()) story->ReachCheckPoint(false);
  eng::Weak<InteractivePoint> self(this);
  // The controller is told first, then the OnEnd listeners; both wait until the page is gone when
  // there is a refresh.
  auto done = [self, index] {
    InteractivePoint* p = self.get();
    if (!p) return;
    if (auto* g = Story_GamePlay::Instance()) g->ActiveZoneJobIsDone(p, index);
    p->OnEnd.Invoke();
  };
  Story_GamePlay* g = Story_GamePlay::Instance();
  if (job.RefreshEnvAfterEndTrigger && g && g->BlackLoading) {
    // The environment is refreshed only once the page covers the street, and the point ends only
    // after the page has lifted. `done` carries the index, not the `job` reference, through both
    // waits.
    g->BlackLoading->Show("", [done] {
      Story_GamePlay* gp = Story_GamePlay::Instance();
      if (!gp) return;
      gp->RefreshEnv();
      if (gp->BlackLoading) gp->BlackLoading->Hide(done);
      else done();
    });
    return;
  }
  done();
}

// ---------------------------------------------------------------- markers and zones

bool InteractivePoint::HasMarker() const { return Visual != nullptr; }

void InteractivePoint::SetMarkerOpen(bool open) {
  // A point may have no marker; opening or closing it then does nothing.
  if (Visual) Visual->SetOpen(open);
}

// Reports to the manager again, for the case that it was not there yet when the point was enabled.
// The manager can thus hear of the same point twice.
void InteractivePoint::Start() { OnEnable(); }

void InteractivePoint::OnEnable() {
  // Trigger points start by contact and stay out of the manager's hands, here and in OnDisable
  // alike.
  if (IsTrigger) return;
  if (auto* m = Story_IPManager::Instance()) m->OnEnableIP(this);
}

void InteractivePoint::OnDisable() {
  if (IsTrigger) return;
  if (auto* m = Story_IPManager::Instance()) m->OnDisableIP(this);
}
