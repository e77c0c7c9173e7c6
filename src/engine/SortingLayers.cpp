/*
 * Turns layer names into signed drawing-order values and back through one shared list, counted
 * from the position of Default.
 */
#include "engine/SortingLayers.h"

#include <algorithm>

#include "engine/Log.h"

namespace eng {
namespace {
std::vector<std::string> g_layers{"Default"};
int g_defaultIndex = 0;
}  // namespace

void SortingLayers::Define(const std::vector<std::string>& backToFront) {
  g_layers = backToFront;
  auto it = std::find(g_layers.begin(), g_layers.end(), "Default");
  if (it == g_layers.end()) {
    g_layers.insert(g_layers.begin(), "Default");
    it = g_layers.begin();
  }
  // With Background, Default, Characters this is 1, so ValueOf gives -1, 0 and 1. Values handed
  // out earlier are plain ints and do not follow a later Define.
  g_defaultIndex = int(it - g_layers.begin());
}

int SortingLayers::ValueOf(const std::string& name) {
  auto it = std::find(g_layers.begin(), g_layers.end(), name);
  if (it == g_layers.end()) {
    Log::Error("Unknown sorting layer '" + name + "', using Default");
    return 0;
  }
  return int(it - g_layers.begin()) - g_defaultIndex;
}

std::string SortingLayers::NameOf(int value) {
  int i = value + g_defaultIndex;
  if (i < 0 || i >= int(g_layers.size())) return std::to_string(value);
  return g_layers[size_t(i)];
}

}  // namespace eng
