#pragma once
// Builders of the menu's service pages, called by BuildMenuScene.
namespace eng {
class GameObject;
}
namespace DelmoGames {
class FetchGifts;
// The gift phone and its window over `canvas`; FetchGifts sits on the menu's root.
FetchGifts* BuildGiftPhone(eng::GameObject* menuRoot, eng::GameObject* canvas);
}  // namespace DelmoGames

class Nowruz;
// The Nowruz gift's button in the second room.
Nowruz* BuildNowruz(eng::GameObject* secondRoom);

namespace KovarPT {
class PromoteBridge;
class PromoteSystem;
// The banner and the store page over the menu's canvas; they become the system's views.
PromoteBridge* BuildPromoteViews(eng::GameObject* canvas);
// The system, under the Core root (it outlives every scene).
PromoteSystem* BuildPromoteSystem(eng::GameObject* coreRoot);
}  // namespace KovarPT
