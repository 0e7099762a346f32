#pragma once
// What SDL declares only when it is built for Android; the desktop check of the Android bridge
// includes it before anything else.
extern "C" {
void* SDL_AndroidGetJNIEnv(void);
void* SDL_AndroidGetActivity(void);
const char* SDL_AndroidGetInternalStoragePath(void);
}
