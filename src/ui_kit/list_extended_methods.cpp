/*
 * Logs GetRandomItem's empty-list error here, so the template header need not include the logger.
 */
#include "ui_kit/list_extended_methods.h"

#include "engine/log.h"

void ListExtendedMethods::LogEmptyList() { engine::LogError("ListExtendedMethods::GetRandomItem: the list is empty"); }
