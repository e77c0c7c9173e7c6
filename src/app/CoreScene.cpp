/*
 * Builds the object tree that carries the game's managers: a root object with components added
 * straight onto it, then further pieces made by the Build functions of other modules.
 * BuildCoreScene does creation, field wiring and cross-module hooks in one pass, helped by two
 * local functions for the audio sources and the fade page. The root has to come first, because
 * nearly everything else hangs under it. The two clock hooks near the end are stored in other
 * classes and run later, whenever those classes ask for the time or the day.
 */
#include "app/CoreScene.h"

#include "core/Core.h"
#include "core/MainManager.h"
#include "core/MainMusic.h"
#include "core/MessageBox.h"
#include "app/SaveNotice.h"
#include "economy/MobileShare.h"
#include "menu/MenuBuilders.h"
#include "services/AndroidBridge.h"
#include "services/ServerSystem.h"
#include "services/ServerTime.h"
#include "economy/CoinSystem.h"
#include "economy/CoinVisualizer.h"
#include "economy/Adverts.h"
#include "economy/CurrencyShop.h"
#include "economy/OfflineWorker.h"
#include "engine/Animator.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneValues.h"
#include "narrative/Episodes.h"
#include "narrative/LanguageHandler.h"
#include "narrative/PersianLang.h"
#include "narrative/StringTable.h"
#include "narrative/VideoPlayerSystem.h"

using eng::GameObject;

namespace {

eng::AudioSource* MakeSource(GameObject* parent, const char* name, const std::string& clip, const char* group,
                             bool loop) {
  // Each source sits on its own named child, so one parent can hold several without their settings
  // mixing.
  auto* src = GameObject::Create(name, parent)->AddComponent<eng::AudioSource>();
  src->clip = eng::AudioClip::Load(clip);
  src->outputGroup = group;
  src->loop = loop;
  return src;
}

// The full-screen fade page: BlackPage/Black (canvas, inactive while idle)/Animated (animator)/Page (image).
BlackPage* BuildBlackPage(GameObject* root) {
  auto* pageRoot = GameObject::Create("BlackPage", root);
  auto* page = pageRoot->AddComponent<BlackPage>();
  auto* black = GameObject::Create("Black", pageRoot);
  black->AddComponent<eng::Canvas>()->sortOrder = 1000;  // above every scene's screens
  black->AddComponent<eng::RectTransform>()->Stretch();
  auto* animated = GameObject::Create("Animated", black);
  animated->AddComponent<eng::RectTransform>()->Stretch();
  page->MyAnimator = animated->AddComponent<eng::Animator>("Animations/BlackPage");
  // The handler registers for the clip's events on the animated object, not on the page root, so
  // it needs this link back. Without it both end events would be dropped, and the callbacks given
  // to Show and Hide would not run from them.
  animated->AddComponent<BlackPageAnimatorHandler>()->BlackParent = page;
  auto* img = GameObject::Create("Page", animated);
  img->AddComponent<eng::RectTransform>()->Stretch();
  auto* image = img->AddComponent<eng::Image>();
  image->color = {0.08f, 0.05f, 0.03f, 0};  // a warm black; raycasts block taps during a change
  page->BlackObject = black;
  // Switched off once the whole subtree is wired. BlackPage::Show turns this object on and
  // OnAnimationHideEnd turns it off again, so it must be the same object as BlackObject.
  black->SetActive(false);
  return page;
}

}  // namespace

void BuildCoreScene(eng::Scene& scene) {
  auto* root = GameObject::Create("Core");
  auto* core = root->AddComponent<Core>();
  core->MyScene = SceneEnum::Core;
  root->AddComponent<MainManager>();
  root->AddComponent<NecessaryInfo>();
  root->AddComponent<LanguageHandler>();
  root->AddComponent<PersianLang>();
  root->AddComponent<LanguageTools::LanguageSystem>();
  root->AddComponent<MobileShare>();
  KovarPT::BuildPromoteSystem(root);

  const eng::SceneValues values(scene);
  auto* music = root->AddComponent<MainMusic>();
  music->MaxVolume = values.Number("MainMusic/MaxVolume", 0.6f, 0, 1);
  music->FadeTime = values.Number("MainMusic/FadeTime", 1, 0, 30);
  auto* audio = GameObject::Create("Audio", root);
  // The music loops and names the Music group, while the click plays once per call and is given an
  // empty group name.
  music->MyAudioSource = MakeSource(audio, "Music", "Sounds/Music/Menu", "Music", true);
  music->ClickAudioSource = MakeSource(audio, "Click", "Sounds/Sfx/Click", "", false);

  BuildWallet(root);
  BuildCoinVisualizer(root);
  BuildAdverts(root);
  BuildCurrencyShop(root);
  BuildOfflineWorker(root);
  BuildEpisodes(root);
  BuildMessageBox(root);
  BuildVideoPlayerSystem(root);
  BuildSaveNotice(root);
  BuildServerSystem(root);
  BuildAndroidBridge();
  // The worker reckons what waits again by the server's time once the session has it.
  OfflineWorker::TrustedNow = []() -> std::optional<double> {
    // Asked for on each call instead of captured, because the hook is set up once here but runs
    // later, when the session may or may not be there.
    ServerSystem* server = ServerSystem::Instance();
    // The result is empty in three cases: no server system, no server clock, or a clock that has
    // no trusted time to give. The caller has to handle that as "time unknown", not as zero.
    const std::optional<int64_t> ms = server && server->MyServerTime ? server->MyServerTime->TrustedNow() : std::nullopt;
    if (!ms) return std::nullopt;
    // Milliseconds become seconds with the fraction kept: 1500 gives 1.5, where an integer
    // division would give 1.
    return static_cast<double>(*ms) / 1000.0;
  };
  // The daily advert count turns with the server's day (Iran time) once the session has it.
  AdTiming::TrustedDay = []() -> std::optional<int32_t> {
    ServerSystem* server = ServerSystem::Instance();
    const std::optional<int64_t> ms = server && server->MyServerTime ? server->MyServerTime->TrustedNow() : std::nullopt;
    if (!ms) return std::nullopt;
    // Takes the raw milliseconds, not the seconds the hook above returns.
    return ServerTime::IranDay(*ms);
  };

  // Until this assignment BlackPageRefrence is null, so the builders called above cannot rely on
  // it.
  core->BlackPageRefrence = BuildBlackPage(root);
}
