#pragma once
// Enumerations shared by the wallet, the shop and the adverts. Values are saved and sent to
// analytics by name or number, so they never change.

// The currency a price is paid in and the currency of an income report.
enum class CurrencyType : int { Coin = 0, Gem = 1 };

// Outcome of showing an advert. Showed and Installed mean the reward is due.
enum class AdShowResult : int { Failed = 0, CancelledByUser = 1, Showed = 2, Installed = 3, ReachLimit = 4 };

// "Coin", "Gem"; "Undefined" for a value outside the enumeration.
const char* CurrencyName(CurrencyType type);
