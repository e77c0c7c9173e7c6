#pragma once
// What the city's shop has sold, saved with the payment (UserData "CityPurchases") so a restart
// between the payment and the next checkpoint never asks the player to pay again.
//
// Each entry is an item's Name with the episode and checkpoint it was paid at. At the street's
// start every entry of the current episode bought at or before the current checkpoint raises its
// "Buy_<Name>" event again (the event the Buy job's end trigger names); an entry of another
// episode, or one a replay from an earlier checkpoint has not reached yet, stays quiet.
//
// Saved as "Name@episode.checkpoint" joined by ';'. Read() is the one place the key is read:
// malformed entries are dropped with one error line, the numbers clamped, repeats folded into the
// last, at most kMaxEntries kept.
#include <string>
#include <vector>

namespace GameEvents {
class EventManager;
}

class CityPurchases {
 public:
  static constexpr const char* kKey = "CityPurchases";
  static constexpr int kMaxEntries = 64;
  static constexpr int kMaxIndex = 999;  // episodes and checkpoints are counted well below this
  static constexpr size_t kMaxName = 40;

  struct Entry {
    std::string Name;
    int Episode = 0;
    int CheckPoint = 0;
    bool operator==(const Entry&) const = default;
  };

  static std::vector<Entry> Read();
  // Records a payment (replacing an earlier entry of the same name). A name that cannot be saved
  // (empty, too long, or outside letters, digits and '_') is refused with an error line.
  static bool Add(const std::string& name, int episode, int checkPoint);
  // Bought in `episode` at `checkPoint` or earlier.
  static bool Owns(const std::string& name, int episode, int checkPoint);
  // Raises "Buy_<Name>" for every entry owned at this position; returns how many.
  static int Restore(GameEvents::EventManager& events, int episode, int checkPoint);

  static bool ValidName(const std::string& name);
  static std::string EventName(const std::string& name) { return "Buy_" + name; }

 private:
  static void Write(const std::vector<Entry>& entries);
};
