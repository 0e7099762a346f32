#pragma once
// Enumerations shared by the layout components.

// A corner of the screen or of a parent (also the corner argument of the tasks managers' buttons).
enum class Position { LeftTop = 0, RightTop = 1, LeftBottom = 2, RightBottom = 3, LeftMiddle = 4, RightMiddle = 5 };
// How a corner button's touch box grows.
enum class BoxColliderExtension { None = 0, Equally = 1, FillCorner = 2, EquallyAndFillCorner = 3 };
// What a corner layout scales by.
enum class ScaleMode {
  ScreenWidth = 0,
  ScreenHeight = 1,
  MinOfWidthAndHeight = 2,
  MaxOfWidthAndHeight = 3,
  BasedOnOtherWidgetKeepingRatio = 4
};
enum class PointerActionEnum { Down = 0, Up = 1, Move = 2 };
