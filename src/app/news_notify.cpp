/*
 * Counts and logs a request for news without sending one, then ends after a frame's wait.
 */
#include "app/news_notify.h"

#include "engine/log.h"

std::shared_ptr<NewsNotify> NewsNotify::Instance() {
  static std::shared_ptr<NewsNotify> instance = std::make_shared<NewsNotify>();
  return instance;
}

// The address is taken by value, so the coroutine keeps its own copy while suspended.
engine::Routine NewsNotify::Fetch(std::string address, EntryPointBase* entryPoint) {
  ++_fetchCount;
  engine::Log("NewsNotify: no web client in this build, news not fetched from " + address);
  co_await engine::NextFrame();
}
