#pragma once
// A list of callbacks that fire together: UI events such as Button::onClick and
// Toggle::onValueChanged. AddListener returns an id for RemoveListener. Invoke calls a snapshot
// of the list, so a listener may add or remove listeners (its own included) while it runs.
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;

  int AddListener(Fn fn) {
    int id = nextId_++;
    listeners_.push_back({id, std::move(fn)});
    return id;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  bool HasListeners() const { return !listeners_.empty(); }

  void Invoke(Args... args) const {
    auto snapshot = listeners_;
    for (auto& e : snapshot)
      if (e.fn) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Fn fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace eng
