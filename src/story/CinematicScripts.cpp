// The scripts of the cinematics (opening, new look, closing).
#include "story/EpisodeScripts.h"

namespace story {

void RegisterCinematicScripts() {}

}  // namespace story
