#pragma once
// The 3D rendering library's render series: base render properties, a list
// of key frames (render properties objects bound to the series) and, for
// Render, the frames interpolated from them into an output image of 8-bit
// red, green and blue channels, one slice per frame; the flag word chooses
// which groups of settings vary over the series. Its progress record
// reports how far a render is and takes the abort request. Slot order as the
// library declares them; IDispatch calls them by DISPID.
#include "interfaces/render3d/RenderLibraryIds.h"
#include "interfaces/render3d/RenderProgress.h"
#include "platform/com/Bstr.h"
#include "platform/com/DispatchInterface.h"
#include "platform/com/VarType.h"

#define IRENDERSERIES_MEMBERS(M)                                                       \
  M(PROPGET, 1, Properties, (RETVAL IDispatch * *properties))                          \
  /* copies every setting of a render properties object */                             \
  M(PROPPUT, 1, Properties, (IUnknown * source))                                       \
  /* the number of key frames */                                                       \
  YREL_DISP_RW(M, 2, Count, LONG)                                                      \
  M(PROPGET, 3, Frame, (LONG index, RETVAL IDispatch * *frame))                        \
  M(PROPPUT, 3, Frame, (LONG index, IUnknown * source))                                \
  /* the series' settings at key position `position` into a properties object */       \
  M(METHOD, 4, GetInterpolatedFrame, (IUnknown * target, LONG position, LONG flags))   \
  /* renders the whole series from the input into the output image */                  \
  M(METHOD, 5, Render, (IUnknown * output, IUnknown * input, IUnknown * surface, LONG flags)) \
  YREL_DISP_RO(M, 6, Progress, IDispatch*)                                             \
  /* copies another series' base settings and key frames */                            \
  M(METHOD, 7, Assign, (IUnknown * other))

YREL_DUAL_INTERFACE(IRenderSeries, IDispatch, IRENDERSERIES_MEMBERS, 0x01B45866, 0x8A90, 0x46DD, 0x94, 0xD4, 0xE2,
                    0x2B, 0xB5, 0xF9, 0x38, 0x9C);
