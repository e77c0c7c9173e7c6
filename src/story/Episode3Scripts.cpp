// The scripts of episode 3.
//
//   E03_WaitForYaser  the wait at the alley's mouth: still for a while, then the event.
//   E03_C21           the evening after the meeting: a page with its text, the street afresh.
//   E03_End           episode 3 done and the end-of-story message, once.
#include "core/MainManager.h"
#include "core/MessageBox.h"
#include "core/Scenes.h"
#include "engine/Log.h"
#include "narrative/DelayCalls.h"
#include "narrative/EventManager.h"
#include "narrative/StoryHost.h"
#include "story/EpisodeScripts.h"

namespace story {
namespace {

using GameEvents::EventManager;

class E03_WaitForYaser : public eng::Component {
 public:
  std::string m_endEvent;
  float WaitTime = 3;
  eng::Connection op;

  void OnEnter() {
    if (waiting_) return;  // walking in again while still waiting changes nothing
    waiting_ = true;
    StoryHost::Get().Freeze();
    eng::Weak<E03_WaitForYaser> self(this);
    auto end = [self] {
      if (E03_WaitForYaser* s = self.get()) s->EndWait();
    };
    if (auto* d = GameEvents::EventMAnager::Instance())
      d->DelayCall(WaitTime, end, *this);
    else
      end();
  }
  bool Waiting() const { return waiting_; }

 private:
  void EndWait() {
    waiting_ = false;
    RaiseEventOnce(m_endEvent);
    StoryHost::Get().Unfreeze();
  }
  bool waiting_ = false;
};

class E03_C21 : public eng::Component {
 public:
  std::string m_message;
  float HoldSeconds = 2;  // the page's text stays readable a moment before the street reopens
  eng::Connection op;

  void OnEnd() {
    if (leaving_) return;
    leaving_ = true;
    // Reopening the street restores the checkpoint the step has just reached.
    auto load = [] { Scenes::Load(SceneEnum::Story_City, true); };
    eng::Weak<E03_C21> self(this);
    auto reload = [self, load] {
      auto* d = GameEvents::EventMAnager::Instance();
      if (E03_C21* s = self.get(); s && d && s->HoldSeconds > 0)
        d->DelayCall(s->HoldSeconds, load, *s);
      else
        load();
    };
    const StoryHost& host = StoryHost::Get();
    host.Freeze();  // the scene goes under the page; nobody walks off meanwhile
    if (host.ShowLoading)
      host.ShowLoading(m_message, reload);
    else
      reload();
  }

 private:
  bool leaving_ = false;
};

// «داستان زعفران به پایان رسید؛ ممنون که همراه امید بودی!»
const char* const kStoryEnded = "!ﯼﺩﻮﺑ ﺪﯿﻣﺍ ﻩﺍﺮﻤﻫ ﻪﮐ ﻥﻮﻨﻤﻣ ؛ﺪﯿﺳﺭ ﻥﺎﯾﺎﭘ ﻪﺑ ﻥﺍﺮﻔﻋﺯ ﻥﺎﺘﺳﺍﺩ";

class E03_End : public eng::Component {
 public:
  // Raised with the message: once it stands (this visit, or restored at a later checkpoint) the
  // message is not shown again.
  std::string EndEvent = "E03_End_Message";
  std::string Message = kStoryEnded;
  eng::Connection op;

  void OnEnd() {
    EventManager* em = EventManager::Instance();
    if (shown_ || (em && em->IsExistEvent(EndEvent))) return;
    shown_ = true;
    MarkEpisodeDone(2);
    RaiseEventOnce(EndEvent);
    if (MessageBox* box = MessageBox::Instance())
      box->ShowMessage(Message, "");
    else
      eng::Log::Error("E03_End: no message box for the end of the story");
  }

 private:
  bool shown_ = false;
};

}  // namespace

void RegisterEpisode3Scripts() {
  AddScript("E03_WaitForYaser", [](eng::GameObject* g, const ScriptFields& fields) {
    auto* s = g->AddComponent<E03_WaitForYaser>();
    s->m_endEvent = fields.Text("m_endEvent", "E03_WaitForYaser_End");
    s->WaitTime = fields.Number("WaitTime", 3, 0, 60);
    s->op = OfferOperation("E03_WaitForYaser", "OnEnter", [s] { s->OnEnter(); });
  });
  AddScript("E03_C21", [](eng::GameObject* g, const ScriptFields& fields) {
    auto* s = g->AddComponent<E03_C21>();
    s->m_message = fields.Text("m_message", "");
    s->HoldSeconds = fields.Number("HoldSeconds", 2, 0, 10);
    s->op = OfferOperation("E03_C21", "OnEnd", [s] { s->OnEnd(); });
  });
  AddScript("E03_End", [](eng::GameObject* g, const ScriptFields& fields) {
    auto* s = g->AddComponent<E03_End>();
    s->EndEvent = fields.Text("EndEvent", s->EndEvent);
    s->Message = fields.Text("Message", s->Message);
    s->op = OfferOperation("E03_End", "OnEnd", [s] { s->OnEnd(); });
  });
}

}  // namespace story
