#pragma once
// The word-table model: languages with tagged words. It loads and answers lookups; no game text
// goes through it yet.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace LanguageTools {

enum class LanguageType : int { English = 0, Persian = 1 };
enum class CategoryType : int { UI = 0, Dialogues = 1, Names = 2 };

struct WordEntity {
  std::string WordTag;
  CategoryType Category = CategoryType::UI;
  WordEntity() = default;
  WordEntity(std::string tag, CategoryType c) : WordTag(std::move(tag)), Category(c) {}
};

struct Language {
  struct Word : WordEntity {
    std::string Translation;
  };
  std::vector<Word> Words;
  // The translation of the first word with exactly this tag; nullopt (and an error line) otherwise.
  std::optional<std::string> GetTranslation(const std::string& tag) const;
};

struct LanguageClass {
  std::string Name;
  std::string AbbreviationName;
  LanguageType Type = LanguageType::English;
  Language Database;
};

class StringTable {
 public:
  std::vector<LanguageClass> MyLanguage;
  std::vector<LanguageTools::WordEntity> WordEntity;

  // Loaded from "LanguageSystem/StringTable" on first use and kept.
  static StringTable* Instance();
  static void ResetForTests();
  void AddWordEntity(const LanguageTools::WordEntity& w) { WordEntity.push_back(w); }

 private:
  static inline std::unique_ptr<StringTable> _refrence;
};

class LanguageSystem : public eng::Component {
 public:
  StringTable* MyStringTable = nullptr;
  void Start() override { MyStringTable = StringTable::Instance(); }
};

}  // namespace LanguageTools
