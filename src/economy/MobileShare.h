#pragma once
// The share sheet, for the game: a text with an optional picture, or a screenshot of the screen as
// it stands. The picture goes to the sheet as a PNG file named "Image.png" in the data folder (the
// screenshot is saved there too); `result` hears true only when the sheet reports a share.
// One instance under the Core root.
#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"

class MobileShare : public eng::Component {
 public:
  static constexpr const char* kImageName = "Image.png";

  static MobileShare* Instance() { return _refrence; }
  void Awake() override { _refrence = this; }
  void OnDestroy() override {
    if (_refrence == this) _refrence = nullptr;
  }

  // `image`: a PNG file to attach, or empty for text only.
  void Share(const std::string& image, const std::string& subject, const std::string& body,
             std::function<void(bool)> result);
  // Waits for the frame to be drawn, saves the whole screen as Image.png and shares it.
  void ShareScreenShot(const std::string& subject, const std::string& body, std::function<void(bool)> result);

  // Where the attached picture is written: <data folder>/Image.png.
  static std::string ImagePath();

 private:
  eng::Routine ScreenShotRoutine(std::string subject, std::string body, std::function<void(bool)> result);
  void Send(const std::string& attached, const std::string& subject, const std::string& body,
            std::function<void(bool)> result);
  static inline MobileShare* _refrence = nullptr;
};
