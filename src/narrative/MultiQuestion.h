#pragma once
// The question menu: the player picks, one after another, what to ask a character; each choice
// plays its answer conversation and is remembered for good (its button stays, disabled). The
// caller learns, when the menu closes, whether every question has been asked.
// Sets are read from assets/DataBases/Conversations/Questions/<ID>.json (format in README.md) and
// opened by code or by the story operation "Questions" (argument: the set's resource path).
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Signal.h"
#include "narrative/ConversationData.h"

namespace eng {
class Animator;
class Button;
class RectTransform;
class Text;
}  // namespace eng

namespace MultiQuestion {

class MultiQuestionData {
 public:
  struct Question {
    std::string id;  // ID + "-" + position
    std::string QuestionTitleCode;
    std::shared_ptr<Conversation::ConversationData> Data;
    std::string DataPath;
    bool Used() const;
    void SetUsed(bool v) const;
  };
  std::string ID;
  std::vector<Question> Questions;
  bool WithCloseQuestions = false;

  // Gives every question its id from ID and its position.
  void OnValidate();
  static std::shared_ptr<MultiQuestionData> FromJson(const nlohmann::json& j, const std::string& where);
  static std::shared_ptr<MultiQuestionData> Load(const std::string& resourcePath);
};

class UI_MultiQuestion_Button : public eng::Component {
 public:
  eng::GameObject* MyGameObject = nullptr;
  eng::RectTransform* MyRectTransform = nullptr;
  eng::Text* MyText = nullptr;
  int Index = 0;
  bool IsEnabled = false;
  eng::Button* MyButton = nullptr;
  eng::Animator* MyAnimator = nullptr;
  std::function<void(int)> OnChosen;  // the menu's OnClick

  void Init(int index, const std::string& text, float delay, bool isEnabled, eng::GameObject* RectParent);
  void OnClick();
  void PlayGoneAnimation(bool isClicked);

  // The button template: a rounded bar with a label, its animator and a tap bound to OnClick.
  static UI_MultiQuestion_Button* Make(eng::GameObject* parent);
};

class MultiQuestionSystem : public eng::Component {
 public:
  eng::GameObject* MyGameObject = nullptr;
  eng::GameObject* ParentOfButtonsRect = nullptr;
  eng::GameObject* Title = nullptr;  // "what shall I ask?", away while an answer plays
  bool answering = false;             // an answer is playing: the leaving buttons take no taps
  std::function<UI_MultiQuestion_Button*(eng::GameObject* parent)> Prefab = UI_MultiQuestion_Button::Make;
  float EachButtomDelay = 0.2f;
  float PcScale = 1;
  std::vector<UI_MultiQuestion_Button*> Buttons;
  std::shared_ptr<MultiQuestionData> _data;
  std::function<void(bool)> questionOnEndCall;
  eng::Signal<> OnStartMultiQuestion, OnEndMultiQuestion;
  // Turns the story character to a point; the city sets it.
  static inline std::function<void(eng::Vec2)> CharacterLookAtPoint;

  static MultiQuestionSystem* Instance() { return _refrence; }
  void Awake() override;
  void OnDestroy() override;

  void PlayMultiQuestion(std::shared_ptr<MultiQuestionData> data, eng::Vec2 targetPos, std::function<void(bool)> OnEnd);
  void PlayMultiQuestion(std::shared_ptr<MultiQuestionData> data, std::function<void(bool)> OnEnd);
  std::string GetText(const std::string& id) const;
  void OnClick(int index);
  void OnEndQuestion(int index);
  void DeactiveSystem();
  bool IsOpen() const { return _data != nullptr; }

 private:
  void InitButtons();
  static inline MultiQuestionSystem* _refrence = nullptr;
  eng::Connection _operation;
};

// The menu panel of a story scene, under a screen canvas (drawn over the conversation layer's
// place, under nothing else of it: a question's answer hides the menu while it plays).
MultiQuestionSystem* BuildQuestionMenu(eng::GameObject* canvas);

}  // namespace MultiQuestion
