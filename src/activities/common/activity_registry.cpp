/*
 * Holds the activities in the order they were added and brings them together with type registries
 * and services, whichever comes first. Type registries and the last services are remembered, so an
 * activity added later is taught and served at once. The type registries are kept by address and
 * must outlive any later Add.
 */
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
  for (engine::TypeRegistry* types : _typesServed) Teach(added, *types);
  // While the stored services are still the empty default, the new activity gets no call;
  // SetServices reaches it later.
  if (added.SetServices && _services != ActivityServices{}) added.SetServices(_services);
  return true;
}

bool ActivityRegistry::Remove(std::string_view pageType) {
  auto it = std::find_if(_activities.begin(), _activities.end(),
                         [&](const ActivityRegistration& a) { return a.PageType == pageType; });
  if (it == _activities.end()) return false;
  _activities.erase(it);
  return true;
}

void ActivityRegistry::Teach(const ActivityRegistration& activity, engine::TypeRegistry& types) {
  // A type registry refuses a type registered twice; an activity removed and added again (tests)
  // must not teach it again.
  if (activity.RegisterTypes && _taught.insert({activity.PageType, &types}).second) activity.RegisterTypes(types);
}

// The pointer leads into the vector, so a later Add or Remove may invalidate it; use it at once.
const ActivityRegistration* ActivityRegistry::Find(std::string_view pageType) const {
  auto it = std::find_if(_activities.begin(), _activities.end(),
                         [&](const ActivityRegistration& a) { return a.PageType == pageType; });
  return it == _activities.end() ? nullptr : &*it;
}

void ActivityRegistry::RegisterTypes(engine::TypeRegistry& types) {
  if (std::find(_typesServed.begin(), _typesServed.end(), &types) != _typesServed.end()) return;
  _typesServed.push_back(&types);
  for (const ActivityRegistration& a : _activities) Teach(a, types);
}

void ActivityRegistry::SetServices(const ActivityServices& services) {
  _services = services;
  for (const ActivityRegistration& a : _activities)
    if (a.SetServices) a.SetServices(_services);
}

void ActivityRegistry::ClearServices(const ActivityServices& services) {
  // If a second application has set different services before the first clears its own, the
  // comparison fails and the newer ones stay.
  if (_services != services) return;
  SetServices(ActivityServices{});
}
