#pragma once
// The 3D rendering library's render series and its progress record, as the
// data server's render-series job uses them: the series renders its key
// frames, interpolated, into an output image (both images are image data
// bridges); the progress record reports how far it is and takes the abort
// request. Slot order as the library declares them.
#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"
#include "platform/com/VarType.h"

struct IRenderProgress : IUnknown {
  STDMETHOD(get_Fraction)(double* fraction) PURE;  // 0 .. 1
  STDMETHOD(put_Fraction)(double fraction) PURE;
  STDMETHOD(get_Position)(double* position) PURE;
  STDMETHOD(put_Position)(double position) PURE;
  STDMETHOD(get_Total)(double* total) PURE;
  STDMETHOD(put_Total)(double total) PURE;
  STDMETHOD(get_Finished)(VARIANT_BOOL* finished) PURE;
  STDMETHOD(put_Finished)(VARIANT_BOOL finished) PURE;
  STDMETHOD(get_Text)(BSTR* text) PURE;
  STDMETHOD(put_Text)(BSTR text) PURE;
  STDMETHOD(get_Abort)(VARIANT_BOOL* abort) PURE;
  STDMETHOD(put_Abort)(VARIANT_BOOL abort) PURE;
  STDMETHOD(get_Counter0)(LONG* value) PURE;
  STDMETHOD(put_Counter0)(LONG value) PURE;
  STDMETHOD(get_Counter1)(LONG* value) PURE;
  STDMETHOD(put_Counter1)(LONG value) PURE;
  // The frame index of the running render.
  STDMETHOD(get_Counter2)(LONG* value) PURE;
  STDMETHOD(put_Counter2)(LONG value) PURE;
  // The time index of the running render.
  STDMETHOD(get_Counter3)(LONG* value) PURE;
  STDMETHOD(put_Counter3)(LONG value) PURE;
  STDMETHOD(get_Counter4)(LONG* value) PURE;
  STDMETHOD(put_Counter4)(LONG value) PURE;
  STDMETHOD(Advance)(double delta) PURE;

 protected:
  ~IRenderProgress() = default;
};
YREL_DECLARE_IID(IRenderProgress, 0xF6778C37, 0x8951, 0x4D13, 0xA4, 0x74, 0x3F, 0xA8, 0xDB, 0x65, 0xE2, 0x4E);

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

// "Yrel3D.RenderSeries"
DEFINE_GUID(CLSID_RenderSeries, 0x118781DC, 0xA096, 0x49DD, 0x8F, 0xAA, 0xA2, 0x86, 0x49, 0xC7, 0x43, 0x89);
