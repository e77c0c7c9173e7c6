#pragma once
// Paying out the offline worker's earnings, the one way every place collects them (the crew in
// the street, the shop's worker page).
//
// When an advert can be shown the player is asked whether to double the earnings with one
// ("offlineWorker"): watched pays twice, refused pays once, failed or cancelled pays once and
// explains why; with no advert the earnings are paid and their amount shown. The wallet is
// credited before any message shows, so quitting on a message loses nothing, and an offer pays at
// most once however its callbacks arrive.
#include <functional>

namespace workerpayout {

// Runs the offer; done(coins paid) runs once at its end (0 when nothing was waiting).
void Offer(std::function<void(int paid)> done);

}  // namespace workerpayout
