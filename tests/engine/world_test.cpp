// World space: the camera's mapping and 2D collider point tests.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Physics2D.h"
#include "engine/SpriteRenderer.h"
#include "support/RenderFixture.h"

using namespace eng;

namespace {

using WorldTest = testsupport::RenderTest;

TEST_F(WorldTest, CameraMapsWorldToScreenAndBack) {
  Camera* cam = nullptr;
  LoadScene([&](Scene&) {
    auto* g = GameObject::Create("Camera");
    g->transform.localPosition = {3, -2};
    cam = g->AddComponent<Camera>();
    cam->orthographicSize = 4;  // 8 units tall: 90 px a unit
  });
  EXPECT_EQ(Camera::Main(), cam);
  EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 90);
  struct Case {
    Vec2 world, screen;
  };
  const Case cases[] = {
      {{3, -2}, {640, 360}},           // the camera's position is the frame's centre
      {{3, 2}, {640, 0}},              // orthographicSize up is the top edge
      {{4, -3}, {730, 450}},           // world y up is screen y down
      {{3 - 64.f / 9, -2}, {0, 360}},  // 16:9: half width = size * 16/9
  };
  for (const Case& c : cases) {
    Vec2 s = cam->WorldToScreen(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
    Vec2 back = cam->ScreenToWorld(s);
    EXPECT_NEAR(back.x, c.world.x, 1e-4f);
    EXPECT_NEAR(back.y, c.world.y, 1e-4f);
  }
  Rect view = cam->WorldView();
  EXPECT_NEAR(view.h, 8, 1e-4f);
  EXPECT_NEAR(view.w, 8 * 16.f / 9, 1e-4f);
}

TEST_F(WorldTest, OverlapPointFindsTheTopmostColliderLikeDrawing) {
  Collider2D *back = nullptr, *front = nullptr, *later = nullptr, *turned = nullptr;
  LoadScene([&](Scene&) {
    GameObject::Create("Camera")->AddComponent<Camera>();
    auto* f = GameObject::Create("Front");
    auto* fs = f->AddComponent<SpriteRenderer>(Sprite("shape:rect"));
    fs->size = {2, 2};
    fs->sortingOrder = 5;
    front = f->AddComponent<BoxCollider2D>();  // sized from its sprite
    auto* b = GameObject::Create("Back");
    b->AddComponent<SpriteRenderer>(Sprite("shape:rect"))->size = {4, 4};
    back = b->AddComponent<BoxCollider2D>();
    // No sprite: order 0 like Back, but later in the tree.
    auto* l = GameObject::Create("Later");
    l->transform.localPosition = {0.8f, 0};
    auto* circle = l->AddComponent<CircleCollider2D>();
    circle->radius = 0.25f;
    later = circle;
    // A long thin box turned 90 degrees stands upright.
    auto* t = GameObject::Create("Turned");
    t->transform.localPosition = {-6, 0};
    t->transform.localRotation = 90;
    auto* box = t->AddComponent<BoxCollider2D>();
    box->size = {4, 0.5f};
    turned = box;
  });
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), front);
  EXPECT_EQ(Physics2D::OverlapPoint({1.8f, 1.8f}), back);
  EXPECT_EQ(Physics2D::OverlapPoint({0.8f, 0}), front);  // inside Front's 2x2 and Later's circle: order 5 wins
  EXPECT_EQ(Physics2D::OverlapPoint({1.6f, -1.5f}), back);
  EXPECT_EQ(Physics2D::OverlapPoint({5, 5}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({-6, 1.8f}), turned);
  EXPECT_EQ(Physics2D::OverlapPoint({-4.5f, 0}), nullptr);
  auto all = Physics2D::OverlapPointAll({0.7f, 0.1f});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], front);
  EXPECT_EQ(all[1], later);
  EXPECT_EQ(all[2], back);
  // Inactive objects and disabled colliders are not hit.
  front->gameObject()->SetActive(false);
  later->SetEnabled(false);
  EXPECT_EQ(Physics2D::OverlapPoint({0.7f, 0.1f}), back);
}

TEST_F(WorldTest, SpriteScreenRectFollowsScalePivotAndFlip) {
  SpriteRenderer* sr = nullptr;
  LoadScene([&](Scene&) {
    GameObject::Create("Camera")->AddComponent<Camera>();  // 72 px a unit
    auto* g = GameObject::Create("Door");
    g->transform.localPosition = {1, 0};
    g->transform.localScale = {-2, 1};
    sr = g->AddComponent<SpriteRenderer>(Sprite("shape:rect"));
    sr->size = {1, 1};
    sr->sprite.pivot = {0, 0};  // bottom-left corner on the position
  });
  Rect r;
  ASSERT_TRUE(sr->ScreenRect(r));
  // Mirrored by the negative scale: it extends two units to the left of x = 1, one unit up.
  EXPECT_NEAR(r.x, 640 + (1 - 2) * 72, 0.01f);
  EXPECT_NEAR(r.w, 144, 0.01f);
  EXPECT_NEAR(r.y, 360 - 72, 0.01f);
  EXPECT_NEAR(r.h, 72, 0.01f);
}

TEST_F(WorldTest, ANegativeScaleMirrorsPicturesChildrenAndColliders) {
  GameObject* body = nullptr;
  LoadScene([&](Scene&) {
    GameObject::Create("Camera")->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};  // 72 px a unit
    body = GameObject::Create("Body");
    auto* tri = body->AddComponent<SpriteRenderer>(Sprite("shape:triangle"));  // apex up
    tri->size = {4, 4};
    tri->color = {0, 1, 0, 1};
    auto* nose = GameObject::Create("Nose", body);
    nose->transform.localPosition = {4, 0};
    auto* n = nose->AddComponent<SpriteRenderer>(Sprite("shape:rect"));
    n->size = {1, 1};
    n->color = {1, 0, 0, 1};
    nose->AddComponent<BoxCollider2D>();
  });
  body->transform.localScale = {-1, -1};  // turned round and upside down
  Capture();
  EXPECT_GT(Renderer::ReadPixel(640 - 288, 360).r, 200);  // the nose on the other side
  EXPECT_LT(Renderer::ReadPixel(640 + 288, 360).r, 50);
  EXPECT_GT(Renderer::ReadPixel(640 - 130, 360 - 130).g, 200);  // apex down: the top corners filled
  EXPECT_LT(Renderer::ReadPixel(640 - 130, 360 + 130).g, 50);
  EXPECT_EQ(Physics2D::OverlapPoint({-4, 0}), body->Find("Nose")->GetComponent<Collider2D>());
  EXPECT_EQ(Physics2D::OverlapPoint({4, 0}), nullptr);
}

}  // namespace
