#pragma once
// Stands in for the page that owns a strip in the demo scene: lays the strip out when it starts.
#include "engine/component.h"
#include "engine/handle.h"
#include "ui_kit/strip_manager.h"

namespace engine {
class TypeRegistry;
}

class StripDemo : public engine::Component {
 public:
  const char* TypeName() const override { return "StripDemo"; }
  static void RegisterType(engine::TypeRegistry& registry);

  engine::Handle<StripManager> Manager;

 protected:
  void OnStart() override;
};
