#include "story/Story_AutoPlay.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "core/MessageBox.h"
#include "economy/CoinSystem.h"
#include "economy/CurrencyShop.h"
#include "engine/Button.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneValues.h"
#include "engine/Time.h"
#include "narrative/ConversationSystem.h"
#include "narrative/Episodes.h"
#include "narrative/EventManager.h"
#include "narrative/MultiQuestion.h"
#include "narrative/StoryData.h"
#include "restaurant/Autoplay.h"
#include "story/Story_CharacterMove.h"
#include "story/Story_GamePlay.h"
#include "story/Story_IPManager.h"
#include "story/Story_ShopPage.h"

namespace {
constexpr float kScreenW = 1280, kScreenH = 720;
constexpr float kMargin = 90;  // a marker this far inside the screen's edge is tapped, not walked to

bool Shown(const eng::GameObject* g) { return g && g->activeInHierarchy(); }

bool ScreenCentre(eng::GameObject* g, eng::Vec2& out) {
  if (!Shown(g)) return false;
  auto* rt = g->GetComponent<eng::RectTransform>();
  eng::Rect r;
  if (!rt || !rt->ScreenRect(r)) return false;
  out = {r.x + r.w / 2, r.y + r.h / 2};
  return true;
}

bool Pressable(eng::GameObject* g) {
  if (!Shown(g)) return false;
  auto* b = g->GetComponent<eng::Button>();
  return !b || b->interactable;
}

eng::GameObject* Find(const std::string& path) {
  for (eng::Scene* s : eng::SceneManager::LoadedScenes())
    if (eng::GameObject* g = s->FindPath(path)) return g;
  return nullptr;
}

// The first shown, pressable object of that name in any loaded scene.
eng::GameObject* ShownNamed(const std::string& name) {
  for (eng::Scene* s : eng::SceneManager::LoadedScenes())
    for (auto& root : s->roots()) {
      if (!Shown(root.get())) continue;
      eng::GameObject* g = root->name() == name ? root.get() : root->FindInDescendants(name);
      if (Pressable(g)) return g;
    }
  return nullptr;
}

// A point's jobs raise an event the story has not recorded yet: the story wants it.
bool RaisesNewEvent(const InteractivePoint* p) {
  auto* events = GameEvents::EventManager::Instance();
  if (!p || !events) return false;
  for (const auto& job : p->Jobs)
    if (!job.EndTrigger.empty() && !events->IsExistEvent(job.EndTrigger)) return true;
  return false;
}

bool RaisesAnyEvent(const InteractivePoint* p) {
  if (!p) return false;
  for (const auto& job : p->Jobs)
    if (!job.EndTrigger.empty()) return true;
  return false;
}

// The episode list: the first episode after a ticked one that is neither ticked nor locked, unless
// the player already stands in it (then the start button continues it, losing nothing).
eng::GameObject* NextEpisodeRow(eng::GameObject* card) {
  const Episodes* episodes = Episodes::Instance();
  bool sawDone = false;
  for (int i = 0;; ++i) {
    eng::GameObject* row = card->FindInDescendants("Episode" + std::to_string(i));
    if (!row) return nullptr;
    if (!Shown(row)) continue;
    if (Shown(row->FindInDescendants("Tick"))) {
      sawDone = true;
      continue;
    }
    if (!sawDone || Shown(row->FindInDescendants("Lock"))) return nullptr;
    return episodes && episodes->CurrentEpisode() == i ? nullptr : row;
  }
}
}  // namespace

nlohmann::json Story_AutoPlay::TallyJson() {
  return {{"pointsTapped", tally.pointsTapped},     {"boxesAnswered", tally.boxesAnswered},
          {"linesTapped", tally.linesTapped},       {"questionsPicked", tally.questionsPicked},
          {"purchases", tally.purchases},           {"coinsSpent", tally.coinsSpent},
          {"shiftsAsked", tally.shiftsAsked},       {"shiftsPlayed", Autoplay::shiftsEnded},
          {"shiftsPaid", Autoplay::coinsTallied},   {"stuckTaps", tally.stuckTaps}};
}

