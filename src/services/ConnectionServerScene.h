#pragma once
// The connecting page: waits for the backend session, then opens the main menu; on a failure it
// says why (no internet / a problem with the server) with a retry button and a way back to the
// menu. Scene "ConnectionServer"; the options page opens it while the game is not online.
#include <memory>

#include "core/Scenes.h"

namespace eng {
class Scene;
class Text;
}  // namespace eng

class ConnectionServerScene : public SceneController {
 public:
  eng::Text* ErrorText = nullptr;
  eng::GameObject* ConnectingObj = nullptr;
  eng::GameObject* ErrorPage = nullptr;

  bool StartUp() override;
  void OnDestroy() override;
  void Connect();

  static constexpr const char* kSceneName = "ConnectionServer";
  // Opens the page under the fade page (from any scene once Core is up).
  static void Open();

 private:
  void onSucces();
  void onError(int err);
  // Answers of an attempt started here may come after the page has gone: they check this.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

void BuildConnectionServerScene(eng::Scene& scene);
