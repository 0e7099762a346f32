#pragma once
// Builds pages kept in files of their own below the entry point. It must come before the entry
// point's object in the scene, so that the pages exist when the entry point gathers its pages.
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene_object.h"
#include "engine/serialize/template_ref.h"

class PageTemplates : public engine::Component {
 public:
  const char* TypeName() const override { return "PageTemplates"; }

  // The entry point's object.
  engine::Handle<engine::SceneObject> Target;
  std::vector<engine::TemplateRef> Pages;
  // The first page built becomes the entry point's start page.
  bool FirstIsStartPage = false;

 protected:
  void OnCreate() override;
};
