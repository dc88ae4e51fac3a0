#pragma once
// IDarvoVectorOverlay: the automation host's vector overlay as the vector
// mathematics server uses it: the region mask of all drawing elements, or
// of one, inside a boundary. The result is a VT_ARRAY of VT_UI1 with
// (Right - Left) x (Bottom - Top) bytes, row after row from Top, 1 inside
// the region; Right and Bottom are exclusive. No region: an empty
// rectangle and an empty VARIANT.
#include "platform/com/DispatchInterface.h"

// The parameters are written out: the dispatch table counts them from the text.
#define IDARVOVECTOROVERLAY_MEMBERS(M)                                                                             \
  M(METHOD, 20, MakeRoiMask,                                                                                       \
    (LONG * Left, LONG * Top, LONG * Right, LONG * Bottom, LONG BoundaryLeft, LONG BoundaryTop, LONG BoundaryRight, \
     LONG BoundaryBottom, VARIANT_BOOL IncludeOutline, RETVAL VARIANT * Mask))                                     \
  M(METHOD, 21, OneElementRoiMask,                                                                                 \
    (LONG Index, LONG * Left, LONG * Top, LONG * Right, LONG * Bottom, LONG BoundaryLeft, LONG BoundaryTop,         \
     LONG BoundaryRight, LONG BoundaryBottom, VARIANT_BOOL IncludeOutline, RETVAL VARIANT * Mask))

YREL_DUAL_INTERFACE(IDarvoVectorOverlay, IDispatch, IDARVOVECTOROVERLAY_MEMBERS, 0xDC27D240, 0xA0BD, 0x11D3, 0xA6,
                    0x4D, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
DEFINE_GUID(CLSID_DarvoVectorOverlay, 0xDC27D241, 0xA0BD, 0x11D3, 0xA6, 0x4D, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
