#pragma once
// IAnimationSource: what the animation clock needs of the animation tool
// window: whether it plays, its frame rate and one step, and where the step
// left it. The window guards its own state; the clock asks from its thread.
#include "platform/base/WinTypes.h"

class IAnimationSource {
 public:
  virtual BOOL IsPlaying() = 0;
  // Frames per second.
  virtual double GetFrameRate() = 0;
  // Moves on one frame; TRUE when the position changed.
  virtual BOOL Step() = 0;
  virtual void GetPosition(int* plane, int* time) = 0;

 protected:
  ~IAnimationSource() = default;
};
