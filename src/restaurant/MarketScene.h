#pragma once
// The Market scene: the kitchen, its stations, the counter, the customers, the order list, the
// tray and the shift's screens, wired to the shift's components. Numbers come from
// assets/scenes/Market.json; art is drawn from shapes and emoji.
//
// Object names the autoplayer, tests and scripts use (paths from the scene roots):
//   Kitchen/Stations/<FoodName>, Kitchen/Stations/Plate, Kitchen/Stations/Bowl
//   Canvas/PanelStart/MainStart/StartButton, .../ShopButton, Canvas/Hud/Deliver, Canvas/Hud/Recycle,
//   Canvas/Hud/WalkLeft, Canvas/Hud/WalkRight, Canvas/Hud/Pause, Canvas/PanelGameOver/Restart ...
#include <functional>

#include "engine/Object.h"
#include "restaurant/Clickable.h"

namespace eng {
class Scene;
}
class Market;

struct MarketOptions {
  bool autoplay = false;  // a built-in player plays the shift
  // Builds the guided first shift into the scene (the tutorial sits above the restaurant).
  std::function<void(eng::Scene&, Market*)> buildTutorial;
};

void BuildMarketScene(eng::Scene& scene, const MarketOptions& options);

// Keeps an object at a fixed offset from another without taking its mirroring (the tray in front
// of the cook stays the right way round when the cook turns).
class FollowObject : public eng::Component {
 public:
  eng::Weak<eng::GameObject> target;
  eng::Vec2 offset;
  void LateUpdate() override;
};

// The loudspeaker on the order list: a press, or the O key on a keyboard, plays the order reader.
// It answers the press, not the release: the list may still be popping in under the finger.
class OrderReaderButton : public Clickable {
 public:
  void onClickDown() override;
  void Update() override;
};
