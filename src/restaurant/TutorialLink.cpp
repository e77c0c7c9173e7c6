/*
 * Holds one shared link, built empty on the first Get.
 */
#include "restaurant/TutorialLink.h"

TutorialLink& TutorialLink::Get() {
  static TutorialLink link;
  return link;
}
