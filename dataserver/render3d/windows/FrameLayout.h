#pragma once
// CFrameLayout: where the render window frame puts its view, its four thumb
// wheels with their end caps, its eight buttons and the strip pieces it
// fills, for a client size. S is the control size (28 pixels). Render
// modes 0 and 1 cannot rotate: a left strip with the zoom wheel and the
// zoom and shift mode buttons only. Other modes: a left strip (zoom and
// horizontal-axis wheels around the three mode buttons) and a bottom strip
// (vertical- and perpendicular-axis wheels around the five buttons), the
// wheels growing by half of the size beyond the minimum 364 x 336.
// A plain value; any thread.
#include "platform/win/WinUser.h"

struct CFrameLayout {
  static constexpr int kControlSize = 28;
  static constexpr int kWheelLength = 70;
  // Wheels (and their caps): zoom, horizontal, vertical, perpendicular axis.
  enum Wheel { kZoomWheel, kHorizontalWheel, kVerticalWheel, kPerpendicularWheel, kWheelCount };
  // Buttons: frame, axes, scaled axes, reset, animation, rotate, zoom and
  // shift mode.
  enum Button {
    kFrameButton,
    kAxesButton,
    kScaledAxesButton,
    kResetButton,
    kAnimationButton,
    kRotateButton,
    kZoomButton,
    kShiftButton,
    kButtonCount
  };

  void Compute(int width, int height, bool noRotation);

  RECT fill[5];
  RECT view;
  RECT caps[kWheelCount];
  RECT wheels[kWheelCount];
  RECT buttons[kButtonCount];
};
