// The scripts of episode 1.
#include "story/EpisodeScripts.h"

namespace story {

void RegisterEpisode1Scripts() {}

}  // namespace story