void Story_AutoPlay::Awake() { _refrence = this; }
void Story_AutoPlay::OnDestroy() {
  if (_refrence == this) _refrence = nullptr;
}

void Story_AutoPlay::Start() {
  if (eng::Scene* s = gameObject()->scene()) {
    const eng::SceneValues values(*s);
    thinkTime = values.Number("AutoPlay/thinkTime", thinkTime, 0.02f, 10);
    stuckAfter = values.Number("AutoPlay/stuckAfter", stuckAfter, 1, 600);
  }
  // The shift this street sends the cook to comes back here when it ends.
  Autoplay::backToStory = true;
  nextThink_ = eng::Time::unscaledTime + thinkTime;
  lastMoved_ = eng::Time::unscaledTime;
}

void Story_AutoPlay::OnDisable() {
  HoldWalk(0);
  SettlePurchase();  // a purchase that reloads the street at once still counts
}

void Story_AutoPlay::Tap(eng::Vec2 p) {
  eng::Input::InjectPointer(eng::PointerPhase::Down, p.x, p.y);
  eng::Input::InjectPointer(eng::PointerPhase::Up, p.x, p.y);
}

bool Story_AutoPlay::TapObject(eng::GameObject* g) {
  eng::Vec2 c;
  if (!Pressable(g) || !ScreenCentre(g, c)) return false;
  Tap(c);
  return true;
}

void Story_AutoPlay::HoldWalk(int dir) {
  if (dir == walkDir_) return;
  if (walkDir_ != 0) eng::Input::InjectKey(walkDir_ > 0 ? "right" : "left", false);
  if (dir != 0) eng::Input::InjectKey(dir > 0 ? "right" : "left", true);
  walkDir_ = dir;
}

// ---------------------------------------------------------------- what is on screen

bool Story_AutoPlay::AnswerBox() {
  MessageBox* box = MessageBox::Instance();
  if (!box || !box->IsShowing()) return false;
  HoldWalk(0);
  // Yes to what the story asks (go to the shift, buy, open the door); OK to a notice.
  if (TapObject(box->YesButtonObj) || TapObject(box->OkButtonObj)) ++tally.boxesAnswered;
  return true;
}

bool Story_AutoPlay::PlayConversation() {
  auto* cs = Conversation::ConversationSystem::Instance();
  if (!cs || !(cs->IsPlaying || Shown(cs->BaseGameObject))) return false;
  HoldWalk(0);
  if (cs->IsBrowsingHistory()) {
    if (eng::GameObject* page = cs->gameObject()->FindInDescendants("HistoryPage"))
      TapObject(page->FindInDescendants("Close"));
    return true;
  }
  // A line types, a tap shows it whole, the next tap goes on: a tap low in the middle, clear of
  // the boxes at the top and the buttons in the corners.
  Tap({kScreenW / 2, kScreenH * 0.62f});
  ++tally.linesTapped;
  return true;
}

bool Story_AutoPlay::PickQuestion() {
  auto* menu = MultiQuestion::MultiQuestionSystem::Instance();
  if (!menu || !menu->IsOpen() || !Shown(menu->MyGameObject)) return false;
  HoldWalk(0);
  // The questions in order; the closing entry ("...") last, when everything else was asked.
  for (auto* b : menu->Buttons) {
    if (!b || !b->IsEnabled || !b->MyButton || !b->MyButton->interactable) continue;
    if (TapObject(b->MyGameObject)) {
      ++tally.questionsPicked;
      return true;
    }
  }
  return true;  // the buttons are still coming in
}

