#pragma once
// The render window's outgoing dispatch interface, which the host
// implements: the library calls its Invoke with the event's DISPID and no
// arguments.
#include "platform/com/DispatchInterface.h"

#define IRENDERWINDOWEVENTS_MEMBERS(M)     \
  /* the user turned, zoomed or moved the view */ \
  M(METHOD, 1, ViewChanged, ())            \
  M(METHOD, 2, FrameDone, ())              \
  /* a frame failed or was aborted */      \
  M(METHOD, 3, FrameFailed, ())
YREL_DISPINTERFACE(IRenderWindowEvents, IRENDERWINDOWEVENTS_MEMBERS, 0x97411A51, 0xC802, 0x4BB0, 0xA8, 0x15, 0x4E, 0xAB,
                   0x3D, 0xCB, 0x36, 0xFB);

inline constexpr const GUID& DIID_RenderWindowEvents = IID_IRenderWindowEvents;
enum : DISPID {
  kDispidRenderChanged = 1,   // the view or its projection changed
  kDispidRenderStarted = 2,
  kDispidRenderFinished = 3,
};
