#pragma once
// Multicast events. Handlers run in attach order; a raise works on a snapshot, so handlers may
// subscribe and unsubscribe (themselves or others) while it runs. Removal is by token.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using EventToken = uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  EventToken Add(Handler handler) {
    EventToken t = ++_nextToken;
    _entries.push_back(std::make_shared<Entry>(Entry{t, std::move(handler)}));
    return t;
  }
  EventToken operator+=(Handler handler) { return Add(std::move(handler)); }

  bool Remove(EventToken token) {
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
      if ((*it)->token == token) {
        _entries.erase(it);
        return true;
      }
    }
    return false;
  }
  void operator-=(EventToken token) { Remove(token); }
  bool Contains(EventToken token) const {
    for (const auto& e : _entries)
      if (e->token == token) return true;
    return false;
  }

  void Clear() { _entries.clear(); }
  size_t Count() const { return _entries.size(); }
  bool Empty() const { return _entries.empty(); }

  // Every handler attached when the raise began runs, even one removed by an earlier handler
  // (the snapshot holds it alive), as a multicast delegate does.
  void Raise(Args... args) const {
    if (_entries.empty()) return;
    auto snapshot = _entries;
    for (const auto& e : snapshot) e->handler(args...);
  }
  void operator()(Args... args) const { Raise(args...); }

 private:
  struct Entry {
    EventToken token;
    Handler handler;
  };
  std::vector<std::shared_ptr<Entry>> _entries;
  EventToken _nextToken = 0;
};

}  // namespace engine
