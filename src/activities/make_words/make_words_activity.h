#pragma once
// The make-words activity's one entry point: what it adds to the game's activities.
class ActivityRegistry;

void RegisterMakeWordsActivity(ActivityRegistry& activities);