bool Story_AutoPlay::UseShopPage() {
  CoinSystem* wallet = CoinSystem::Instance();
  // The wallet's own shop opens when a purchase is short of coins: close it and earn them.
  if (CurrencyShop* shop = CurrencyShop::Instance(); shop && shop->IsOpen()) {
    HoldWalk(0);
    if (buying_) needCoins_ = true;
    TapObject(shop->MyGameObject ? shop->MyGameObject->FindInDescendants("Close") : nullptr);
    return true;
  }
  Story_GamePlay* g = Story_GamePlay::Instance();
  Story_ShopPage* shopPage = g ? g->ShopPage.get() : nullptr;
  eng::GameObject* page = shopPage ? shopPage->Page : nullptr;
  if (!Shown(page)) return false;
  HoldWalk(0);
  if (needCoins_ || (buying_ && eng::Time::unscaledTime - buyTappedAt_ > 3)) {
    // Short of coins: leave the page; a shift pays for the next visit.
    needCoins_ = true;
    buying_ = false;
    TapObject(page->FindInDescendants("Cancel"));
    return true;
  }
  if (!buying_ && wallet && TapObject(page->FindInDescendants("Buy"))) {
    buying_ = true;
    buyTappedAt_ = eng::Time::unscaledTime;
    coinsBeforeBuy_ = wallet->Coin();
  }
  return true;
}

Story_IPVisual* Story_AutoPlay::PickMarker() {
  // The story moved on: every point may be worth a visit again.
  if (StoryData* story = StoryData::Instance()) {
    const int stamp = story->CurrentEpisode() * 1000 + story->CurrentCheckPoint();
    if (stamp != progressStamp_) tapsOf_.clear();
    progressStamp_ = stamp;
  }
  Story_IPManager* m = Story_IPManager::Instance();
  if (!m) return nullptr;
  Story_IPVisual* best = nullptr;
  std::tuple<int, int, float> bestKey{};
  for (Story_IPVisual* v : m->ActiveVisuals) {
    if (!v || !v->IsActive || v->isOpen || !v->MyPoint || !Shown(v->gameObject())) continue;
    eng::Vec2 c;
    if (!ScreenCentre(v->gameObject(), c)) continue;
    const InteractivePoint* p = v->MyPoint;
    // What the story wants first, then a door or a step with no event, then what was done.
    int rank = RaisesNewEvent(p) ? 0 : RaisesAnyEvent(p) ? 2 : 1;
    auto it = tapsOf_.find(p->gameObject()->Path());
    int taps = it == tapsOf_.end() ? 0 : it->second;
    std::tuple<int, int, float> key{rank, taps, std::fabs(c.x - kScreenW / 2)};
    if (!best || key < bestKey) {
      best = v;
      bestKey = key;
    }
  }
  // A point tapped again and again without the story moving on is left to the wandering: a door
  // or a done talk after two visits, a wanted step (one that keeps failing) after five.
  if (best && std::get<1>(bestKey) >= (std::get<0>(bestKey) == 0 ? 5 : 2)) return nullptr;
  return best;
}

bool Story_AutoPlay::WalkAndTap() {
  Story_IPVisual* v = PickMarker();
  if (!v) return false;
  eng::Vec2 c;
  ScreenCentre(v->gameObject(), c);
  if (c.x < kMargin) {
    HoldWalk(-1);
    return true;
  }
  if (c.x > kScreenW - kMargin) {
    HoldWalk(1);
    return true;
  }
  HoldWalk(0);
  if (!TapObject(v->gameObject())) return false;
  ++tally.pointsTapped;
  ++tapsOf_[v->MyPoint->gameObject()->Path()];
  eng::Log::Info("autoplay: tapped " + v->MyPoint->gameObject()->name());
  return true;
}

bool Story_AutoPlay::EarnCoins() {
  if (!needCoins_) return false;
  HoldWalk(0);
  if (!TapObject(Find("CityCanvas/MarketDoor"))) return false;
  needCoins_ = false;
  ++tally.shiftsAsked;
  eng::Log::Info("autoplay: too few coins; to the restaurant for a shift");
  return true;
}

void Story_AutoPlay::Wander() {
  Story_GamePlay* g = Story_GamePlay::Instance();
  if (!g || !g->MyCharacter) return;
  const float x = g->MyCharacter->Position().x;
  const double now = eng::Time::unscaledTime;
  if (std::fabs(x - lastX_) > 0.05f) {
    lastX_ = x;
    lastMoved_ = now;
  } else if (walkDir_ != 0 && now - lastMoved_ > 1.0) {
    wanderDir_ = -wanderDir_;  // the end of the walk: turn round
    lastMoved_ = now;
  }
  HoldWalk(wanderDir_);
}

