// The wallet's objects under the Core root: its canvas with the two boards, the change labels,
// the change sound and the slide-in animation; and the coin visualiser's canvas and coin pool.
// Structure lives here; tunings come from the Core scene's values ("CoinSystem/...",
// "CoinVisualizer/...") with the defaults below.
#include <optional>
#include <string>

#include "economy/CoinSystem.h"
#include "economy/CoinVisualizer.h"
#include "economy/EventCollector.h"
#include "economy/TestCoin.h"
#include "engine/Animator.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneValues.h"
#include "engine/Text.h"

namespace {

constexpr int kWalletCanvasOrder = 40;  // over every scene's UI, under the message box and fade page
constexpr int kCoinCanvasOrder = 45;    // flying coins pass over the wallet's boards
constexpr float kBoardHeight = 60;
constexpr float kIconSize = 52;
const eng::Color kBoardColor{0.16f, 0.1f, 0.06f, 0.82f};
const eng::Color kNumberColor{1.0f, 0.93f, 0.75f, 1};

// The Core scene's values, checked against their ranges; a root outside any scene (a bare test
// root) reads every default.
class CoreValues {
 public:
  explicit CoreValues(eng::GameObject* root) {
    if (eng::Scene* s = root ? root->scene() : nullptr) values_.emplace(*s);
  }
  float Number(const std::string& path, float def, float min, float max) const {
    return values_ ? values_->Number(path, def, min, max) : def;
  }
  int Int(const std::string& path, int def, int min, int max) const {
    return values_ ? values_->Int(path, def, min, max) : def;
  }

 private:
  std::optional<eng::SceneValues> values_;
};

eng::GameObject* MakeUI(const std::string& name, eng::GameObject* parent, eng::RectTransform** rect) {
  auto* g = eng::GameObject::Create(name, parent);
  *rect = g->AddComponent<eng::RectTransform>();
  return g;
}

// A board: dark rounded plate, the currency's emoji at its right end (read first in Persian),
// the number centred in the rest, and below it the point where its change labels appear.
struct BoardParts {
  eng::RectTransform* board;
  eng::RectTransform* icon;
  eng::Text* text;
  eng::RectTransform* end;
};

BoardParts MakeBoard(const std::string& name, const std::string& emoji, eng::GameObject* parent) {
  BoardParts p{};
  auto* g = MakeUI(name, parent, &p.board);
  auto* plate = g->AddComponent<eng::Image>();
  plate->SetSprite("shape:roundrect");
  plate->color = kBoardColor;

  auto* icon = MakeUI("Icon", g, &p.icon);
  p.icon->anchorMin = p.icon->anchorMax = {1, 0.5f};
  p.icon->pivot = {1, 0.5f};
  p.icon->sizeDelta = {kIconSize, kIconSize};
  p.icon->SetAnchoredPosition({-4, 0});
  auto* img = icon->AddComponent<eng::Image>();
  img->SetSprite(emoji);
  img->preserveAspect = true;
  img->raycastTarget = false;

  eng::RectTransform* textRect;
  auto* number = MakeUI("Number", g, &textRect);
  textRect->Stretch(10, 0, kIconSize + 8, 0);
  p.text = number->AddComponent<eng::Text>("", 28);
  p.text->bold = true;
  p.text->color = kNumberColor;

  MakeUI("End", g, &p.end);
  p.end->anchorMin = p.end->anchorMax = {0.5f, 1};
  p.end->sizeDelta = {10, 10};
  p.end->SetAnchoredPosition({0, 28});
  return p;
}

}  // namespace

