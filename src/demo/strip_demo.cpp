/*
 * Redraws the assigned strip manager once when the component starts, or logs an error if none is
 * assigned.
 */
#include "demo/strip_demo.h"

#include "engine/log.h"
#include "engine/serialize/type_registry.h"

void StripDemo::OnStart() {
  Component::OnStart();
  if (StripManager* manager = Manager.Get())
    manager->Redraw();
  else
    engine::LogError("StripDemo: no Manager");
}

void StripDemo::RegisterType(engine::TypeRegistry& r) {
  r.RegisterComponent<StripDemo>("StripDemo").Field("Manager", &StripDemo::Manager);
}
