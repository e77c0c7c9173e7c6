#include "app/App.h"
#include <cstdio>

namespace saffron {
int RunApp(int argc, char** argv) {
  std::puts("saffron: starting");
  return 0;
}
}  // namespace saffron
