#pragma once
// Whether the child touches the screen this frame: a finger on it or a mouse button that went down.
// A finger lifted this frame does not count: its tap may just have re-armed a hint.
bool ChildTouchesScreen();
