#pragma once
// The news notification: one instance for the run. Its fetch is started only when a news address
// is set; this build has no web client, so the fetch logs the address and ends.
#include <memory>
#include <string>

#include "app/notify_manager.h"
#include "engine/routine.h"

class EntryPointBase;

class NewsNotify : public NotifyBase {
 public:
  static constexpr int Priority = 20;

  static std::shared_ptr<NewsNotify> Instance();

  engine::Routine Fetch(std::string address, EntryPointBase* entryPoint);
  int FetchCount() const { return _fetchCount; }

 private:
  int _fetchCount = 0;
};
