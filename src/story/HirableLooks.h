#pragma once
// Small drawing helpers the hirable characters' looks share, and their builders.
#include <string>

#include "engine/Math.h"

namespace eng {
class GameObject;
}
class Story_Javad;
class Story_Farid;

namespace hirablelooks {
// A hanging sign: a cream board with dark Persian text (logical order), `h` tall, centred on `at`.
void Sign(eng::GameObject* parent, const std::string& logical, eng::Vec2 at, float h, int order);
}  // namespace hirablelooks

// Level0..Level2 under `root` (its origin on the pavement line's x), filled into the component.
void BuildJavadLooks(Story_Javad& javad, eng::GameObject* root);
void BuildFaridLooks(Story_Farid& farid, eng::GameObject* root);
