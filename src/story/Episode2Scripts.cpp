// The scripts of episode 2, and the close of episode 1 that hands over to it.
//
//   E01_EndMessage  episode 1 done: the flag, the menu's mark, back to the episode list.
//   E02_13          the camera button in the street: shutter, flash, one event.
//   E02_20          a time skip under the loading page; Kamal's look changes while it covers.
//   E02_End         episode 2 done, back to the episode list.
#include <algorithm>
#include <memory>

#include "core/MainManager.h"
#include "core/UiKit.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "narrative/DelayCalls.h"
#include "narrative/EventManager.h"
#include "narrative/StoryData.h"
#include "narrative/StoryHost.h"
#include "story/EpisodeScripts.h"

namespace story {
namespace {

using GameEvents::EventManager;

// Runs `then` after `seconds` of the story's scaled time (so the pause holds it), dropped if
// `owner` goes first; at once when the street has no delayed calls.
void After(float seconds, const eng::Component& owner, std::function<void()> then) {
  if (auto* d = GameEvents::EventMAnager::Instance()) {
    d->DelayCall(seconds, std::move(then), owner);
  } else {
    then();
  }
}

class E01_EndMessage : public eng::Component {
 public:
  std::string EndEvent = "E01_EndMessage_End";
  eng::Connection op;

  void OnEnd() {
    if (leaving_) return;  // already on the way to the menu
    // A story already past episode 1 (a replayed binding after a restore) is not sent away.
    if (StoryData* sd = StoryData::Instance(); sd && sd->CurrentEpisode() > 0) {
      eng::Log::Info("E01_EndMessage: episode 1 is behind; nothing to close");
      return;
    }
    leaving_ = true;
    // The mark writes Episode1_Done too: every done mark follows the episode list's.
    MarkEpisodeDone(0);
    RaiseEventOnce(EndEvent);
    // Bound after the closing clips, where no job moves the story on: a story still on episode 1's
    // last checkpoint steps to episode 2's start, so the menu offers it as the next one.
    if (StoryData* sd = StoryData::Instance(); sd && sd->CurrentEpisode() == 0 && !sd->Episodes.empty() &&
                                               sd->CurrentCheckPoint() + 1 >= int(sd->Episodes[0].CheckPoints.size()))
      sd->ReachCheckPoint(false);
    MainManager* m = MainManager::Instance();
    if (m) m->GoToMenu_SelectEpisode();
  }

 private:
  bool leaving_ = false;
};

// The flash: a white screen that fades out, then switches itself off.
class CameraFlash : public eng::Component {
 public:
  eng::Image* image = nullptr;
  float seconds = 0.6f;

  void OnEnable() override {
    t_ = 0;
    if (image) image->color.a = 1;
  }
  void Update() override {
    t_ += eng::Time::deltaTime;
    if (image) image->color.a = std::clamp(1.0f - t_ / seconds, 0.0f, 1.0f);
    if (t_ >= seconds) gameObject()->SetActive(false);
  }

 private:
  float t_ = 0;
};

class E02_13 : public eng::Component {
 public:
  eng::GameObject* ButtonObj = nullptr;
  eng::GameObject* FlashObj = nullptr;
  eng::AudioSource* Sfx = nullptr;
  std::string EndEvent;
  eng::Connection op;

  void TakeShot() {
    if (Sfx) Sfx->Play();
    if (ButtonObj) ButtonObj->SetActive(false);
    if (FlashObj) FlashObj->SetActive(true);
    RaiseEventOnce(EndEvent);
  }
};

// "...ﺪﻌﺑ ﻪﻈﺤﻟ ﺪﻨﭼ": a few moments later.
const char* const kFewMomentsLater = "...ﺪﻌﺑ ﻪﻈﺤﻟ ﺪﻨﭼ";

class E02_20 : public eng::Component {
 public:
  std::string EventChangeKamal, EndEvent;
  float CoverSeconds = 1;
  eng::Connection op;

