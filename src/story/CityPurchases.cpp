/*
 * Keeps the list of sold items in one saved string and answers questions about it. Add, Owns and
 * Restore each go through Read, so nothing is cached between calls. Read gives one entry per name,
 * oldest payment first. Add changes that list and hands it to Write, which replaces the whole
 * string, while Restore turns matching entries into events and leaves the save alone.
 */
#include "story/CityPurchases.h"

#include <algorithm>
#include <charconv>

#include "core/SavedValues.h"
#include "core/UserData.h"
#include "engine/Log.h"
#include "narrative/EventManager.h"

namespace {

// At most 9 characters, so the largest value, 999999999, still fits an int. The end check refuses
// "12x"; a minus sign is accepted and left to the caller's clamp.
bool ParseIndex(std::string_view s, int& out) {
  if (s.empty() || s.size() > 9) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

bool CityPurchases::ValidName(const std::string& name) {
  if (name.empty() || name.size() > kMaxName) return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

std::vector<CityPurchases::Entry> CityPurchases::Read() {
  const std::string raw = UserData::GetString(kKey, "");
  std::vector<Entry> out;
  int dropped = 0;
  size_t at = 0;
  while (at <= raw.size() && !raw.empty()) {
    size_t semi = raw.find(';', at);
    if (semi == std::string::npos) semi = raw.size();
    const std::string_view item(raw.data() + at, semi - at);
    // The last item ends at raw.size(), so this step moves past the end and stops the loop.
    at = semi + 1;
    if (item.empty()) continue;
    const size_t atSign = item.find('@'), dot = item.rfind('.');
    Entry e;
    if (atSign == std::string_view::npos || dot == std::string_view::npos || dot < atSign ||
        !ParseIndex(item.substr(atSign + 1, dot - atSign - 1), e.Episode) ||
        !ParseIndex(item.substr(dot + 1), e.CheckPoint) || !ValidName(std::string(item.substr(0, atSign)))) {
      ++dropped;
      continue;
    }
    e.Name = std::string(item.substr(0, atSign));
    e.Episode = saved::Clamp(std::string(kKey) + " episode", e.Episode, {0, kMaxIndex});
    e.CheckPoint = saved::Clamp(std::string(kKey) + " checkpoint", e.CheckPoint, {0, kMaxIndex});
    // A repeat keeps the later payment's place.
    std::erase_if(out, [&](const Entry& o) { return o.Name == e.Name; });
    out.push_back(std::move(e));
  }
  if (dropped) eng::Log::Error("Saves: \"" + std::string(kKey) + "\" had " + std::to_string(dropped) + " unreadable entries; they are left out");
  if (static_cast<int>(out.size()) > kMaxEntries) {
    eng::Log::Error("Saves: \"" + std::string(kKey) + "\" holds " + std::to_string(out.size()) + " entries; keeping the last " +
                    std::to_string(kMaxEntries));
    out.erase(out.begin(), out.end() - kMaxEntries);
  }
  return out;
}

void CityPurchases::Write(const std::vector<Entry>& entries) {
  std::string s;
  for (const Entry& e : entries) {
    if (!s.empty()) s += ';';
    // Nothing is escaped: names stay readable because ValidName allows no '@', '.' or ';'.
    s += e.Name + "@" + std::to_string(e.Episode) + "." + std::to_string(e.CheckPoint);
  }
  UserData::SetString(kKey, s);
}

bool CityPurchases::Add(const std::string& name, int episode, int checkPoint) {
  if (!ValidName(name)) {
    eng::Log::Error("CityPurchases: the item name \"" + name + "\" cannot be saved");
    return false;
  }
  std::vector<Entry> entries = Read();
  std::erase_if(entries, [&](const Entry& e) { return e.Name == name; });
  entries.push_back({name, std::clamp(episode, 0, kMaxIndex), std::clamp(checkPoint, 0, kMaxIndex)});
  // Read returns at most kMaxEntries, so one push can exceed the limit by one, and dropping the
  // oldest is enough.
  if (static_cast<int>(entries.size()) > kMaxEntries) entries.erase(entries.begin());
  Write(entries);
  return true;
}

bool CityPurchases::Owns(const std::string& name, int episode, int checkPoint) {
  if (name.empty()) return false;
  for (const Entry& e : Read())
    if (e.Name == name && e.Episode == episode && e.CheckPoint <= checkPoint) return true;
  return false;
}

int CityPurchases::Restore(GameEvents::EventManager& events, int episode, int checkPoint) {
  int raised = 0;
  for (const Entry& e : Read()) {
    if (e.Episode != episode || e.CheckPoint > checkPoint) continue;
    // An event that already exists is not added twice, yet its entry still counts in the result.
    if (!events.IsExistEvent(EventName(e.Name))) events.AddEvent(EventName(e.Name), false);
    ++raised;
  }
  return raised;
}
