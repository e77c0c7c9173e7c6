/*
 * Builds the word table from its JSON resource on the first Instance() call and hands out the same
 * object afterwards. Languages with their words are read first, then the separate list of tagged
 * entities; entries that are not objects are skipped. Lookups scan one language's words in order.
 */
#include "narrative/StringTable.h"

#include "core/DataReader.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace LanguageTools {
namespace {
CategoryType ReadCategory(const nlohmann::json& w, const datareader::Where& at) {
  // Starts as UI so that a value the reader does not accept leaves a valid category.
  int category = int(CategoryType::UI);
  datareader::ReadIntIn(w, "Category", category, at, int(CategoryType::UI), int(CategoryType::Names));
  return CategoryType(category);
}
}  // namespace

std::optional<std::string> Language::GetTranslation(const std::string& tag) const {
  // The first match wins, so a later word with the same tag is never returned.
  for (const auto& w : Words)
    if (w.WordTag == tag) return w.Translation;
  eng::Log::Error("In languege not find word - " + tag);
  return std::nullopt;
}

// Read with the data reader: a field of the wrong type logs one line and keeps its default, so a
// bad table never stops the Core scene from building.
StringTable* StringTable::Instance() {
  if (_refrence) return _refrence.get();
  // Stored before reading, so callers get a table even if nothing loads, and a failed load is not
  // retried on the next call.
  _refrence = std::make_unique<StringTable>();
  constexpr const char* kPath = "LanguageSystem/StringTable";
  const nlohmann::json j = datareader::LoadObject(kPath);
  const datareader::Where top{kPath, ""};
  if (const nlohmann::json* languages = datareader::FindList(j, "MyLanguage", top)) {
    for (const auto& l : *languages) {
      if (!l.is_object()) continue;
      LanguageClass lc;
      // The index counts the entries kept so far, so it gives the place in MyLanguage, which
      // differs from the place in the file once an entry has been skipped.
      datareader::Where at{kPath, "MyLanguage[" + std::to_string(_refrence->MyLanguage.size()) + "]"};
      datareader::ReadString(l, "Name", lc.Name, at);
      datareader::ReadString(l, "AbbreviationName", lc.AbbreviationName, at);
      int type = int(LanguageType::English);
      datareader::ReadIntIn(l, "Type", type, at, int(LanguageType::English), int(LanguageType::Persian));
      lc.Type = LanguageType(type);
      if (const nlohmann::json* words = datareader::FindList(l, "Words", at)) {
        for (const auto& w : *words) {
          if (!w.is_object()) continue;
          Language::Word word;
          datareader::Where wordAt{kPath, at.record + ".Words[" + std::to_string(lc.Database.Words.size()) + "]"};
          datareader::ReadString(w, "WordTag", word.WordTag, wordAt);
          word.Category = ReadCategory(w, wordAt);
          datareader::ReadString(w, "Translation", word.Translation, wordAt);
          lc.Database.Words.push_back(std::move(word));
        }
      }
      _refrence->MyLanguage.push_back(std::move(lc));
    }
  }
  if (const nlohmann::json* entities = datareader::FindList(j, "WordEntity", top)) {
    for (const auto& w : *entities) {
      if (!w.is_object()) continue;
      std::string tag;
      const datareader::Where at{kPath, "WordEntity[" + std::to_string(_refrence->WordEntity.size()) + "]"};
      datareader::ReadString(w, "WordTag", tag, at);
      _refrence->WordEntity.emplace_back(tag, ReadCategory(w, at));
    }
  }
  return _refrence.get();
}

// Pointers handed out earlier, such as LanguageSystem's MyStringTable, dangle after this and must
// be fetched again.
void StringTable::ResetForTests() { _refrence.reset(); }

}  // namespace LanguageTools
