// The scripts of the cinematics (opening, new look, closing) and the opening's scene.
#include "story/CinematicScripts.h"

#include "core/MainManager.h"
#include "core/Scenes.h"
#include "core/UiKit.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "narrative/StoryHost.h"
#include "narrative/StoryOperations.h"
#include "narrative/VideoPlayerSystem.h"
#include "story/EpisodeScripts.h"

namespace story {
namespace {

constexpr const char* kTapToStart = "ﻦﻧﺰﺑ ﻪﺑﺮﺿ ﻉﻭﺮﺷ ﯼﺍﺮﺑ";  // برای شروع ضربه بزن

// Plays a clip through the one video player, or ends at once (one error line) without it.
void PlayClip(const std::string& clip, bool skipable, std::function<void()> end) {
  if (VideoPlayerSystem* v = VideoPlayerSystem::Instance()) {
    v->PlayVideo(clip, skipable, std::move(end));
    return;
  }
  eng::Log::Error("Video " + clip + ": there is no video player; it is skipped");
  end();
}

}  // namespace

// ---- The opening ----

void E01_StartCinematic::Start() {
  Scenes::HideBlackPage();
  uikit::SetWalletShown(false);  // the street shows it again
  if (EndText) EndText->SetActive(false);
  eng::Weak<E01_StartCinematic> self(this);
  PlayClip(Clip, skipable, [self] {
    E01_StartCinematic* s = self.get();
    if (!s) return;
    if (s->EndText) s->EndText->SetActive(true);
    if (s->autoContinue) s->Invoke("AutoContinue", 1.0f, [self] {
        if (auto* c = self.get()) c->End();
      });
  });
}

void E01_StartCinematic::End() {
  if (ended_) return;
  ended_ = true;
  MainManager* m = MainManager::Instance();
  if (!m) return;
  m->SetIsShowIntro(true);
  m->PlayStory();
}

// ---- The new look ----

void E01_C19::OnEnd() {
  if (playing_) return;  // a second call while the clip plays changes nothing
  playing_ = true;
  if (MainManager* m = MainManager::Instance()) m->SetIsNewLookMarket(true);
  StoryHost::Get().Freeze();
  eng::Weak<E01_C19> self(this);
  PlayClip(Clip, true, [self] {
    StoryHost::Get().Unfreeze();
    if (E01_C19* s = self.get()) {
      s->playing_ = false;
      RaiseEventOnce(s->EndEvent);
      if (!s->Then.empty()) GameEvents::StoryOperations::Run({s->Then, ""}, s, "E01_C19");
    }
  });
}

// ---- The closing ----

void E01_EndCinematic::Start() {
  StoryHost::Get().Freeze();  // the street stays still under the clips; the menu comes next
  index = 0;
  PlayNext();
}

void E01_EndCinematic::PlayNext() {
  if (index >= int(Clips.size())) {
    Finish();
    return;
  }
  eng::Weak<E01_EndCinematic> self(this);
  PlayClip(Clips[size_t(index)], false, [self] {
    if (E01_EndCinematic* s = self.get()) {
      ++s->index;
      s->PlayNext();
    }
  });
}

void E01_EndCinematic::Finish() {
  if (finished_) return;
  finished_ = true;
  MarkEpisodeDone(0);
  if (!Then.empty() && GameEvents::StoryOperations::Has(Then)) {
    GameEvents::StoryOperations::Run({Then, ""}, this, "E01_EndCinematic");
    return;
  }
  if (MainManager* m = MainManager::Instance()) m->GoToMenu_SelectEpisode();
}

// ---- The opening's scene ----

void BuildIntroScene(eng::Scene& scene, bool autoplay) {
  auto* root = eng::GameObject::Create("Intro");
  auto* canvas = eng::GameObject::Create("Canvas", root);
  canvas->AddComponent<eng::Canvas>()->sortOrder = 10;
  canvas->AddComponent<eng::RectTransform>()->Stretch();
  uikit::Picture(uikit::Fill(canvas, "Backdrop"), "", uikit::Rgb(0x2A, 0x16, 0x08), false);
  // The prompt covers the screen: a tap anywhere goes on.
  eng::GameObject* prompt = uikit::Fill(canvas, "EndText");
  uikit::Picture(prompt, "", uikit::Rgb(0x2A, 0x16, 0x08), true);
  auto* cinematic = root->AddComponent<E01_StartCinematic>();
  auto* button = prompt->AddComponent<eng::Button>();
  button->pressedScale = 1;
  button->onClick.AddListener([cinematic] { cinematic->End(); });
  uikit::Label(prompt, "Title", "ﻥﺍﺮﻔﻋﺯ", 150, {0.5f, 0.5f}, {0, -90}, {1000, 220}, uikit::palette::kSaffron, true);
  uikit::Label(prompt, "Tap", kTapToStart, 48, {0.5f, 0.5f}, {0, 110}, {1000, 90}, uikit::palette::kCream, false);
  cinematic->EndText = prompt;
  cinematic->autoContinue = autoplay;
  const eng::SceneValues values(scene);
  cinematic->Clip = values.Text("Clip", cinematic->Clip);
#ifdef SAFFRON_DEV
  cinematic->skipable = true;
#endif
}

void RegisterCinematicScripts() {
  AddScript("E01_C19", [](eng::GameObject* g, const ScriptFields& fields) {
    auto* s = g->AddComponent<E01_C19>();
    s->Clip = fields.Text("Clip", s->Clip);
    s->EndEvent = fields.Text("EndEvent", s->EndEvent);
    s->Then = fields.Text("Then", "");
    s->op = OfferOperation("E01_C19", "OnEnd", [s] { s->OnEnd(); });
  });
  AddScript("E01_EndCinematic", [](eng::GameObject* g, const ScriptFields& fields) {
    auto* s = g->AddComponent<E01_EndCinematic>();
    s->Clips = fields.Texts("Clips");
    s->Then = fields.Text("Then", "");
    // Offered while it lives, inactive too: the holder's connection keeps it.
    s->op = OfferOperation("E01_EndCinematic", "Play", [g] { g->SetActive(true); });
    g->SetActive(false);  // its first frame is when the new look's end switches it on
  });
}

}  // namespace story
