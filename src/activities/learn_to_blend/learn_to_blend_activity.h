#pragma once
// The learn-to-blend activity's one entry point: what it adds to the game's activities.
class ActivityRegistry;

void RegisterLearnToBlendActivity(ActivityRegistry& activities);
