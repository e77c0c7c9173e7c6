#pragma once
// Development helpers for conversations: a component that plays one conversation half a second
// after its first frame, and a bare scene around it ("ConversationTest": a shop front, the
// conversation layer and the question menu) to look at a conversation without walking the street.
#include <string>

#include "engine/Object.h"

namespace eng {
class Scene;
}

class Story_ConversatonTest : public eng::Component {
 public:
  std::string testConversation = "DataBases/Conversations/Shop_Greeting";
  // Opened when the conversation ends, when set (a question set's resource path).
  std::string thenQuestions;

  void Start() override;
};

void BuildConversationTestScene(eng::Scene& scene);

// The question menu and the conversation layer of a story scene, under its screen canvas. A scene
// whose values name "Story_ConversatonTest/testConversation" also gets the development component.
void BuildConversationUi(eng::GameObject* canvas, const eng::Scene& scene);
