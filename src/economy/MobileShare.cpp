/*
 * Hands a text and an optional picture to the platform's share sheet. Share and ShareScreenShot
 * both put the picture at ImagePath and end in Send, so a new picture overwrites the last one. A
 * picture that cannot be prepared is logged, and the text goes out without it.
 */
#include "economy/MobileShare.h"

#include <filesystem>
#include <system_error>

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "platform/Device.h"
#include "platform/Preferences.h"

std::string MobileShare::ImagePath() {
  std::string dir = platform::Storage::DataDir();
  if (dir.empty()) dir = platform::DefaultDataDir();
  return (std::filesystem::path(dir) / kImageName).string();
}

void MobileShare::Send(const std::string& attached, const std::string& subject, const std::string& body,
                       std::function<void(bool)> result) {
  // The callback may be empty: calling an empty std::function throws, so it is tested first.
  platform::Share(attached, subject, body, [result = std::move(result)](bool shared) {
    if (result) result(shared);
  });
}

void MobileShare::Share(const std::string& image, const std::string& subject, const std::string& body,
                        std::function<void(bool)> result) {
  std::string attached;
  if (!image.empty()) {
    const std::string target = ImagePath();
    // The same-file test comes first because copying a file onto itself fails, which would drop a
    // picture already in place.
    std::error_code ec;
    // Already the file to attach, or copied there.
    if (std::filesystem::equivalent(image, target, ec) ||
        std::filesystem::copy_file(image, target, std::filesystem::copy_options::overwrite_existing, ec)) {
      attached = target;
    } else {
      // The text still goes out; only the picture is missing.
      eng::Log::Error("MobileShare: could not attach the picture " + image + ": " + ec.message());
    }
  }
  Send(attached, subject, body, std::move(result));
}

void MobileShare::ShareScreenShot(const std::string& subject, const std::string& body,
                                  std::function<void(bool)> result) {
  StartCoroutine(ScreenShotRoutine(subject, body, std::move(result)));
}

// The strings are taken by value because the coroutine resumes a frame later, when references to
// the caller's strings could dangle.
eng::Routine MobileShare::ScreenShotRoutine(std::string subject, std::string body, std::function<void(bool)> result) {
  co_await eng::NextFrame();  // the frame that asked is drawn completely first
  const std::string path = ImagePath();
  if (eng::Renderer::SaveScreenshot(path)) {
    Send(path, subject, body, std::move(result));
  } else {
    eng::Log::Error("MobileShare: the screenshot could not be saved; sharing the text only");
    Send("", subject, body, std::move(result));
  }
}
