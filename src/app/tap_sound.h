#pragma once
// The one short sound of a touch the game takes: a button, a card or a tile answers the child's
// finger with it at the moment it takes the touch. Silent without a media player.
void PlayTapSound();
