#pragma once
// Where a rocket part is in its round: waiting for letters, lettered, draggable, sliding back,
// installed. Stored in each part; the values are the order a part goes through.
enum class RocketPartStatus : int {
  ReadyToAttachPrefix = 0,  // shows "_" + suffix and waits for its letters
  HasCorrectLetter = 1,     // shows the whole word
  ReadyToDrag = 2,          // all three parts have their letters; may go onto the rocket
  IsAnimating = 3,          // sliding back to its start position
  Installed = 4,            // sits on the rocket
};
