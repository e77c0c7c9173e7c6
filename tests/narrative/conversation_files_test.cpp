// Every authored conversation and question set reads cleanly: no error lines, every speaker is in
// the cast, every face is one the avatars have, every answer of a question set exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "narrative/Cast.h"
#include "narrative/ConversationAvatar.h"
#include "narrative/ConversationData.h"
#include "narrative/MultiQuestion.h"
#include "support/TempStore.h"

namespace fs = std::filesystem;
using namespace Conversation;

TEST(ConversationFiles, EveryFileReadsWithKnownSpeakersAndFaces) {
  std::vector<std::string> errors;
  eng::Log::SetSink([&](eng::LogLevel level, const std::string& line) {
    if (level == eng::LogLevel::Error) errors.push_back(line);
  });
  std::set<std::string> faces;
  for (auto& f : ConversationAvatar::StandardFaces()) faces.insert(f.AnimName);
  fs::path dir = fs::path(eng::Resources::Root()) / "DataBases/Conversations";
  int files = 0;
  for (auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() != ".json") continue;
    std::string path = "DataBases/Conversations/" + e.path().stem().string();
    SCOPED_TRACE(path);
    auto data = ConversationData::FromJson(*eng::Resources::LoadJson(path), path, false);
    ++files;
    EXPECT_EQ(data->ID, e.path().stem().string()) << "the ID names the voice folder";
    EXPECT_FALSE(data->Dialogues.empty());
    for (auto& id : data->Avatars) EXPECT_NE(Cast::Get().Find(id), nullptr) << id;
    for (auto& d : data->Dialogues) {
      EXPECT_FALSE(d.DialogueID.empty());
      if (!d.WithoutAvatar) {
        EXPECT_TRUE(d.FaceModeAnim.empty() || faces.count(d.FaceModeAnim)) << d.FaceModeAnim;
      }
    }
  }
  EXPECT_GT(files, 0);

  testsupport::TempStore store;  // the question sets read their used marks
  store.Open("questions");
  for (auto& e : fs::directory_iterator(dir / "Questions")) {
    std::string path = "DataBases/Conversations/Questions/" + e.path().stem().string();
    SCOPED_TRACE(path);
    auto set = MultiQuestion::MultiQuestionData::Load(path);
    ASSERT_NE(set, nullptr);
    EXPECT_FALSE(set->Questions.empty());
    for (auto& q : set->Questions) EXPECT_TRUE(q.Data && !q.Data->Dialogues.empty()) << q.DataPath;
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
  eng::Log::SetSink({});
}
