#include "narrative/LanguageHandler.h"

#include "platform/Preferences.h"

namespace {
constexpr const char* kKey = "Languege";
}

LanguageHandler::Language LanguageHandler::SavedLanguage() {
  int saved = platform::SecurePrefs::GetInt(kKey, -1);
  if (saved == -1) {
    FirstTimeInitLanguage = true;
    return CurrentLanguage;
  }
  FirstTimeInitLanguage = false;
  return Language(saved);
}

void LanguageHandler::SetSavedLanguage(Language l) { platform::SecurePrefs::SetInt(kKey, int(l)); }

void LanguageHandler::ChangeLangauge(Language l) {
  CurrentLanguage = l;
  Save();
  OnChangeLanguage.Invoke(CurrentLanguage);
}

void LanguageHandler::Save() { SetSavedLanguage(CurrentLanguage); }

LanguageHandler::TranslatedText LanguageHandler::GetTranslatedText(const std::string& textID) const {
  bool persian = CurrentLanguage == Language::Persian;
  return {textID, persian, persian};
}

eng::Connection LanguageHandler::AddOnChangeLanguage(std::function<void(Language)> fn) {
  return OnChangeLanguage.Connect(std::move(fn));
}
