#pragma once
// The banner template a lockable button uses when it names none (the entry point sets it at
// start-up).
#include "engine/serialize/template_ref.h"

class ChildLockDefaults {
 public:
  static const engine::TemplateRef& ChildLockTemplate() { return _template; }
  static void SetChildLockTemplate(engine::TemplateRef ref) { _template = std::move(ref); }

 private:
  static inline engine::TemplateRef _template;
};
