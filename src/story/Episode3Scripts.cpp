// The scripts of episode 3.
#include "story/EpisodeScripts.h"

namespace story {

void RegisterEpisode3Scripts() {}

}  // namespace story
