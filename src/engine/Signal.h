#pragma once
// A list of callbacks that fire together: UI events such as Button::onClick and
// Toggle::onValueChanged, window focus, scene changes, story events, the display language.
//
// Connect hands back a Connection that removes the listener when it goes, so a component that
// listens keeps the Connection as a member and is let go with it, the way its tweens and routines
// are. AddListener (an id for RemoveListener) is for listeners that live as long as the signal,
// such as a button's own handlers wired by a scene builder. Invoke calls a snapshot of the list,
// so a listener may add or remove listeners (its own included) while it runs; a listener removed
// during an Invoke is not called later in that Invoke. A Connection may outlive its signal.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

namespace signal_internal {
struct List {
  virtual ~List() = default;
  virtual void Remove(int id) = 0;
};
}  // namespace signal_internal

class Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<signal_internal::List> list, int id) : list_(std::move(list)), id_(id) {}
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Connection(Connection&& o) noexcept : list_(std::move(o.list_)), id_(std::exchange(o.id_, 0)) {}
  Connection& operator=(Connection&& o) noexcept {
    if (this != &o) {
      Disconnect();
      list_ = std::move(o.list_);
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  ~Connection() { Disconnect(); }

  void Disconnect() {
    if (auto list = list_.lock()) list->Remove(id_);
    list_.reset();
    id_ = 0;
  }
  bool Connected() const { return id_ != 0 && !list_.expired(); }

 private:
  std::weak_ptr<signal_internal::List> list_;
  int id_ = 0;
};

template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;

  Signal() = default;
  // A copy starts with no listeners: a listener belongs to the signal it was given to.
  Signal(const Signal&) : Signal() {}
  Signal& operator=(const Signal&) { return *this; }

  [[nodiscard]] Connection Connect(Fn fn) { return Connection(list_, AddListener(std::move(fn))); }

  int AddListener(Fn fn) {
    int id = list_->nextId++;
    list_->entries.push_back(std::make_shared<Slot>(Slot{id, std::move(fn)}));
    return id;
  }
  void RemoveListener(int id) { list_->Remove(id); }
  void RemoveAllListeners() {
    for (auto& slot : list_->entries) slot->live = false;
    list_->entries.clear();
  }
  bool HasListeners() const { return !list_->entries.empty(); }

  void Invoke(Args... args) const {
    // The snapshot keeps each slot alive, so a callback that removes itself finishes safely; a
    // slot removed meanwhile is marked and skipped.
    auto snapshot = list_->entries;
    for (auto& slot : snapshot)
      if (slot->live && slot->fn) slot->fn(args...);
  }

 private:
  struct Slot {
    int id;
    Fn fn;
    bool live = true;
  };
  struct List final : signal_internal::List {
    std::vector<std::shared_ptr<Slot>> entries;
    int nextId = 1;
    void Remove(int id) override {
      std::erase_if(entries, [id](const std::shared_ptr<Slot>& slot) {
        if (slot->id != id) return false;
        slot->live = false;
        return true;
      });
    }
  };
  std::shared_ptr<List> list_ = std::make_shared<List>();
};

}  // namespace eng
