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
