/*
 * Draws chosen avatars side by side into one picture for a person to look at, and checks nothing
 * itself. PEEK holds a comma-separated list of avatar ids; without it the test skips. The rigs are
 * collected while the scene loads, since the optional FACE and TALK animations are set on them
 * afterwards, before time is stepped by T seconds (0.3 by default) and the frame is saved.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include "engine/AvatarRig.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "narrative/Avatars.h"
#include "narrative/Cast.h"
#include "support/RenderFixture.h"
using namespace eng;
using namespace Conversation;
class AvatarPeek : public testsupport::RenderTest {};
TEST_F(AvatarPeek, Peek) {
  const char* env = std::getenv("PEEK");
  if (!env) GTEST_SKIP();
  std::string ids = env; std::vector<std::string> list; size_t s=0;
  while (true) { auto c = ids.find(',', s); list.push_back(ids.substr(s, c==std::string::npos? c : c-s)); if (c==std::string::npos) break; s=c+1; }
  const char* face = std::getenv("FACE");
  std::vector<AvatarRig*> rigs;
  LoadScene([&](Scene&) {
    auto* canvas = GameObject::Create("Canvas"); canvas->AddComponent<Canvas>();
    auto* bg = GameObject::Create("Bg", canvas); bg->AddComponent<RectTransform>()->Stretch();
    bg->AddComponent<Image>()->color = Color::FromHex("#3b2a4a");
    for (size_t i = 0; i < list.size(); ++i) {
      auto* cell = GameObject::Create("C" + std::to_string(i), canvas);
      // Each cell sits 320 further along x than the one before, so the third id starts at 640.
      cell->AddComponent<RectTransform>()->Place({0, 0}, {320.f * i, 160}, {320, 400});
      cell->GetComponent<RectTransform>()->pivot = {0, 0};
      rigs.push_back(BuildAvatar(list[i], cell));
    }
  });
  for (auto* r : rigs) { if (face) r->SetAnimation(kTrackFace, face, true); if (std::getenv("TALK")) r->SetAnimation(kTrackMouth, "talking", true); }
  StepSeconds(std::getenv("T") ? std::atof(std::getenv("T")) : 0.3f);
  Renderer::SaveScreenshot("/tmp/peek.png");
}
