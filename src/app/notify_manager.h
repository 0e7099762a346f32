#pragma once
// Start-up notifications, kept to what the entry point needs: a manager holds notifications by
// priority and shows none. Nothing in the game shows start-up popups yet.
#include <memory>
#include <vector>

#include "app/framework_services.h"

class OptionsProviderBase;

class NotifyBase {
 public:
  // The options store, set by the entry point at start-up.
  static std::shared_ptr<OptionsProviderBase>& Options;
  virtual ~NotifyBase() = default;
};

class NotifyManager {
 public:
  struct Entry {
    std::shared_ptr<NotifyBase> notify;
    int priority = 0;
    int status = 0;
  };

  void Add(std::shared_ptr<NotifyBase> notify, int priority, int status);
  void Init() { _initialized = true; }
  // Shows nothing: no notification here has a popup.
  void ShowPopUps() {}

  const std::vector<Entry>& Entries() const { return _entries; }
  bool IsInitialized() const { return _initialized; }

 private:
  std::vector<Entry> _entries;
  bool _initialized = false;
};
