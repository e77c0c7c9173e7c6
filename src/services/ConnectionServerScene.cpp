/*
 * Builds a page of two cards, connecting and error, and drives them from the outcome of a
 * ServerSystem connection attempt. StartUp and the retry button both enter through Connect, which
 * shows the waiting card and registers two callbacks. Success loads the menu; failure swaps the
 * cards and picks the message. The shared token alive_ ties those callbacks to the page's
 * lifetime.
 */
#include "services/ConnectionServerScene.h"

#include "core/Core.h"
#include "core/UiKit.h"
#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "services/ServerSystem.h"
#include "services/ServicesTexts.h"

using eng::GameObject;
using eng::Rect;

namespace {
constexpr eng::Vec2 kCardSize{620, 320};
constexpr Rect kMessage{30, 60, 560, 90};
// Together with kBack this fills the card's width evenly: back spans 50 to 290, retry 330 to 570,
// leaving 50 on either side of the 620 and a gap of 40.
constexpr Rect kRetry{330, 200, 240, 80};
constexpr Rect kBack{50, 200, 240, 80};
constexpr Rect kBackWhileWaiting{40, 230, 180, 60};
constexpr int kMessageSize = 36;
constexpr int kButtonSize = 34;
}  // namespace

bool ConnectionServerScene::StartUp() {
  // When the base class refuses to start, no connection attempt is made from here.
  if (!SceneController::StartUp()) return false;
  Connect();
  return true;
}

// Dropping the sole owner expires the weak copies held by pending answers.
void ConnectionServerScene::OnDestroy() { alive_.reset(); }

void ConnectionServerScene::Open() {
  auto load = [] { eng::SceneManager::LoadScene(kSceneName); };
  if (Core::Instance() && Core::Instance()->BlackPageRefrence) {
    Core::Instance()->BlackPageRefrence->Show(load);
  } else {
    // Without Core or its fade page there is nothing to run the load under, so the scene loads
    // directly.
    load();
  }
}

void ConnectionServerScene::Connect() {
  if (ConnectingObj) ConnectingObj->SetActive(true);
  if (ErrorPage) ErrorPage->SetActive(false);
  ServerSystem* server = ServerSystem::Instance();
  if (!server) {
    // With no session object no callback would ever come, so the failure is shown at once instead
    // of leaving the waiting card up.
    onError(static_cast<int>(ServerSystem::Error::FailedToConnect));
    return;
  }
  // The callbacks hold the page as a plain pointer, so they test this token before touching it.
  // They can also run inside the call below: when the session is already online, the menu is
  // requested straight away.
  std::weak_ptr<int> alive = alive_;
  server->Connect(
      [this, alive] {
        if (!alive.expired()) onSucces();
      },
      [this, alive](ServerSystem::Error e) {
        if (!alive.expired()) onError(static_cast<int>(e));
      });
}

void ConnectionServerScene::onSucces() {
  if (ConnectingObj) ConnectingObj->SetActive(false);
  if (ErrorPage) ErrorPage->SetActive(false);
  Scenes::Load(SceneEnum::Menu, true);
}

void ConnectionServerScene::onError(int err) {
  if (ConnectingObj) ConnectingObj->SetActive(false);
  if (ErrorPage) ErrorPage->SetActive(true);
  const auto e = static_cast<ServerSystem::Error>(err);
  // Any value other than NoInternet gets the general failure text.
  uikit::SetText(ErrorText,
                 e == ServerSystem::Error::NoInternet ? svc_texts::kNoInternet : svc_texts::kFailedToConnect);
}

void BuildConnectionServerScene(eng::Scene&) {
  GameObject* root = GameObject::Create("ConnectionServer");
  root->AddComponent<eng::RectTransform>()->Stretch();
  root->AddComponent<eng::Canvas>()->sortOrder = 0;
  auto* page = root->AddComponent<ConnectionServerScene>();
  page->MyScene = SceneEnum::Menu;  // plays and shows what the menu does (music, the wallet's counter)
  uikit::Cover(root, "Backdrop", uikit::palette::kDeep);

  GameObject* connecting = uikit::Card(root, "Connecting", kCardSize, uikit::palette::kCream, uikit::palette::kBrick);
  uikit::Label(connecting, "Text", kMessage, svc_texts::kConnecting, kMessageSize, uikit::palette::kInk, true);
  uikit::Emoji(connecting, "Icon", Rect{270, 170, 80, 80}, "📡");
  // Nobody waits on a slow server: the menu is one tap away while connecting too.
  uikit::Button(connecting, "Back", kBackWhileWaiting, svc_texts::kBack, kButtonSize - 6, uikit::palette::kBrick,
                uikit::palette::kCream, [] { Scenes::Load(SceneEnum::Menu, true); });
  // The card's parent is what gets switched, so everything built beneath it appears and disappears
  // together.
  page->ConnectingObj = connecting->parent();

  GameObject* error = uikit::Card(root, "Error", kCardSize, uikit::palette::kCream, uikit::palette::kBrick);
  page->ErrorText = uikit::Label(error, "Text", kMessage, "", kMessageSize, uikit::palette::kInk, true);
  uikit::Button(error, "Retry", kRetry, svc_texts::kRetry, kButtonSize, uikit::palette::kSaffron, uikit::palette::kInk,
                [page] { page->Connect(); });
  uikit::Button(error, "Back", kBack, svc_texts::kBack, kButtonSize, uikit::palette::kBrick, uikit::palette::kCream,
                [] { Scenes::Load(SceneEnum::Menu, true); });
  page->ErrorPage = error->parent();
  // Hidden from the start, so the two cards do not show over each other before Connect first runs.
  page->ErrorPage->SetActive(false);
}
