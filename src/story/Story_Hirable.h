#pragma once
// A story character the player can take through three levels (Story_Javad, Story_Farid): level 0
// comes with the story (after StartEvent), levels 1 and 2 are bought on the city's shop page. Each
// level is one object of the street; exactly the shown level's object is active, none before the
// start event. Owned levels are the character's persistent flags ("JavadBuyDone<i>", ...).
//
// Shown level: 0 while level 1 is not owned; otherwise 2 when level 2 is owned, else 1 (level 2
// counts only with level 1). Offering a level plays its conversation, then opens the shop page;
// bought sets the flag and switches the look at once. An offer is only taken at the level before
// it (the offer of level 1 at level 0, of level 2 at level 1), and one offer runs at a time.
//
// What a level earns: the street opened straight after a shift pays the shown level's ShiftTip
// once (Javad's deliveries, Farid's kiosk takings during the shift), and the character says so
// on the street's screen for a few seconds.
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Signal.h"
#include "story/Story_GamePlay.h"

namespace eng {
class Text;
}

class Story_Hirable : public eng::Component {
 public:
  std::vector<eng::GameObject*> Levels;  // index = level
  std::string StartEvent;
  std::string Con2, Con3;                // conversation paths, before the offers of levels 1 and 2
  InteractivePoint::BuyItem Item2, Item3;  // what levels 1 and 2 cost
  std::vector<int> ShiftTips{0, 0, 0};     // coins per shift, by level
  eng::GameObject* TipNote = nullptr;      // a note on the street's screen while a tip is announced
  eng::Text* TipText = nullptr;            // its text: TipLine (logical order) with "*" = the coins
  std::string TipLine;
  float TipNoteSeconds = 5;
  // Plays a conversation by its path; onEnd(true) when it ended. The conversation system when unset.
  std::function<void(const std::string&, std::function<void(bool)>)> PlayConversation;

  void Check();
  int ShownLevel() const;
  // Offers level 1 or 2; ignored at any other level or while an offer runs.
  void Offer(int level);
  bool IsBusy() const { return busy_; }

  // Pays the shift's tip of the shown level (once per shift); returns what was paid.
  int PayShiftTip();

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  virtual bool GetBuyDone(int index) const = 0;
  virtual void SetBuyDone(int index) = 0;
  // Farid plays his level-1 item's success conversation after the purchase; Javad plays none.
  virtual bool PlaysSuccess(int level) const { (void)level; return false; }

 private:
  void Play(const std::string& path, std::function<void()> then);
  bool busy_ = false;
  float tipTimer_ = 0;
  eng::Connection onNew_;
};

// The flags of one character, by name ("Javad", "Farid"), through MainManager.
bool HirableBuyDone(const std::string& who, int index);
void SetHirableBuyDone(const std::string& who, int index);
