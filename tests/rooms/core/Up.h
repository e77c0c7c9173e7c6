#pragma once
// A lower room's header that points up: the room check must refuse it.
#include "engine/Object.h"
#include "menu/Menu.h"
