/*
 * Tells the type registry which fields of the resource components and their list records go by
 * which names. The records are described first, then the components whose lists hold them.
 */
#include "resources/resources_types.h"

#include "engine/serialize/type_registry.h"
#include "resources/alternative/resources_loader_deprecated.h"
#include "resources/resources_loader_settings_toolkit.h"

void RegisterResourcesTypes(engine::TypeRegistry& registry) {
  // Materials are not scene values; material entries are filled by the page's code.
  registry.RegisterStruct<ObjectToAttach>("ObjectToAttach")
      .Field("Component", &ObjectToAttach::Component)
      .Field("FieldName", &ObjectToAttach::FieldName)
      .Field("PositionsInCollection", &ObjectToAttach::PositionsInCollection)
      .Field("SpriteName", &ObjectToAttach::SpriteName);
  // LoadedTexture is not registered: the loads fill it at run time and the resets empty it.
  registry.RegisterStruct<AssetToLoad>("AssetToLoad")
      .Field("ObjectsToLoading", &AssetToLoad::ObjectsToLoading)
      .Field("AdditionalSceneObjects", &AssetToLoad::AdditionalSceneObjects)
      .Field("Path", &AssetToLoad::Path)
      .Field("IsExpandedInInspector", &AssetToLoad::IsExpandedInInspector);
  // The events and the accessor table are left out as well; the table is built again in OnCreate.
  registry.RegisterComponent<ResourcesLoaderSettingsBase>("ResourcesLoaderSettingsBase")
      .Field("DetectedImages", &ResourcesLoaderSettingsBase::DetectedImages)
      .Field("ImagesToLoad", &ResourcesLoaderSettingsBase::ImagesToLoad)
      .Field("DetectedMaterials", &ResourcesLoaderSettingsBase::DetectedMaterials)
      .Field("MaterialsToLoad", &ResourcesLoaderSettingsBase::MaterialsToLoad)
      .Field("LoadOnEnable", &ResourcesLoaderSettingsBase::LoadOnEnable)
      .Field("UnloadOnDisable", &ResourcesLoaderSettingsBase::UnloadOnDisable)
      .Field("UnloadOnNavigateFromCompleted", &ResourcesLoaderSettingsBase::UnloadOnNavigateFromCompleted);
  // The toolkit settings add no fields of their own and name the base as their parent type. They
  // differ only in the accessors they register.
  registry.RegisterComponent<ResourcesLoaderSettingsToolkit, ResourcesLoaderSettingsBase>("ResourcesLoaderSettingsToolkit");
  // This type describes its own fields.
  ResourcesLoaderDeprecated::RegisterType(registry);
}
