#pragma once
// Builds hand hints from templates: each template is a hint's container with the hint inside.
#include <typeinfo>
#include <vector>

#include "engine/component.h"
#include "engine/serialize/template_ref.h"
#include "ui_kit/hand_hint_base.h"

class HandHintFactory : public engine::Component {
 public:
  const char* TypeName() const override { return "HandHintFactory"; }

  std::vector<engine::TemplateRef> HintTemplates;

  // A new hint of exactly type T from the first template holding one, its container parented
  // under this object at local zero, scale one; null (logged) when no template holds one.
  template <class T>
  T* CreateHint() {
    return static_cast<T*>(CreateHint(typeid(T)));
  }

 private:
  HandHintBase* CreateHint(const std::type_info& type);
};
