#pragma once
// Object templates are the engine's template references: a scene file or one of its subtrees, or
// a builder for scenes made in code. Each instantiation builds a new copy below a parent.
#include <functional>
#include <utility>

#include "engine/serialize/template_ref.h"

using ObjectTemplateRef = engine::TemplateRef;

struct FunctionTemplate {
  using Builder = engine::TemplateRef::Builder;
  static ObjectTemplateRef Make(Builder build) { return engine::TemplateRef::FromBuilder(std::move(build)); }
};
