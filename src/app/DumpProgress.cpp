#include "app/DumpProgress.h"

#include "economy/CoinSystem.h"
#include "engine/Automation.h"
#include "narrative/Episodes.h"
#include "narrative/StoryData.h"
#include "story/Story_AutoPlay.h"

namespace saffron {

nlohmann::json ProgressJson() {
  nlohmann::json p;
  p["episode"] = nullptr;
  p["checkpoint"] = nullptr;
  // The street's own story first (it holds the position of the moment); the menu's view, which
  // reads the same saved numbers with the same clamp, everywhere else.
  if (const StoryData* story = StoryData::Instance()) {
    p["episode"] = story->CurrentEpisode() + 1;
    p["checkpoint"] = story->CurrentCheckPoint() + 1;
  } else if (const Episodes* e = Episodes::Instance()) {
    p["episode"] = e->CurrentEpisode() + 1;
    p["checkpoint"] = e->CurrentCheckPoint() + 1;
  }
  nlohmann::json done = nlohmann::json::array();
  if (const Episodes* e = Episodes::Instance())
    for (size_t i = 0; i < e->GameEpisodes.size(); ++i)
      if (e->GameEpisodes[i].IsDone()) done.push_back(int(i) + 1);
  p["episodesDone"] = done;
  const CoinSystem* wallet = CoinSystem::Instance();
  p["coins"] = wallet ? nlohmann::json(wallet->Coin()) : nlohmann::json(nullptr);
  p["gems"] = wallet ? nlohmann::json(wallet->Gem()) : nlohmann::json(nullptr);
  return p;
}

void WireDumpProgress() {
  eng::Automation::SetDumpSection("progress", ProgressJson);
  eng::Automation::SetDumpSection("autoplay", [] { return Story_AutoPlay::TallyJson(); });
}

}  // namespace saffron
