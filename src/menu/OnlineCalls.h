#pragma once
// The web requests of the menu's online features (gift codes, the promotion file and its
// pictures), behind one seam: the game's web layer (platform/Web.h) by default, a fake in tests.
// Answers arrive later on the main thread, never inside the call.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace onlinecalls {

// How a request failed, in the classes the screens turn into messages.
enum class Failure { None, NoConnection, ServerNotAvailable, Other };

struct Reply {
  Failure failure = Failure::None;
  std::string body;   // the answer's bytes (empty on failure)
  std::string error;  // the transport's text for a failure
  bool ok() const { return failure == Failure::None; }
};

using Done = std::function<void(const Reply&)>;
using Form = std::vector<std::pair<std::string, std::string>>;

// Caps on an answer's size: texts, and pictures.
constexpr std::size_t kTextCap = std::size_t{256} << 10;
constexpr std::size_t kPictureCap = std::size_t{4} << 20;

struct Transport {
  std::function<void(const std::string& url, std::size_t maxBytes, Done)> get;
  std::function<void(const std::string& url, const Form& form, Done)> postForm;
};

// The transport in use. Set() replaces it (tests), Reset() goes back to the game's web layer.
Transport& Web();
void Set(Transport t);
void Reset();

// An empty address fails as having no connection, without asking the transport.
void Get(const std::string& url, Done done, std::size_t maxBytes = kTextCap);
void PostForm(const std::string& url, const Form& form, Done done);

}  // namespace onlinecalls
