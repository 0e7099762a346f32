/*
 * Passes Path to the free function; the leading :: selects it over the member.
 */
#include "resources/asset_to_load.h"

#include "resources/resources_loader_base.h"

std::string AssetToLoad::PathWithoutExtension() const { return ::PathWithoutExtension(Path); }
