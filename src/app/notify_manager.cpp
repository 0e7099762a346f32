#include "app/notify_manager.h"

#include <algorithm>

std::shared_ptr<OptionsProviderBase>& NotifyBase::Options = FrameworkServices::Instance().NotifyOptions;

void NotifyManager::Add(std::shared_ptr<NotifyBase> notify, int priority, int status) {
  if (!notify) return;
  // Highest priority first; equal priorities keep their order of adding.
  auto at = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.priority < priority; });
  _entries.insert(at, Entry{std::move(notify), priority, status});
}
