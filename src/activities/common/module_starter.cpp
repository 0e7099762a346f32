/*
 * Logs and returns on a null entry point; otherwise it clears the splash flag and resets both
 * screen templates to default-constructed references.
 */
#include "activities/common/module_starter.h"

#include "app/entry_point_base.h"
#include "engine/log.h"

void ModuleStarterBase::PrepareApp(EntryPointBase* entryPointBase) {
  if (!entryPointBase) {
    engine::LogError("ModuleStarterBase: PrepareApp without an entry point");
    return;
  }
  entryPointBase->ShowSplashScreen = false;
  entryPointBase->LoadingSplashScreenTemplate = ObjectTemplateRef();
  entryPointBase->SplashScreenTemplate = ObjectTemplateRef();
}
