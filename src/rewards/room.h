#pragma once
// The two rooms of the garage picture: the garage itself and, to its left, the backyard.
enum class Room : int { Garage = 0, Backyard = 1 };
