// Scripts listed in a scene's values: each known one gets its holder and fields, an unknown one
// is one error line, and an offered operation is reachable by "<script>.<operation>" only while
// the script lives.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/Resources.h"
#include "narrative/StoryOperations.h"
#include "story/EpisodeScripts.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

// Holds its own Connection, so the operation is withdrawn when the scene takes the probe down; the
// last check of the test rests on that.
struct Probe : eng::Component {
  std::string said;
  int runs = 0;
  eng::Connection op;
};

class EpisodeScriptsTest : public testsupport::EngineTest {
 protected:
  // mkdtemp writes the chosen name into its argument, so the template must be a writable array.
  // The old root is saved before the assertion, which keeps it restorable if the directory can't
  // be made.
  void SetUp() override {
    EngineTest::SetUp();
    oldRoot_ = eng::Resources::Root();
    char tmpl[] = "/tmp/saffron-scripts-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    fs::create_directories(root_ + "/scenes");
    eng::Resources::SetRoot(root_);
  }
  void TearDown() override {
    eng::Resources::SetRoot(oldRoot_);
    fs::remove_all(root_);
    EngineTest::TearDown();
  }
  std::string root_, oldRoot_;
};

}  // namespace

TEST_F(EpisodeScriptsTest, ListedScriptsAreBuiltWithTheirFieldsAndOfferTheirOperations) {
  // The operation captures p as a bare pointer, so it must not outlive the component; keeping the
  // connection in p->op ties the two lifetimes together.
  story::AddScript("T_Probe", [](eng::GameObject* g, const story::ScriptFields& fields) {
    auto* p = g->AddComponent<Probe>();
    p->said = fields.Text("Line", "none") + "|" + std::to_string(fields.Texts("Words").size());
    p->op = story::OfferOperation("T_Probe", "OnEnd", [p] { ++p->runs; });
  });
  // The stream is a temporary and closes at the end of this statement, so the whole file is on
  // disk before the scene load reads it.
  std::ofstream(root_ + "/scenes/Probe.json")
      << R"({"Scripts": [{"Script": "T_Probe", "Values": {"Line": "hi", "Words": ["a", "b"]}},
                         {"Script": "T_Nobody"}]})";
  int made = -1;
  eng::SceneManager::Register("Probe", [&made](eng::Scene& s) {
    made = story::BuildEpisodeScripts(s, eng::GameObject::Create("City"));
  });
  // Errors are compared as a difference, since the count may already stand above zero.
  const int errorsBefore = eng::Log::ErrorCount();
  eng::SceneManager::LoadSceneNow("Probe");
  EXPECT_EQ(made, 1);
  EXPECT_EQ(eng::Log::ErrorCount() - errorsBefore, 1);  // the unknown script
  eng::GameObject* g = eng::SceneManager::GetActiveScene()->FindPath("City/Scripts/T_Probe");
  ASSERT_NE(g, nullptr);
  auto* probe = g->GetComponent<Probe>();
  EXPECT_EQ(probe->said, "hi|2");
  EXPECT_TRUE(GameEvents::StoryOperations::Run({"T_Probe.OnEnd", ""}, nullptr, "test"));
  EXPECT_EQ(probe->runs, 1);
  eng::SceneManager::UnloadScene("Probe");
  Step();
  EXPECT_FALSE(GameEvents::StoryOperations::Has("T_Probe.OnEnd"));
}
