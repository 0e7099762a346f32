#pragma once
// Multicast events. Handlers run in attach order; a raise works on a snapshot, so handlers may
// subscribe and unsubscribe (themselves or others) while it runs. Removal is by token, or by a
// scoped Connection (Connect) that removes its handler when it goes.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/handle.h"

namespace engine {

using EventToken = uint64_t;

namespace detail {
// What a connection knows of its event: it outlives neither, and it is shared so that either may
// go first.
class EventCore {
 public:
  virtual ~EventCore() = default;
  virtual bool Disconnect(EventToken token) = 0;
  virtual bool Has(EventToken token) const = 0;
};
}  // namespace detail

// Owns one handler of one event: moving hands it on, dropping it (or Disconnect) removes the
// handler. Safe when the event is gone first. A handler removed during a raise does not run later
// in that raise.
class [[nodiscard]] Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<detail::EventCore> core, EventToken token) : _core(std::move(core)), _token(token) {}
  Connection(Connection&& other) noexcept : _core(std::move(other._core)), _token(std::exchange(other._token, 0)) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      _core = std::move(other._core);
      _token = std::exchange(other._token, 0);
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Disconnect(); }

  void Disconnect() {
    if (auto core = _core.lock()) core->Disconnect(_token);
    _core.reset();
    _token = 0;
  }
  // The event lives and still holds the handler.
  bool Connected() const {
    auto core = _core.lock();
    return core && core->Has(_token);
  }

 private:
  std::weak_ptr<detail::EventCore> _core;
  EventToken _token = 0;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  // A copy takes the plain handlers only: a connected one belongs to its connection's event.
  Event(const Event& other) { CopyFrom(other); }
  Event& operator=(const Event& other) {
    if (this != &other) {
      Clear();
      CopyFrom(other);
    }
    return *this;
  }
  // Connections follow the handlers they own.
  Event(Event&&) noexcept = default;
  Event& operator=(Event&& other) noexcept {
    if (this != &other) {
      Clear();
      _core = std::move(other._core);
    }
    return *this;
  }
  ~Event() { Clear(); }

  EventToken Add(Handler handler) { return Attach(std::move(handler), false, nullptr)->token; }
  EventToken operator+=(Handler handler) { return Add(std::move(handler)); }

  // The handler stays until the connection goes.
  Connection Connect(Handler handler) {
    const EventToken token = Attach(std::move(handler), true, nullptr)->token;
    return Connection(_core, token);
  }
  // The same, and the handler never runs once receiver is destroyed, even before the connection
  // goes (a receiver's memory outlives its destruction until the end of the frame).
  Connection Connect(const Entity* receiver, Handler handler) {
    const EventToken token = Attach(std::move(handler), true, receiver)->token;
    return Connection(_core, token);
  }

  bool Remove(EventToken token) { return _core && _core->Disconnect(token); }
  void operator-=(EventToken token) { Remove(token); }
  bool Contains(EventToken token) const { return _core && _core->Has(token); }

  void Clear() {
    if (!_core) return;
    for (auto& e : _core->entries) e->removed = true;
    auto gone = std::move(_core->entries);
    _core->entries.clear();
  }
  size_t Count() const { return _core ? _core->entries.size() : 0; }
  bool Empty() const { return Count() == 0; }

  // Every handler attached when the raise began runs, even one removed by an earlier handler
  // (the snapshot holds it alive), as a multicast delegate does; a connected handler removed so,
  // or whose receiver died, does not.
  void Raise(Args... args) const {
    if (!_core || _core->entries.empty()) return;
    auto snapshot = _core->entries;
    for (const auto& e : snapshot) {
      if (e->scoped && (e->removed || (e->hasReceiver && !e->receiver))) continue;
      e->handler(args...);
    }
  }
  void operator()(Args... args) const { Raise(args...); }

 private:
  struct Entry {
    EventToken token = 0;
    Handler handler;
    bool scoped = false;
    bool removed = false;
    bool hasReceiver = false;
    Handle<const Entity> receiver;
  };
  struct Core final : detail::EventCore {
    std::vector<std::shared_ptr<Entry>> entries;
    EventToken nextToken = 0;
    bool Disconnect(EventToken token) override {
      for (auto it = entries.begin(); it != entries.end(); ++it) {
        if ((*it)->token == token) {
          // Freed after the erase: a handler's captures may disconnect others as they go.
          std::shared_ptr<Entry> gone = std::move(*it);
          gone->removed = true;
          entries.erase(it);
          return true;
        }
      }
      return false;
    }
    bool Has(EventToken token) const override {
      for (const auto& e : entries)
        if (e->token == token) return true;
      return false;
    }
  };

  const std::shared_ptr<Entry>& Attach(Handler handler, bool scoped, const Entity* receiver) {
    if (!_core) _core = std::make_shared<Core>();
    auto entry = std::make_shared<Entry>();
    entry->token = ++_core->nextToken;
    entry->handler = std::move(handler);
    entry->scoped = scoped;
    entry->hasReceiver = receiver != nullptr;
    entry->receiver = receiver;
    _core->entries.push_back(std::move(entry));
    return _core->entries.back();
  }
  void CopyFrom(const Event& other) {
    if (!other._core) return;
    if (!_core) _core = std::make_shared<Core>();
    _core->nextToken = other._core->nextToken;
    for (const auto& e : other._core->entries)
      if (!e->scoped) _core->entries.push_back(e);
  }

  // Made at the first handler; shared with the connections.
  std::shared_ptr<Core> _core;
};

}  // namespace engine
