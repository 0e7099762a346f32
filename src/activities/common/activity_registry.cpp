#include "activities/common/activity_registry.h"

#include <algorithm>

#include "engine/log.h"

ActivityRegistry& ActivityRegistry::Instance() {
  static ActivityRegistry registry;
  return registry;
}

bool ActivityRegistry::Add(ActivityRegistration registration) {
  if (registration.PageType.empty()) {
    engine::LogError("ActivityRegistry: an activity without a page type");
    return false;
  }
  if (Find(registration.PageType)) {
    engine::LogError("ActivityRegistry: " + registration.PageType + " is registered already");
    return false;
  }
  _activities.push_back(std::move(registration));
  const ActivityRegistration& added = _activities.back();
  for (engine::TypeRegistry* types : _typesServed)
    if (added.RegisterTypes) added.RegisterTypes(*types);
  if (added.SetServices && _services != ActivityServices{}) added.SetServices(_services);
  return true;
}

const ActivityRegistration* ActivityRegistry::Find(std::string_view pageType) const {
  auto it = std::find_if(_activities.begin(), _activities.end(),
                         [&](const ActivityRegistration& a) { return a.PageType == pageType; });
  return it == _activities.end() ? nullptr : &*it;
}

void ActivityRegistry::RegisterTypes(engine::TypeRegistry& types) {
  if (std::find(_typesServed.begin(), _typesServed.end(), &types) != _typesServed.end()) return;
  _typesServed.push_back(&types);
  for (const ActivityRegistration& a : _activities)
    if (a.RegisterTypes) a.RegisterTypes(types);
}

void ActivityRegistry::SetServices(const ActivityServices& services) {
  _services = services;
  for (const ActivityRegistration& a : _activities)
    if (a.SetServices) a.SetServices(_services);
}

void ActivityRegistry::ClearServices(const ActivityServices& services) {
  if (_services != services) return;
  SetServices(ActivityServices{});
}

void ActivityRegistry::Clear() {
  _activities.clear();
  _typesServed.clear();
  _services = {};
}
