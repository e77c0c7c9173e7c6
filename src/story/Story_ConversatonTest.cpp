/*
 * Plays one conversation for inspection and can follow it with a question menu.
 * BuildConversationTestScene paints a backdrop on a fresh canvas, then hands that canvas to
 * BuildConversationUi, which adds the menu and the conversation layer. The component that starts
 * the talk is created only when the scene's values name a conversation.
 */
#include "story/Story_ConversatonTest.h"

#include "core/UiKit.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SceneValues.h"
#include "narrative/ConversationSystem.h"
#include "narrative/MultiQuestion.h"
#include "narrative/PersianChar.h"

void Story_ConversatonTest::Start() {
  Invoke("Play", 0.5f, [this] {
    auto* cs = Conversation::ConversationSystem::Instance();
    if (!cs) return;
    // Copied so that the end callback holds its own string and does not depend on this component
    // still existing.
    std::string questions = thenQuestions;
    cs->PlayConversation(testConversation, [questions](bool ok) {
      auto* menu = MultiQuestion::MultiQuestionSystem::Instance();
      // The questions follow only a conversation that reported success.
      if (!ok || questions.empty() || !menu) return;
      if (auto data = MultiQuestion::MultiQuestionData::Load(questions)) menu->PlayMultiQuestion(data, nullptr);
    });
  });
}

void BuildConversationTestScene(eng::Scene& scene) {
  using uikit::Rgb;
  eng::Renderer::SetClearColor(Rgb(0x9F, 0xC9, 0xE8));
  auto* canvas = eng::GameObject::Create("Canvas");
  canvas->AddComponent<eng::Canvas>()->sortOrder = 10;
  canvas->AddComponent<eng::RectTransform>()->Stretch();

  // A shop front in the street: sky, wall, awning, window, door and pavement.
  auto* back = uikit::Fill(canvas, "Street");
  uikit::Box(back, "Sky", {0, 0, 1280, 720}, Rgb(0x9F, 0xC9, 0xE8));
  uikit::Box(back, "Wall", {0, 120, 1280, 480}, Rgb(0xD9, 0xB7, 0x8A));
  // Ten strips of 92 in alternating colours, running from x 180 to 1100.
  for (int i = 0; i < 10; ++i)
    uikit::Box(back, "Awning" + std::to_string(i), {180.f + i * 92, 150, 92, 60},
               i % 2 ? Rgb(0xF4, 0xA3, 0x00) : Rgb(0xB5, 0x52, 0x3B));
  uikit::Box(back, "Window", {220, 250, 460, 260}, Rgb(0x5B, 0x3A, 0x29), "roundrect");
  uikit::Box(back, "Glass", {236, 266, 428, 228}, Rgb(0xFF, 0xE9, 0xB8));
  const char* goods[] = {"🍚", "🫘", "🌶️", "🍵", "🧄", "🍯"};
  // Six goods 66 apart: the last starts at 586 and ends at 646, inside the glass, which ends at
  // 664.
  for (int i = 0; i < 6; ++i) uikit::Emoji(back, "Goods", {256.f + i * 66, 300, 60, 60}, goods[i]);
  uikit::Box(back, "Door", {780, 260, 200, 340}, Rgb(0x6E, 0x44, 0x2C), "roundrect");
  uikit::Box(back, "Sign", {430, 60, 420, 80}, Rgb(0x3D, 0x2B, 0x1F), "roundrect");
  uikit::Label(back, "SignText", {430, 60, 420, 80}, saffron::PersianChar::ScreenPersianText("بقالی آقا رحیم"), 40,
               Rgb(0xFF, 0xD1, 0x66), true);
  uikit::Box(back, "Pavement", {0, 600, 1280, 120}, Rgb(0x8C, 0x86, 0x7E));

  BuildConversationUi(canvas, scene);
}

void BuildConversationUi(eng::GameObject* canvas, const eng::Scene& scene) {
  MultiQuestion::BuildQuestionMenu(canvas);
  Conversation::BuildConversationLayer(canvas);
  eng::SceneValues values(scene);
  std::string conversation = values.Text("Story_ConversatonTest/testConversation", "");
  // The menu and the layer are already built here, so a scene without a test conversation still
  // has both.
  if (conversation.empty()) return;
  auto* test = eng::GameObject::Create("ConversationTest")->AddComponent<Story_ConversatonTest>();
  // Setting the fields after AddComponent is early enough, because they are read when the
  // half-second delay has passed.
  test->testConversation = conversation;
  test->thenQuestions = values.Text("Story_ConversatonTest/thenQuestions", "");
}
