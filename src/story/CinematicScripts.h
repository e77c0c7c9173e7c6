#pragma once
// The scripts of the cinematics, and the small scene that opens the story with the first one.
//
//   E01_StartCinematic  the opening clip (not skippable outside development builds), then a prompt;
//                       a tap on it sets IsShowIntro and opens the story.
//   E01_C19             the restaurant's new look: IsNewLookMarket, freeze, the skippable clip,
//                       unfreeze, then its EndEvent.
//   E01_EndCinematic    built switched off; "E01_EndCinematic.Play" switches it on and its first
//                       frame plays episode 1's closing clips in order, not skippable; then episode 1
//                       is done (the `Then` story operation when it is there, else the episode list).
//
// The "Intro" scene (BuildIntroScene): MainManager::PlayStory opens it instead of the street until
// IsShowIntro is set, so the opening plays once, on the very first story start.
//   Intro/Canvas/Backdrop, Intro/Canvas/EndText (the prompt: a full-screen button), Intro/E01_StartCinematic
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Signal.h"

namespace story {

class E01_StartCinematic : public eng::Component {
 public:
  std::string Clip = "Videos/E01_Opening";
  eng::GameObject* EndText = nullptr;
  bool skipable = false;      // development builds may skip it
  bool autoContinue = false;  // the built-in player (--autoplay) goes on by itself after the clip

  void Start() override;
  void End();

 private:
  bool ended_ = false;
};

class E01_C19 : public eng::Component {
 public:
  std::string Clip = "Videos/E01_NewLook";
  std::string EndEvent = "E01_C19_End";
  std::string Then;  // a story operation run after the clip (the closing); a restored event runs nothing
  eng::Connection op;

  void OnEnd();
  bool Playing() const { return playing_; }

 private:
  bool playing_ = false;
};

class E01_EndCinematic : public eng::Component {
 public:
  std::vector<std::string> Clips;
  int index = 0;
  std::string Then;  // a story operation that closes the episode; empty or missing: the episode list
  eng::Connection op;  // "E01_EndCinematic.Play": switches it on, so its first frame plays

  void Start() override;

 private:
  void PlayNext();
  void Finish();
  bool finished_ = false;
};

void BuildIntroScene(eng::Scene& scene, bool autoplay = false);

}  // namespace story
