#pragma once
// The baseball activity's one entry point: what it adds to the game's activities.
class ActivityRegistry;

void RegisterBaseballActivity(ActivityRegistry& activities);
