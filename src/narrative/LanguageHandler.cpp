/*
 * Keeps the chosen display language in the preferences, tells listeners when it changes and says
 * how texts are drawn in it.
 */
#include "narrative/LanguageHandler.h"

#include "core/SavedValues.h"
#include "platform/Preferences.h"

namespace {
constexpr const char* kKey = "Languege";
}

LanguageHandler::Language LanguageHandler::SavedLanguage() {
  // -1 (never chosen) or one of the languages.
  int stored = saved::Clamp(kKey, platform::SecurePrefs::GetInt(kKey, -1), {-1, int(Language::Spanish)});
  // With nothing stored the current default is returned, and Start passes it to ChangeLangauge,
  // which saves it: the flag is set on that first run, and the next run finds a stored value and
  // clears it.
  if (stored == -1) {
    FirstTimeInitLanguage = true;
    return CurrentLanguage;
  }
  FirstTimeInitLanguage = false;
  return Language(stored);
}

void LanguageHandler::SetSavedLanguage(Language l) { platform::SecurePrefs::SetInt(kKey, int(l)); }

void LanguageHandler::ChangeLangauge(Language l) {
  CurrentLanguage = l;
  Save();
  OnChangeLanguage.Invoke(CurrentLanguage);
}

void LanguageHandler::Save() { SetSavedLanguage(CurrentLanguage); }

// No lookup happens here: the id comes back as the text.
LanguageHandler::TranslatedText LanguageHandler::GetTranslatedText(const std::string& textID) const {
  bool persian = CurrentLanguage == Language::Persian;
  return {textID, persian, persian};
}

eng::Connection LanguageHandler::AddOnChangeLanguage(std::function<void(Language)> fn) {
  return OnChangeLanguage.Connect(std::move(fn));
}
