#pragma once
// The rocket activity's one entry point: its scene types, tasks managers, reward part, content
// and services, added to the game's activities.
class ActivityRegistry;

void RegisterRocketActivity(ActivityRegistry& activities);
