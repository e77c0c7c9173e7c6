#pragma once
// The root component of every side scene (a scene loaded over the city, see AdditiveSystem.h).
// On its first frame it reports itself to the additive system; ending it asks the system to cover
// the city and take the side scene away.
#include "engine/Object.h"

namespace StoryAdditive {

class AdditiveBase : public eng::Component {
 public:
  // The side scene's root object: destroyed (with its scene) when the side scene closes.
  eng::GameObject* Root = nullptr;

  // Run on the root's first frame. Derived side scenes call this first, then start their content.
  virtual void Init();
  virtual void EndAdditive(bool isDone);
  virtual void EndAdditive();

  void Start() override { Init(); }
  eng::GameObject* RootObject() { return Root ? Root : gameObject(); }
};

}  // namespace StoryAdditive