// The menu, as a player goes into the story: the first room, Play, then the episode list.
bool Story_AutoPlay::InMenu() {
  auto onScreen = [](eng::GameObject* g) {
    eng::Vec2 c;
    return Pressable(g) && ScreenCentre(g, c) && c.x >= 0 && c.x <= kScreenW && c.y >= 0 && c.y <= kScreenH;
  };
  if (eng::GameObject* card = Find("MenuCanvas/SelectEpisode/Card"); Shown(card))
    if (eng::GameObject* row = NextEpisodeRow(card); row && onScreen(row)) {
      eng::Log::Info("autoplay: the next episode, " + row->name());
      TapObject(row);
      nextThink_ = eng::Time::unscaledTime + 1.0;
      return true;
    }
  for (const char* path : {"MenuCanvas/SelectEpisode/Card/Start", "MenuCanvas/Rooms/SecondRoom/Play",
                           "MenuCanvas/Rooms/FirstRoom/Enter"}) {
    eng::GameObject* g = Find(path);
    if (!onScreen(g)) continue;
    TapObject(g);
    nextThink_ = eng::Time::unscaledTime + 1.0;  // let the rooms slide
    return true;
  }
  return true;
}

// The purchase page closed after a buy: what left the wallet is what the purchase cost. Settled
// before anything else, as the story may move on (a thanks, a checkpoint) at once.
void Story_AutoPlay::SettlePurchase() {
  if (!buying_) return;
  Story_GamePlay* g = Story_GamePlay::Instance();
  Story_ShopPage* shopPage = g ? g->ShopPage.get() : nullptr;
  if (shopPage && Shown(shopPage->Page)) return;
  buying_ = false;
  CoinSystem* wallet = CoinSystem::Instance();
  if (!wallet || wallet->Coin() >= coinsBeforeBuy_) return;
  ++tally.purchases;
  tally.coinsSpent += coinsBeforeBuy_ - wallet->Coin();
  eng::Log::Info("autoplay: bought for " + std::to_string(coinsBeforeBuy_ - wallet->Coin()) + " coins");
}

bool Story_AutoPlay::Think() {
  SettlePurchase();
  // A scene change's fade page takes every tap: wait for the next scene.
  if (Shown(Find("Core/BlackPage/Black"))) {
    HoldWalk(0);
    return true;
  }
  if (AnswerBox() || PlayConversation() || PickQuestion() || UseShopPage()) return true;
  Story_GamePlay* g = Story_GamePlay::Instance();
  if (!g) return InMenu();
  if (g->_pause && g->_pause->IsShown()) {
    HoldWalk(0);
    TapObject(g->_pause->Panel ? g->_pause->Panel->FindInDescendants("Continue") : nullptr);
    return true;
  }
  if (g->BlackLoading && g->BlackLoading->IsShowing()) return true;
  if (g->PlayerGoingToPos || !g->CanMove()) return false;
  frozenSince_ = -1;
  if (EarnCoins() || WalkAndTap()) return true;
  Wander();
  return true;
}

void Story_AutoPlay::Update() {
  const double now = eng::Time::unscaledTime;
  if (now < nextThink_) return;
  nextThink_ = now + thinkTime;
  if (Think()) {
    frozenSince_ = -1;
    return;
  }
  // Frozen or walking to a point, with nothing on screen to press: wait; a step that asks for a
  // tap this player does not know (a picture to close) gets one in the middle now and then.
  HoldWalk(0);
  if (frozenSince_ < 0) frozenSince_ = now;
  // A game of its own in a side scene (the photo game) offers a skip, which asks first.
  if (now - frozenSince_ > 2)
    if (eng::GameObject* skip = ShownNamed("Skip"); skip && TapObject(skip)) {
      eng::Log::Info("autoplay: skipped " + skip->Path());
      frozenSince_ = now;
      return;
    }
  if (now - frozenSince_ > stuckAfter) {
    frozenSince_ = now;
    ++tally.stuckTaps;
    eng::Log::Info("autoplay: nothing to press for a while; a tap in the middle");
    Tap({kScreenW / 2, kScreenH / 2});
  }
}
