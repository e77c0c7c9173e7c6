/*
 * Shows the one street object that fits a character's owned levels, pays coins after a shift and
 * sells the next level. The level flags live in MainManager: ShownLevel reads them, Check turns
 * the answer into active objects, and tips and offers start from that same answer. Check runs
 * again on start, on enable, when an event is added and after a purchase. An offer goes through a
 * conversation, then the shop page, then a shared ending that gives control back.
 */
#include "story/Story_Hirable.h"

#include "core/MainManager.h"
#include "core/Scenes.h"
#include "economy/CoinSystem.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "narrative/PersianChar.h"
#include "engine/Log.h"
#include "narrative/EventManager.h"
#include "story/CoinCharacters.h"

bool HirableBuyDone(const std::string& who, int index) {
  MainManager* m = MainManager::Instance();
  if (!m) return false;
  // Every name but "Farid" lands on Javad's flags, so a third character needs its own branch here
  // and in SetHirableBuyDone.
  return who == "Farid" ? m->GetFaridBuyDone(index) : m->GetJavadBuyDone(index);
}

void SetHirableBuyDone(const std::string& who, int index) {
  MainManager* m = MainManager::Instance();
  if (!m) {
    eng::Log::Error("Story_" + who + ": no flags to keep level " + std::to_string(index) + " in");
    return;
  }
  who == "Farid" ? m->SetFaridBuyDone(index, true) : m->SetJavadBuyDone(index, true);
}

int Story_Hirable::ShownLevel() const {
  if (!GetBuyDone(1)) return 0;
  return GetBuyDone(2) ? 2 : 1;
}

void Story_Hirable::Check() {
  auto* events = GameEvents::EventManager::Instance();
  if (!events || !events->IsExistEvent(StartEvent)) {
    for (eng::GameObject* g : Levels)
      if (g) g->SetActive(false);
    return;
  }
  // Meeting the character grants level 0 (the flags live with MainManager, under Core).
  if (MainManager::Instance() && !GetBuyDone(0)) SetBuyDone(0);
  // With level 1 owned and level 2 not, this is 1: object 1 goes on, objects 0 and 2 go off.
  const int shown = ShownLevel();
  for (size_t i = 0; i < Levels.size(); ++i)
    if (Levels[i]) Levels[i]->SetActive(static_cast<int>(i) == shown);
}

int Story_Hirable::PayShiftTip() {
  auto* events = GameEvents::EventManager::Instance();
  if (!events || !events->IsExistEvent(StartEvent)) return 0;
  const int level = ShownLevel();
  // A list shorter than the level pays nothing. With tips 0, 10, 25 and level 2 shown, 25 coins
  // are added and the first "*" of TipLine becomes "25".
  const int tip = level < static_cast<int>(ShiftTips.size()) ? ShiftTips[size_t(level)] : 0;
  CoinSystem* wallet = CoinSystem::Instance();
  if (tip <= 0 || !wallet) return 0;
  wallet->AddCoin(tip);
  if (TipText) {
    std::string line = TipLine;
    if (size_t star = line.find('*'); star != std::string::npos) line.replace(star, 1, std::to_string(tip));
    // Shaping comes after the number is put in, because TipLine is kept in logical order.
    TipText->text = saffron::PersianText(line);
  }
  if (TipNote) {
    TipNote->SetActive(true);
    tipTimer_ = TipNoteSeconds;
  }
  eng::Log::Info("Story_Hirable " + gameObject()->name() + ": " + std::to_string(tip) + " coins from the shift");
  return tip;
}

void Story_Hirable::Update() {
  if (tipTimer_ <= 0) return;
  tipTimer_ -= eng::Time::deltaTime;
  if (tipTimer_ <= 0 && TipNote) TipNote->SetActive(false);
}

void Story_Hirable::Start() {
  Check();
  // Straight back from a shift: the level's earnings during it.
  if (Scenes::LastScene() == SceneEnum::Market) PayShiftTip();
  OnEnable();  // the registry may have woken after this object did
}

void Story_Hirable::OnEnable() {
  // Start calls this a second time, so a live connection must end it here or Check would be hooked
  // up twice.
  if (onNew_.Connected()) return;
  auto* events = GameEvents::EventManager::Instance();
  if (!events) return;
  Check();
  eng::Weak<Story_Hirable> self(this);
  onNew_ = events->AddOnAddNewTriggerEvent([self](const std::string&, bool) {
    if (auto* h = self.get()) h->Check();
  });
}

void Story_Hirable::OnDisable() { onNew_.Disconnect(); }

void Story_Hirable::Play(const std::string& path, std::function<void()> then) {
  if (path.empty()) {
    then();
    return;
  }
  auto play = PlayConversation ? PlayConversation : PlayCityConversation();
  // The conversation's result is dropped: the next step follows however it ended.
  play(path, [then = std::move(then)](bool) { then(); });
}

void Story_Hirable::Offer(int level) {
  if (level < 1 || level > 2 || busy_) return;
  if (ShownLevel() != level - 1) {
    eng::Log::Info("Story_Hirable " + gameObject()->name() + ": level " + std::to_string(level) +
                   " is offered only at level " + std::to_string(level - 1));
    return;
  }
  Story_GamePlay* game = Story_GamePlay::Instance();
  if (!game) return;
  // Set only once the controller is known to exist, since the early returns above never reach the
  // code that clears it.
  busy_ = true;
  game->FreezeCharacter();
  eng::Weak<Story_Hirable> self(this);
  // Shared ending for a purchase, a cancel and a lost controller; it pairs the one FreezeCharacter
  // above with one UnFreeze.
  auto done = [self] {
    Story_Hirable* h = self.get();
    if (!h) return;
    h->busy_ = false;
    if (auto* g = Story_GamePlay::Instance()) g->UnFreeze();
  };
  Play(level == 1 ? Con2 : Con3, [self, level, done] {
    Story_Hirable* h = self.get();
    Story_GamePlay* g = Story_GamePlay::Instance();
    if (!h || !g) return done();
    g->ShowShop(level == 1 ? h->Item2 : h->Item3, [self, level, done](bool bought) {
      Story_Hirable* me = self.get();
      if (me && bought) {
        me->SetBuyDone(level);
        me->Check();  // the new look replaces the old at once
      }
      done();
      // By now the player can move again and the new level is shown, so the thanks hold nothing
      // up.
      if (me && bought && me->PlaysSuccess(level)) {
        const std::string& thanks = (level == 1 ? me->Item2 : me->Item3).SuccessConversation;
        if (!thanks.empty()) me->Play(thanks, [] {});  // not awaited
      }
    });
  });
}
