// The scripts of episode 1: the first shift's round trip (E01_StartMessage) and grandma's recipe
// reaching the restaurant's menu (E01_C13).
#include "core/MainManager.h"
#include "engine/Log.h"
#include "narrative/EventManager.h"
#include "narrative/StoryData.h"
#include "story/EpisodeScripts.h"
#include "story/Story_GamePlay.h"

namespace story {
namespace {

// Sends the player to a shift the story waits for and, when the street opens again after it,
// raises EndEvent and moves the story on one checkpoint. StartEvent must be one the checkpoint
// restores: what was raised since the last checkpoint is gone once the street reloads.
class E01_StartMessage : public eng::Component {
 public:
  std::string StartEvent;
  std::string EndEvent;
  eng::Connection playOp;

  // The street's first frame: back from the shift this step sent the player to?
  void Start() override {
    auto* events = GameEvents::EventManager::Instance();
    MainManager* main = MainManager::Instance();
    if (!events || !main || EndEvent.empty()) return;
    if (!events->IsExistEvent(StartEvent) || events->IsExistEvent(EndEvent) || !main->MarketGamePlayed) return;
    main->MarketGamePlayed = false;
    events->AddEvent(EndEvent, false);
    if (auto* story = StoryData::Instance()) story->ReachCheckPoint(false);
  }

  void OnPlayMarketClick() {
    MainManager* main = MainManager::Instance();
    if (!main) {
      eng::Log::Error("E01_StartMessage: no main manager; the shift cannot open");
      return;
    }
    main->SetEventForEndMarketGame();
    // Tapped under the pause panel or not, the fade page needs the clock running.
    if (auto* g = Story_GamePlay::Instance()) g->ResumeClock();
    main->PlayMarketGame();
  }
};

// Grandma has taught the recipe: dampokhtak joins the restaurant's dishes.
class E01_C13 : public eng::Component {
 public:
  eng::Connection endOp;
  void OnEnd() {
    if (MainManager* main = MainManager::Instance()) main->SetIsDampokhtakAvailble(true);
  }
};

}  // namespace

void RegisterEpisode1Scripts() {
  AddScript(
      "E01_StartMessage",
      [](eng::GameObject* g, const ScriptFields& fields) {
        auto* s = g->AddComponent<E01_StartMessage>();
        s->StartEvent = fields.Text("StartEvent");
        s->EndEvent = fields.Text("EndEvent");
        if (s->StartEvent.empty() || s->EndEvent.empty())
          fields.values.Bad(fields.at + "EndEvent", "E01_StartMessage needs StartEvent and EndEvent");
        eng::Weak<E01_StartMessage> self(s);
        s->playOp = OfferOperation("E01_StartMessage", "OnPlayMarketClick", [self] {
          if (auto* p = self.get()) p->OnPlayMarketClick();
        });
      },
      [](const ScriptFields& fields) { return std::vector<std::string>{fields.Text("EndEvent")}; });
  AddScript(
      "E01_C13",
      [](eng::GameObject* g, const ScriptFields&) {
        auto* s = g->AddComponent<E01_C13>();
        eng::Weak<E01_C13> self(s);
        s->endOp = OfferOperation("E01_C13", "OnEnd", [self] {
          if (auto* p = self.get()) p->OnEnd();
        });
      },
      [](const ScriptFields&) { return std::vector<std::string>{}; });
}

}  // namespace story
