#pragma once
// The Core scene: the persistent root with the managers that live for the whole run.
namespace eng {
class Scene;
class GameObject;
}  // namespace eng

void BuildCoreScene(eng::Scene& scene);
