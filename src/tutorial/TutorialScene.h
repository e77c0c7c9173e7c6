#pragma once
// Builds the guided first shift into the Market scene: the tutorial root (inactive; the shift's
// scene start shows it on a new player's first visit) with its stations, cook, tray, customer,
// order, arrows and screen, wired to the shift's components and to Market::tutorial. Texts and
// layout come from the "Totorial" section of assets/scenes/Market.json.
//
// Object names tests and scripts use:
//   Totorial/Stations/Plate, Totorial/Stations/Rice, Totorial/Stations/RoastChicken
//   Totorial/Cook, Totorial/Customer, Totorial/DownArrow
//   Totorial/Canvas/Page1 ... Page8 (each with Card/Inner/Text and Card/Inner/Ok)
//   Totorial/Canvas/TaskText, Totorial/Canvas/Give, Totorial/Canvas/Skip,
//   Totorial/Canvas/ArrowPlayer/WalkLeft, .../WalkRight, Totorial/Canvas/RightArrow, .../LeftArrow
namespace eng {
class Scene;
}
class Market;

void BuildTutorial(eng::Scene& scene, Market* market);
