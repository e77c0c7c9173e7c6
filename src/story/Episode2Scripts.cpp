// The scripts of episode 2.
#include "story/EpisodeScripts.h"

namespace story {

void RegisterEpisode2Scripts() {}

}  // namespace story
