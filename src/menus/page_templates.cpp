/*
 * On creation, instantiates each template in Pages under Target and can hand the first copy to the
 * entry point as its start page.
 */
#include "menus/page_templates.h"

#include "app/entry_point_base.h"
#include "engine/log.h"

void PageTemplates::OnCreate() {
  engine::Component::OnCreate();
  if (!Target) {
    engine::LogError("PageTemplates: no target on " + Owner()->Name());
    return;
  }
  bool first = true;
  for (const auto& page : Pages) {
    engine::SceneObject* copy = page.Instantiate(Target.Get());
    if (!copy) {
      engine::LogError("PageTemplates: a page template could not be built");
      continue;
    }
    if (first && FirstIsStartPage) {
      if (auto* entry = Target->GetComponent<EntryPointBase>()) entry->SetStartPage(copy);
      else engine::LogError("PageTemplates: no entry point on " + Target->Name());
    }
    // Reached only after a successful build: if template 0 fails, template 1 still counts as
    // first.
    first = false;
  }
}
