#pragma once
// The display language, chosen once and saved, and the text record that says how a text is drawn:
// right-aligned and shaped for Persian, left-aligned and unshaped otherwise.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Signal.h"

class LanguageHandler : public eng::Component {
 public:
  enum class Language : int { Persian = 0, English = 1, French = 2, German = 3, Spanish = 4 };

  struct TranslatedText {
    std::string Text;
    bool IsAlignRight = false;
    bool RTLRequired = false;
  };

  struct TempText {
    std::string ID;
    std::string Text;
  };

  Language CurrentLanguage = Language::Persian;  // the language of a first run
  bool FirstTimeInitLanguage = false;
  bool CanSelectLanguage = false;
  std::vector<TempText> TempList;

  static LanguageHandler* Instance() { return _refrence; }
  void Awake() override { _refrence = this; }
  void Start() override { ChangeLangauge(SavedLanguage()); }
  void OnDestroy() override {
    if (_refrence == this) _refrence = nullptr;
  }

  Language SavedLanguage();
  void SetSavedLanguage(Language l);
  void ChangeLangauge(Language l);
  void Save();
  TranslatedText GetTranslatedText(const std::string& textID) const;

  // The listener is called while the returned connection lives.
  [[nodiscard]] eng::Connection AddOnChangeLanguage(std::function<void(Language)> fn);

 private:
  static inline LanguageHandler* _refrence = nullptr;
  eng::Signal<Language> OnChangeLanguage;
};
