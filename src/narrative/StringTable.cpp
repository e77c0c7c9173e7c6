#include "narrative/StringTable.h"

#include "engine/Log.h"
#include "engine/Resources.h"

namespace LanguageTools {

std::optional<std::string> Language::GetTranslation(const std::string& tag) const {
  for (const auto& w : Words)
    if (w.WordTag == tag) return w.Translation;
  eng::Log::Error("In languege not find word - " + tag);
  return std::nullopt;
}

StringTable* StringTable::Instance() {
  if (_refrence) return _refrence.get();
  _refrence = std::make_unique<StringTable>();
  auto json = eng::Resources::LoadJson("LanguageSystem/StringTable");
  if (!json || !json->is_object()) return _refrence.get();
  const auto& j = *json;
  for (const auto& l : j.value("MyLanguage", nlohmann::json::array())) {
    if (!l.is_object()) continue;
    LanguageClass lc;
    lc.Name = l.value("Name", "");
    lc.AbbreviationName = l.value("AbbreviationName", "");
    lc.Type = LanguageType(l.value("Type", 0));
    for (const auto& w : l.value("Words", nlohmann::json::array())) {
      if (!w.is_object()) continue;
      Language::Word word;
      word.WordTag = w.value("WordTag", "");
      word.Category = CategoryType(w.value("Category", 0));
      word.Translation = w.value("Translation", "");
      lc.Database.Words.push_back(std::move(word));
    }
    _refrence->MyLanguage.push_back(std::move(lc));
  }
  for (const auto& w : j.value("WordEntity", nlohmann::json::array()))
    if (w.is_object()) _refrence->WordEntity.emplace_back(w.value("WordTag", ""), CategoryType(w.value("Category", 0)));
  return _refrence.get();
}

void StringTable::ResetForTests() { _refrence.reset(); }

}  // namespace LanguageTools
