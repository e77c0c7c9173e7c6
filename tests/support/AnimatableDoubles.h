#pragma once
// Stand-ins for the drawing components in animator and tween tests: they only remember what
// they were given.
#include <string>
#include <vector>

#include "engine/Animatable.h"
#include "engine/Object.h"

namespace testsupport {

class Tint : public eng::Component, public eng::ColorTarget {
 public:
  eng::Color GetColor() const override { return color; }
  void SetColor(eng::Color c) override { color = c; }
  eng::Color color = eng::Color::White();
};

class SpriteShow : public eng::Component, public eng::SpriteTarget {
 public:
  void SetSpriteName(const std::string& s) override { sprite = s; }
  std::string sprite;
};

class Filler : public eng::Component, public eng::FloatPropertyTarget {
 public:
  bool SetAnimatedFloat(const std::string& p, float v) override {
    if (p != "fillAmount") return false;
    fill = v;
    return true;
  }
  float fill = 0;
};

}  // namespace testsupport
