/*
 * Passes a side scene's start and end on to the AdditiveSystem instance; without one, Init does
 * nothing and ending only logs an error.
 */
#include "story/AdditiveBase.h"

#include "engine/Log.h"
#include "story/AdditiveSystem.h"

namespace StoryAdditive {

void AdditiveBase::Init() {
  if (AdditiveSystem* s = AdditiveSystem::Instance()) s->AdditivieBaseLoaded(this);
}

void AdditiveBase::EndAdditive(bool isDone) {
  if (AdditiveSystem* s = AdditiveSystem::Instance())
    s->Hide(this, isDone);
  else
    eng::Log::Error("Side scene " + gameObject()->name() + " ended with no additive system to close it");
}

// The qualified call bypasses a derived override of the bool version.
void AdditiveBase::EndAdditive() { AdditiveBase::EndAdditive(false); }

}  // namespace StoryAdditive
