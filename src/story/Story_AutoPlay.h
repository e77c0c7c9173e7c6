#pragma once
// The story's built-in player (--autoplay in the street, and in the menu on the way into it): how
// soak tests and benchmarks play the story from checkpoint to checkpoint.
//
// Like the restaurant's autoplayer it only looks and presses. It reads what a player sees — the
// markers over the points, the arrows that say where an off-screen one is, the message box, the
// conversation boxes, the question menu, the shop page, the pause panel — and acts through injected
// taps and keys, the same path as a finger. Each think it does the first of:
//   a box is asking            answer it yes (a notice: OK)
//   a conversation plays       tap the screen (a seen one: skip)
//   a question menu is open    pick the first question not yet asked
//   the shop page is open      buy what it offers; too few coins: leave it and earn some
//   the pause panel is up      continue
//   a job runs (frozen)        wait; a side scene's own game (the photo game) is skipped with
//                              its "Skip" after two seconds, and its question answered yes
//   a marker is shown          walk toward it (arrow keys) until it is on screen, then tap it;
//                              a point whose jobs raise an event not yet recorded comes first
//   coins are short            the restaurant door: a shift (the restaurant's autoplayer plays
//                              it and comes back)
//   nothing to do              walk the street end to end (trigger points fire on the way)
// The shifts themselves are played by the restaurant's autoplayer, which the same option adds to
// every shift; it returns to the story when the story sent it there.
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"

class Story_IPVisual;

struct StoryAutoPlayTally {
  int pointsTapped = 0;
  int boxesAnswered = 0;
  int linesTapped = 0;
  int questionsPicked = 0;
  int purchases = 0;
  long coinsSpent = 0;  // the prices of what was bought, as the shop page showed them
  int shiftsAsked = 0;  // shifts the player's coins ran short for
  int stuckTaps = 0;
};

class Story_AutoPlay : public eng::Component {
 public:
  float thinkTime = 0.3f;    // seconds between decisions
  float stuckAfter = 12.0f;  // frozen this long with nothing known on screen: tap the middle

  // What the player did, across scene loads (a run is one process): read by the dump's
  // `autoplay` object and by tests.
  static inline StoryAutoPlayTally tally;
  static void ResetTally() { tally = {}; }
  // The tally with the restaurant autoplayer's shifts and takings.
  static nlohmann::json TallyJson();
  static Story_AutoPlay* Instance() { return _refrence; }

  int ExecutionOrder() const override { return 1000; }
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool Think();
  bool InMenu();  // false: nothing on screen wanted anything; the street is free
  bool AnswerBox();
  bool PlayConversation();
  bool PickQuestion();
  bool UseShopPage();
  void SettlePurchase();
  bool WalkAndTap();
  bool EarnCoins();
  void Wander();
  void Tap(eng::Vec2 screen);
  bool TapObject(eng::GameObject* g);
  void HoldWalk(int dir);  // -1 left, 0 none, 1 right
  Story_IPVisual* PickMarker();

  double nextThink_ = 0;
  double frozenSince_ = -1;
  int walkDir_ = 0;
  int wanderDir_ = 1;
  float lastX_ = 0;
  double lastMoved_ = 0;
  bool needCoins_ = false;
  bool buying_ = false;  // the shop page's buy was tapped; its answer is awaited
  double buyTappedAt_ = 0;
  long coinsBeforeBuy_ = 0;
  std::map<std::string, int> tapsOf_;  // point path -> taps since the checkpoint changed
  int progressStamp_ = -1;
  static inline Story_AutoPlay* _refrence = nullptr;
};