  void OnEnd() {
    if (running_) return;  // one skip at a time, so the freeze stays paired
    running_ = true;
    const StoryHost& host = StoryHost::Get();
    host.Freeze();
    eng::Weak<E02_20> self(this);
    auto covered = [self] {
      E02_20* s = self.get();
      if (!s) return;
      RaiseEventOnce(s->EventChangeKamal);  // the look changes where nobody sees it
      After(s->CoverSeconds, *s, [self] {
        auto lifted = [self] {
          E02_20* s = self.get();
          if (!s) return;
          s->running_ = false;
          StoryHost::Get().Unfreeze();
          RaiseEventOnce(s->EndEvent);
        };
        const StoryHost& h = StoryHost::Get();
        if (h.HideLoading)
          h.HideLoading(lifted);
        else
          lifted();
      });
    };
    if (host.ShowLoading)
      host.ShowLoading(kFewMomentsLater, covered);
    else
      covered();
  }
  bool Running() const { return running_; }

 private:
  bool running_ = false;
};

class E02_End : public eng::Component {
 public:
  eng::Connection op;

  void OnEnd() {
    if (leaving_) return;
    leaving_ = true;
    MarkEpisodeDone(1);
    if (MainManager* m = MainManager::Instance()) m->GoToMenu_SelectEpisode();
  }

 private:
  bool leaving_ = false;
};

// The camera button and the flash sit on the street's screen; the story's triggers show the
// button when its moment comes.
void BuildCamera(E02_13* s, const ScriptFields& fields) {
  eng::Scene* scene = s->gameObject()->scene();
  eng::GameObject* canvas = scene ? scene->FindPath(fields.Text("Canvas", "CityCanvas")) : nullptr;
  if (!canvas) {
    eng::Log::Error("E02_13: no screen to put the camera button on");
    return;
  }
  using namespace uikit::palette;
  // A camera emoji over a caption: "عکس بگیر" (take a picture); bottom right, clear of the walk
  // buttons and of the character in the middle.
  eng::Button* b = uikit::Button(canvas, fields.Text("ButtonObj", "CameraButton"), {1, 1}, {-40, -40}, {210, 150},
                                 kSaffron, "", 30, [] {}, kInk);
  uikit::Emoji(b->gameObject(), "Icon", {65, 10, 80, 80}, "📷");
  uikit::Label(b->gameObject(), "Caption", {0, 92, 210, 50}, fields.Text("Caption", "ﺮﯿﮕﺑ ﺲﮑﻋ"), 30, kInk, true);
  eng::Weak<E02_13> self(s);
  b->onClick.AddListener([self] {
    if (E02_13* x = self.get()) x->TakeShot();
  });
  b->gameObject()->SetActive(false);
  s->ButtonObj = b->gameObject();

  eng::GameObject* flash = uikit::Fill(canvas, fields.Text("FlashObj", "CameraFlash"));
  eng::Image* white = uikit::Picture(flash, "", eng::Color::White(), false);
  auto* f = flash->AddComponent<CameraFlash>();
  f->image = white;
  flash->SetActive(false);
  s->FlashObj = flash;

  s->Sfx = uikit::Sound(s->gameObject(), fields.Text("Sfx", "Sounds/Story/Episodes/Shutter"), "Environment");
}

}  // namespace

void RegisterEpisode2Scripts() {
  AddScript("E01_EndMessage", [](eng::GameObject* g, const ScriptFields& fields) {
    auto* s = g->AddComponent<E01_EndMessage>();
    s->EndEvent = fields.Text("EndEvent", s->EndEvent);
    s->op = OfferOperation("E01_EndMessage", "OnEnd", [s] { s->OnEnd(); });
  });
  AddScript("E02_13", [](eng::GameObject* g, const ScriptFields& fields) {
    auto* s = g->AddComponent<E02_13>();
    s->EndEvent = fields.Text("EndEvent", "E02_13_Shot");
    BuildCamera(s, fields);
    s->op = OfferOperation("E02_13", "TakeShot", [s] { s->TakeShot(); });
  });
  AddScript("E02_20", [](eng::GameObject* g, const ScriptFields& fields) {
    auto* s = g->AddComponent<E02_20>();
    s->EventChangeKamal = fields.Text("EventChangeKamal", "E02_20_KamalNewLook");
    s->EndEvent = fields.Text("EndEvent", "E02_20_End");
    s->CoverSeconds = fields.Number("CoverSeconds", 1, 0, 10);
    s->op = OfferOperation("E02_20", "OnEnd", [s] { s->OnEnd(); });
  });
  AddScript("E02_End", [](eng::GameObject* g, const ScriptFields&) {
    auto* s = g->AddComponent<E02_End>();
    s->op = OfferOperation("E02_End", "OnEnd", [s] { s->OnEnd(); });
  });
}

}  // namespace story
