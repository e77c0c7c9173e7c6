/*
 * Holds the one shared StoryHost, built on first call with empty callbacks.
 */
#include "narrative/StoryHost.h"

StoryHost& StoryHost::Get() {
  static StoryHost host;
  return host;
}
