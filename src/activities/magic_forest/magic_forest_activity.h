#pragma once
// The magic-forest activity's one entry point: what it adds to the game's activities.
class ActivityRegistry;

void RegisterMagicForestActivity(ActivityRegistry& activities);
