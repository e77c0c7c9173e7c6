#pragma once
// Shapes logical-order Persian for display; owned by the Core root and reached through Instance().
#include <string>

#include "engine/Object.h"
#include "narrative/PersianChar.h"

class PersianLang : public eng::Component {
 public:
  saffron::PersianChar convertor;

  static PersianLang* Instance() { return _refrence; }
  void Awake() override { _refrence = this; }
  void OnDestroy() override {
    if (_refrence == this) _refrence = nullptr;
  }
  std::string GetText(const std::string& text) const { return convertor.ScreenPersianText(text); }
  std::string GetLines(const std::string& text) const { return saffron::PersianChar::GetLines(text); }

 private:
  static inline PersianLang* _refrence = nullptr;
};
