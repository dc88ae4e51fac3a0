#pragma once
// The 3D rendering library's render series and its progress record, as the
// data server's render-series job uses them: the series renders its key
// frames, interpolated, into an output image (both images are image data
// bridges); the progress record reports how far it is and takes the abort
// request. Slot order as the library declares them.
#include "interfaces/render3d/RenderLibraryIds.h"
#include "interfaces/render3d/RenderProgress.h"
#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"
#include "platform/com/VarType.h"

struct IRenderSeries : IDispatch {
  STDMETHOD(get_Properties)(IDispatch** properties) PURE;
  STDMETHOD(put_Properties)(IUnknown* source) PURE;
  // The number of key frames.
  STDMETHOD(get_Count)(LONG* count) PURE;
  STDMETHOD(put_Count)(LONG count) PURE;
  STDMETHOD(get_Frame)(LONG index, IDispatch** frame) PURE;
  STDMETHOD(put_Frame)(LONG index, IUnknown* source) PURE;
  STDMETHOD(GetInterpolatedFrame)(IUnknown* target, LONG position, LONG flags) PURE;
  // Renders the whole series from the input image into the output image;
  // `flags` chooses what the frames take from the key frames.
  STDMETHOD(Render)(IUnknown* output, IUnknown* input, IUnknown* surface, LONG flags) PURE;
  STDMETHOD(get_Progress)(IDispatch** progress) PURE;
  STDMETHOD(Assign)(IUnknown* other) PURE;

 protected:
  ~IRenderSeries() = default;
};
YREL_DECLARE_IID(IRenderSeries, 0x01B45866, 0x8A90, 0x46DD, 0x94, 0xD4, 0xE2, 0x2B, 0xB5, 0xF9, 0x38, 0x9C);
