#pragma once
// A list of listeners an interface element calls (a button's clicks, a slider's changes).
#include <functional>
#include <utility>
#include <vector>

namespace mb {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for remove().
  int add(Listener listener) {
    listeners_.push_back({++lastId_, std::move(listener)});
    return lastId_;
  }
  void remove(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void removeAll() { listeners_.clear(); }
  size_t count() const { return listeners_.size(); }

  // Calls every listener present when the call began (a listener may add or remove some).
  void invoke(Args... args) const {
    const std::vector<Entry> now = listeners_;
    for (const Entry& e : now) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int lastId_ = 0;
};

}  // namespace mb
