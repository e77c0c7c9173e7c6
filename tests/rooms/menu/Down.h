#pragma once
// A higher room's header that points down: allowed.
#include "core/Scenes.h"
