// Trigger contacts and collider shapes (rotation, mirroring).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {
std::vector<std::string> g_log;

class Listener : public Component {
 public:
  std::function<void(Collider2D*)> onEnter;
  void OnTriggerEnter2D(Collider2D* other) override {
    g_log.push_back(name() + " enter " + (other ? other->name() + "/" + other->gameObject()->tag : "?"));
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit2D(Collider2D* other) override {
    g_log.push_back(name() + " exit " + (other ? other->name() : "(gone)"));
  }
};

class PhysicsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_log.clear();
    SceneManager::Register("S", [](Scene&) {});
    SceneManager::LoadSceneNow("S");
  }
  GameObject* Box(const std::string& name, Vec2 at, Vec2 size, bool trigger) {
    auto* g = GameObject::Create(name);
    g->transform.localPosition = at;
    auto* b = g->AddComponent<BoxCollider2D>();
    b->size = size;
    b->isTrigger = trigger;
    g->AddComponent<Listener>();
    return g;
  }
};

TEST_F(PhysicsTest, ShapesTouchThroughRotationScaleAndMirroring) {
  auto* a = Box("A", {0, 0}, {2, 2}, true);
  auto* b = Box("B", {1.6f, 0}, {0.5f, 0.5f}, false);
  auto* ca = a->GetComponent<BoxCollider2D>();
  auto* cb = b->GetComponent<BoxCollider2D>();
  EXPECT_FALSE(Physics2D::Overlap(*ca, *cb));  // 1 + 0.25 < 1.6
  a->transform.localRotation = 45;             // the corner reaches 1.414
  EXPECT_TRUE(Physics2D::Overlap(*ca, *cb));
  a->transform.localRotation = 0;

  // A collider's offset follows a mirrored object: facing left puts it on the left.
  auto* m = GameObject::Create("Mirror");
  auto* mc = m->AddComponent<CircleCollider2D>();
  mc->radius = 0.3f;
  mc->offset = {2, 0};
  m->transform.localScale = {-1, 1};
  EXPECT_TRUE(mc->OverlapPoint({-2, 0}));
  EXPECT_FALSE(mc->OverlapPoint({2, 0}));
  auto* box = GameObject::Create("MirroredBox");
  auto* bc = box->AddComponent<BoxCollider2D>();
  bc->size = {1, 1};
  bc->offset = {3, 0};
  box->transform.localScale = {-2, 1};  // half width 1, centre at -6
  EXPECT_TRUE(bc->OverlapPoint({-6.9f, 0}));
  EXPECT_FALSE(bc->OverlapPoint({6, 0}));
  // Circle against box, near a corner and past it.
  m->transform.localScale = {1, 1};
  mc->offset = {0, 0};
  m->transform.localPosition = {1.2f, 1.2f};
  EXPECT_TRUE(Physics2D::Overlap(*mc, *ca));  // corner (1,1) is 0.28 away
  m->transform.localPosition = {1.3f, 1.3f};  // 0.42 away
  EXPECT_FALSE(Physics2D::Overlap(*mc, *ca));
}

TEST_F(PhysicsTest, EnterAndExitReachBothSidesWithTags) {
  auto* zone = Box("Zone", {0, 0}, {2, 2}, true);
  auto* player = Box("Body", {5, 0}, {1, 1}, false);
  player->tag = "Player";
  Step();
  EXPECT_TRUE(g_log.empty());
  player->transform.localPosition = {1.4f, 0};
  Step();
  std::vector<std::string> want{"Zone enter Body/Player", "Body enter Zone/"};
  EXPECT_EQ(g_log, want);
  EXPECT_TRUE(Physics2D::IsTouching(*zone->GetComponent<Collider2D>(), *player->GetComponent<Collider2D>()));
  g_log.clear();
  Step(3);  // staying inside says nothing
  EXPECT_TRUE(g_log.empty());
  player->transform.localPosition = {3, 0};
  Step();
  want = {"Zone exit Body", "Body exit Zone"};
  EXPECT_EQ(g_log, want);
  // Two solid colliders never make a contact.
  g_log.clear();
  zone->GetComponent<BoxCollider2D>()->isTrigger = false;
  player->transform.localPosition = {0, 0};
  Step();
  EXPECT_TRUE(g_log.empty());
}

TEST_F(PhysicsTest, DeactivatingOrDestroyingEndsContactsSafely) {
  auto* zone = Box("Zone", {0, 0}, {2, 2}, true);
  auto* a = Box("A", {0, 0}, {1, 1}, false);
  auto* b = Box("B", {0.2f, 0}, {1, 1}, false);
  // The zone's listener switches B off and destroys A while being told of A.
  zone->GetComponent<Listener>()->onEnter = [&](Collider2D* other) {
    if (other->gameObject() == a) {
      b->SetActive(false);
      GameObject::Destroy(a);
    }
  };
  Step();
  // A's side was destroyed before its turn and B was switched off before the zone heard of it.
  std::vector<std::string> want{"Zone enter A/"};
  EXPECT_EQ(g_log, want);
  g_log.clear();
  Step();  // A is gone now: the zone hears its exit without it; B never entered, so no exit
  want = {"Zone exit (gone)"};
  EXPECT_EQ(g_log, want);
  g_log.clear();
  zone->GetComponent<Listener>()->onEnter = nullptr;
  b->SetActive(true);
  Step();
  want = {"Zone enter B/", "B enter Zone/"};
  EXPECT_EQ(g_log, want);
  g_log.clear();
  zone->SetActive(false);  // the switched-off side hears nothing; the other hears the exit
  Step();
  want = {"B exit Zone"};
  EXPECT_EQ(g_log, want);
  EXPECT_EQ(Log::ErrorCount(), 0);
}

}  // namespace
