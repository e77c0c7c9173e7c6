#pragma once
// Named sorting layers for sprites. A layer's value is its place in the list given to Define
// ("Default" is 0 unless the list puts it elsewhere); sprites on a higher value draw on top.
// Unknown names are an error line and mean "Default".
#include <string>
#include <vector>

namespace eng {

class SortingLayers {
 public:
  // Back to front, e.g. {"Background", "Default", "Characters", "Front"}.
  static void Define(const std::vector<std::string>& backToFront);
  static int ValueOf(const std::string& name);
  static std::string NameOf(int value);
};

}  // namespace eng