CoinSystem* BuildWallet(eng::GameObject* coreRoot) {
  eng::GameObject::Create("EventCollector", coreRoot)->AddComponent<EventCollector>();
  auto* root = eng::GameObject::Create("CoinSystem", coreRoot);
  root->AddComponent<eng::Canvas>()->sortOrder = kWalletCanvasOrder;
  auto* wallet = root->AddComponent<CoinSystem>();
  const CoreValues values(coreRoot);
  wallet->BoardMinSize = values.Number("CoinSystem/BoardMinSize", 170, 40, 1280);
  wallet->BoardMaxSize = values.Number("CoinSystem/BoardMaxSize", 360, 40, 1280);
  wallet->EechLetterSize = values.Number("CoinSystem/EechLetterSize", 24, 0, 200);
  wallet->LerpDuration = values.Number("CoinSystem/LerpDuration", 1, 0, 30);

  wallet->Sfx = root->AddComponent<eng::AudioSource>();
  wallet->Sfx->clip = eng::AudioClip::Load("Sounds/Wallet/Change");
  wallet->Sfx->volume = values.Number("CoinSystem/SfxVolume", 0.8f, 0, 1);

  // The bar slides down from above the screen when shown ("Bar" position.y in the controller).
  eng::RectTransform* barRect;
  auto* bar = MakeUI("Bar", root, &barRect);
  barRect->anchorMin = {0, 0};
  barRect->anchorMax = {1, 0};
  barRect->pivot = {0.5f, 0};
  barRect->sizeDelta = {0, kBoardHeight + 24};

  // Coin board at the top right; the gem board hangs off its left edge, so it follows the coin
  // board's width as the number grows.
  BoardParts coin = MakeBoard("CoinBoard", "emoji:🪙", bar);
  coin.board->anchorMin = coin.board->anchorMax = {1, 0};
  coin.board->pivot = {1, 0};
  coin.board->sizeDelta = {wallet->BoardMinSize, kBoardHeight};
  coin.board->SetAnchoredPosition({-24, 12});
  BoardParts gem = MakeBoard("GemBoard", "emoji:💎", coin.board->gameObject());
  gem.board->anchorMin = gem.board->anchorMax = {0, 0};
  gem.board->pivot = {1, 0};
  gem.board->sizeDelta = {wallet->BoardMinSize, kBoardHeight};
  gem.board->SetAnchoredPosition({-16, 0});

  coin.board->gameObject()->AddComponent<eng::Button>()->onClick.AddListener([wallet] { wallet->OnClickCoinBoard(); });
  gem.board->gameObject()->AddComponent<eng::Button>()->onClick.AddListener([wallet] { wallet->OnClickGemBoard(); });

  wallet->CoinBoardTransform = coin.board;
  wallet->GemBoardTransform = gem.board;
  wallet->CoinText = coin.text;
  wallet->GemText = gem.text;
  wallet->CoinPos = coin.icon;
  wallet->CoinBoardEndTransform = coin.end;
  wallet->GemBoardEndTransform = gem.end;

  // Change labels: a pool of four (one per kind of change is enough; spares for overlaps).
  int labels = values.Int("CoinSystem/LabelCount", 4, 1, 32);
  for (int i = 0; i < labels; ++i) {
    eng::RectTransform* rect;
    auto* obj = MakeUI("AddNumber" + std::to_string(i), root, &rect);
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->sizeDelta = {220, 40};
    eng::RectTransform* textRect;
    auto* textObj = MakeUI("Text", obj, &textRect);
    textRect->Stretch();
    auto* text = textObj->AddComponent<eng::Text>("", 30);
    text->bold = true;
    auto* label = obj->AddComponent<CoinSystem_AddNumber>();
    label->MyGameObject = obj;
    label->MyRect = rect;
    label->MyText = text;
    auto* anim = obj->AddComponent<eng::Animator>("Animations/WalletLabel");
    anim->updateMode = eng::Animator::UpdateMode::UnscaledTime;  // ends while the game is paused too
    obj->SetActive(false);
    wallet->AddNumbers.push_back(label);
  }

  wallet->BaseAnimator = root->AddComponent<eng::Animator>("Animations/Wallet");
  wallet->BaseAnimator->updateMode = eng::Animator::UpdateMode::UnscaledTime;
  return wallet;
}

CoinVisualizer* BuildCoinVisualizer(eng::GameObject* coreRoot) {
  auto* root = eng::GameObject::Create("CoinVisualizer", coreRoot);
  auto* viz = root->AddComponent<CoinVisualizer>();
  const CoreValues values(coreRoot);
  viz->MyCanvas = root->AddComponent<eng::Canvas>();
  viz->MyCanvas->sortOrder = kCoinCanvasOrder;
  viz->SpawnDelay = values.Number("CoinVisualizer/SpawnDelay", 0.12f, 0, 5);
  viz->MoveDuration = values.Number("CoinVisualizer/MoveDuration", 0.55f, 0.01f, 10);
  viz->CurveDepth = values.Number("CoinVisualizer/CurveDepth", 0, -2000, 2000);
  auto* flyClip = eng::AudioClip::Load("Sounds/Wallet/CoinFly");
  int pool = values.Int("CoinVisualizer/PoolSize", 12, 5, 100);  // at least the largest flight (5)
  for (int i = 0; i < pool; ++i) {
    eng::RectTransform* rect;
    auto* obj = MakeUI("Coin" + std::to_string(i), root, &rect);
    rect->anchorMin = rect->anchorMax = {0, 0};  // anchored position = screen point
    rect->pivot = {0.5f, 0.5f};
    rect->sizeDelta = {48, 48};
    auto* img = obj->AddComponent<eng::Image>();
    img->SetSprite("emoji:🪙");
    img->preserveAspect = true;
    img->raycastTarget = false;
    auto* coin = obj->AddComponent<CoinVisualizer_Coin>();
    coin->MyGameObject = obj;
    coin->MyRectTransform = rect;
    coin->MyAudio = obj->AddComponent<eng::AudioSource>();
    coin->MyAudio->clip = flyClip;
    coin->MyAudio->volume = 0.5f;
    obj->SetActive(false);
    viz->Coins.push_back(coin);
  }
#ifdef SAFFRON_DEV
  root->AddComponent<TestCoin>();
#endif
  return viz;
}
