#pragma once
// The Story_City scene: the street, its interiors, the character, the camera and the screen,
// wired to the controller. Numbers come from assets/scenes/Story_City.json.
//
// Object names tests and scripts use (paths from the scene roots):
//   City/Env0 .. City/Env3       each place's scenery root (Env0 is the street)
//   Character/Body               the character's body
//   CityCanvas/Controls/Left, CityCanvas/Controls/Right, CityCanvas/PauseButton
//   CityCanvas/Pause/Card/Inner/Continue, CityCanvas/Pause/Card/Inner/Menu
//   CityCanvas/Loading
namespace eng {
class Scene;
}

void BuildStoryCity(eng::Scene& scene);
