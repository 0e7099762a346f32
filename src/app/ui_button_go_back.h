#pragma once
// The back button: a lockable navigation button; the Escape key reads its load type.
#include "app/ui_button_navigation_base.h"
