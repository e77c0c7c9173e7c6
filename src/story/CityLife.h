#pragma once
// The street's life (sky, sidewalks, front objects, leaves, people, cars, beds, the shop door)
// is built beside the street's core and hooked in here. The core builds the places, the
// character, the camera and the screen, then calls BuildCityLife with them.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

class Story_Camera;
class Story_CharacterMove;
class Story_EnvManager;
class Story_GamePlay;
class Story_Sky;
class Story_AmbientSfx;
class MarketButton;

struct CityParts {
  std::vector<eng::GameObject*> envRoots;  // the scenery root of environment i ("City/Env<i>")
  Story_Camera* camera = nullptr;
  Story_CharacterMove* character = nullptr;
  eng::GameObject* canvas = nullptr;  // the street's screen canvas ("CityCanvas")
  Story_GamePlay* gamePlay = nullptr;
  Story_EnvManager* envManager = nullptr;
};

// Dresses the places and fills gamePlay->_sky, gamePlay->Ambient, envManager->Leafs and
// envManager->Button.
void BuildCityLife(eng::Scene& scene, const CityParts& parts);

// A person drawn from shapes, facing right, standing on its local origin, `h` tall, drawn from
// sorting order `o` up; `look` names its colours (skin, hair, top, trousers; scarf, apron).
eng::GameObject* ShapePerson(eng::GameObject* parent, const std::string& name, const nlohmann::json& look, float h, int o);

// What the controller asks of the life. Each takes a null pointer: a missing sky ends its cycle
// at once, a missing bed or button is skipped.
void CityLife_StartSkyCycle(Story_Sky* sky, std::function<void()> end);
void CityLife_PlayAmbient(Story_AmbientSfx* ambient, int otherType);  // Story_AmbientSfx::OtherType
void CityLife_OnChangeEnv(MarketButton* button, int env);
