#pragma once
// Pieces the shift and its tutorial both show, drawn the same in both: the food stations' stands,
// the cook, the tray's board, the smoke that clears it, a customer's figure, and on the screen the
// patience bar, the walk buttons and the deliver button.
#include <functional>
#include <string>

#include "engine/Math.h"

namespace eng {
class Button;
class GameObject;
class Image;
}  // namespace eng

namespace shiftpieces {

// ---- The world ----

enum class Stand { Board, Pot, Grill, PlateStack };
// A wooden board under a station's food of `size`, and on it a pot, a grill's coals or a stack
// of plates.
void StationStand(eng::GameObject* station, float size, Stand kind);
// The cook's shadow and figure, `size` world units tall.
void CookFigure(eng::GameObject* cook, const std::string& face, float size);
void TrayBoard(eng::GameObject* tray);
// The cloud over the tray, with its animation; its SmokeController is the caller's.
eng::GameObject* TraySmoke(eng::GameObject* tray);
// A customer's figure, with the anger mark (hidden) it shows when kept waiting.
void CustomerFigure(eng::GameObject* customer, const std::string& face, float size);

// ---- The screen ----

struct PatienceBox {
  eng::GameObject* root;
  eng::Image* bar;
  eng::Image* headFrame;
  eng::GameObject* head;
  eng::Image* headPicture;
};
// The customer's face beside a bar, under the clock.
PatienceBox Patience(eng::GameObject* parent, const std::string& face);
// The cook's two walk buttons in the bottom-left corner, answering press and release.
void WalkButtons(eng::GameObject* parent, std::function<void()> leftDown, std::function<void()> leftUp,
                 std::function<void()> rightDown, std::function<void()> rightUp);
// The bell button in the bottom-right corner that hands the tray over.
eng::Button* DeliverButton(eng::GameObject* parent, const std::string& name, std::function<void()> onClick);

}  // namespace shiftpieces
