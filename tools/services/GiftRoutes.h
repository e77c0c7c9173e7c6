#pragma once
// The gift-code service and the promotion file with its pictures (GiftRoutes.cpp).
#include "Service.h"

namespace services {

// POST /_webservices/gifts.php (form "email" = the code): "done" and the code's gift records, or
// "no such code". Codes come from a built-in table; POST /control/gifts {"code": "...", "gifts":
// [{"category": -1, "item": 300, "reason": "..."}]} adds or replaces one (an empty list removes it).
// Hostile: records the game must refuse (negative and huge coins, control characters, fifty gifts).
void AddGiftRoutes(httplib::Server& server, State& state);

// GET /promote/info.txt: one banner and the maker's games, their pictures under /promote/img/
// (PNG, drawn here). Hostile: links the game must not open, a reward it must not pay, names that
// try to leave the cache folder, texts far too long.
void AddPromoteRoutes(httplib::Server& server, State& state);

}  // namespace services
