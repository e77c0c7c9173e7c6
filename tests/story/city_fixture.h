#pragma once
// The real Story_City scene, opened as `--scene Story_City` opens it (through Core), headless.
#include <string>

#include "core/Scenes.h"
#include "core/UserData.h"
#include "engine/Animator.h"
#include "engine/Input.h"
#include "story/Story_Camera.h"
#include "story/Story_CharacterMove.h"
#include "story/Story_EnvManager.h"
#include "story/Story_GamePlay.h"
#include "support/GameFixture.h"

namespace citytest {

class CityTest : public testsupport::GameTest {
 protected:
  // Opens the street at a saved position and waits until the fade page has gone.
  void OpenCity(int episode = 0, int checkpoint = 0) {
    UserData::SetInt("Saffron_Story_CurrentEpisode", episode);
    UserData::SetInt("Saffron_Story_CurrentCheckPoint", checkpoint);
    Boot("Story_City");
    ASSERT_TRUE(
        StepUntil([] { return Story_GamePlay::Instance() && Scenes::CurrentScene() == SceneEnum::Story_City; }));
    StepSeconds(1.5f);
  }
  Story_GamePlay* Game() { return Story_GamePlay::Instance(); }
  Story_CharacterMove* Walker() { return Game()->MyCharacter.get(); }
  Story_EnvManager* Places() { return Story_EnvManager::Instance(); }
  Story_Camera* Cam() { return Game()->MyCamera.get(); }
  float X() { return Walker()->Position().x; }
  bool Walking() { return Walker()->MyDriver->MyAnimator()->GetBool("Walk"); }
  void Key(const std::string& key, bool down) {
    eng::Input::InjectKey(key, down);
    Step();
  }
  void HoldKey(const std::string& key, float seconds) {
    eng::Input::InjectKey(key, true);
    StepSeconds(seconds);
    eng::Input::InjectKey(key, false);
    Step();
  }
  void Press(const std::string& key) {
    Key(key, true);
    Key(key, false);
  }
  // The walk buttons are on screen (they slide off while hidden).
  bool ControlsOnScreen() {
    eng::GameObject* g = Find("CityCanvas/Controls/Right");
    auto p = g ? eng::Automation::ScreenPointOf(g) : std::nullopt;
    return p && p->x >= 0 && p->x <= 1280 && p->y >= 0 && p->y <= 720;
  }
  // Presses an on-screen button down without releasing it.
  void PressDown(const std::string& path) {
    auto* g = Find(path);
    ASSERT_NE(g, nullptr) << path;
    auto p = eng::Automation::ScreenPointOf(g);
    ASSERT_TRUE(p.has_value()) << path;
    eng::Input::InjectPointer(eng::PointerPhase::Down, p->x, p->y);
    Step();
  }
  void Release(const std::string& path) {
    auto* g = Find(path);
    auto p = g ? eng::Automation::ScreenPointOf(g) : std::nullopt;
    eng::Vec2 at = p ? *p : eng::Vec2{0, 0};
    eng::Input::InjectPointer(eng::PointerPhase::Up, at.x, at.y);
    Step();
  }
};

}  // namespace citytest
