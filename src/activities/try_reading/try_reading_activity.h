#pragma once
// The try-reading activity's one entry point: what it adds to the game's activities.
class ActivityRegistry;

void RegisterTryReadingActivity(ActivityRegistry& activities);
