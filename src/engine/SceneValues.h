#pragma once
// SceneValues: typed reads of a scene's editor values (assets/scenes/<Name>.json), for builders.
//
//   eng::SceneValues v(scene);
//   market->GameTime = v.Number("Market/GameTime", 120, 10, 3600);   // default, then the range
//   cam->orthographicSize = v.Number("Camera/orthographicSize", 5, 0.5f, 50);
//   tint = v.Colour("Market/colorAddItem", Color::White());
//
// Each read names the value's default and the range that makes sense for it. A key that is not
// in the file reads as the default silently (values are optional). A value of the wrong type, not
// finite or outside its range logs one error line naming the file and the key, and the default is
// used. A missing values file is one error line (at the first read) and every read its default.
// Paths are keys joined by "/" (a list's entry by its index: "Scenery/3/size"). Colours are "#rrggbb", "#rrggbbaa" or
// [r, g, b(, a)] in 0..1.
#include <string>
#include <vector>

#include "engine/Math.h"

namespace eng {

class Scene;

class SceneValues {
 public:
  explicit SceneValues(const Scene& scene);

  float Number(const std::string& path, float def, float min, float max) const;
  int Int(const std::string& path, int def, int min, int max) const;
  // Both parts within min..max.
  Vec2 Vector(const std::string& path, Vec2 def, float min, float max) const;
  // A list of at least minCount numbers, each within min..max.
  std::vector<float> Numbers(const std::string& path, const std::vector<float>& def, size_t minCount, float min,
                             float max) const;
  Color Colour(const std::string& path, Color def) const;
  std::string Text(const std::string& path, const std::string& def) const;
  bool Flag(const std::string& path, bool def) const;  // true or false
  bool Has(const std::string& path) const;
  const Scene& scene() const { return scene_; }
  // One error line naming the file and the key (for readers built over these).
  void Bad(const std::string& path, const std::string& problem) const;

 private:
  const Scene& scene_;
  mutable bool reportedMissingFile_ = false;
  bool Usable(const std::string& path) const;  // the file is there (else reports it once)
};

// A colour from "#rrggbb" or "#rrggbbaa"; false (out untouched) for anything else.
bool ParseHexColour(const std::string& text, Color& out);

}  // namespace eng
