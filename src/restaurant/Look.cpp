/*
 * Hands the text straight to PersianChar, keeping no cache of results.
 */
#include "restaurant/Look.h"

#include "narrative/PersianChar.h"

namespace look {

std::string Persian(const char* logical) { return saffron::PersianChar::ScreenPersianText(logical); }

}  // namespace look
