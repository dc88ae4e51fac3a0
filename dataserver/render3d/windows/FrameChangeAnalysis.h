#pragma once
// The render window frame's change analysis: what a change between the
// settings the displays show (applied) and the edited ones (current) costs
// in the current render mode: a new frame (textures, meshes or software
// frames are invalid), a redraw (only how they are drawn changed), or
// nothing. The transformation is reported apart, since whether it starts a
// new frame depends on the display being busy while the user drags.
// A plain function; any thread.
#include "dataserver/render3d/core/RenderPropertyData.h"

struct CFrameChange {
  bool newFrame = false;
  bool redraw = false;
  bool force = false;
  bool orientationChanged = false;  // render modes 2 to 8 only
  bool positionChanged = false;     // render modes 2 to 8 only
};

// `channels`: the channel count of the image rendered.
CFrameChange AnalyseFrameChange(const CRenderPropertyData& applied, const CRenderPropertyData& current, int channels,
                                bool force);

// True for the render modes the hardware display draws (4, 7, 8).
inline bool IsHardwareMode(LONG mode) { return mode == 4 || mode == 7 || mode == 8; }
