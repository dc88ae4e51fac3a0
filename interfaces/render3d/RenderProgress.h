#pragma once
// The progress record of a render: the renderer sets a total, advances a
// position, sets a status text and marks the work finished; the host reads
// the fraction done and the counters and sets the abort request. Any thread;
// every member is atomic. The position stays within 0 .. total.
//
// The interface derives from IUnknown; IDispatch's four members follow its
// own 23. QueryInterface for IDispatch gives a separate IDispatch whose
// Invoke reaches the members below by DISPID.
#include "platform/com/Bstr.h"
#include "platform/com/DispatchInterface.h"
#include "platform/com/VarType.h"

#define IRENDERPROGRESS_MEMBERS(M)              \
  /* position / total; 0 while total is 0 */    \
  YREL_DISP_RW(M, 1, Fraction, double)          \
  YREL_DISP_RW(M, 2, Position, double)          \
  YREL_DISP_RW(M, 3, Total, double)             \
  YREL_DISP_RW(M, 4, Finished, VARIANT_BOOL)    \
  YREL_DISP_RW(M, 5, Text, BSTR)                \
  YREL_DISP_RW(M, 6, Abort, VARIANT_BOOL)       \
  YREL_DISP_RW(M, 7, Counter0, LONG)            \
  YREL_DISP_RW(M, 8, Counter1, LONG)            \
  /* the frame index of a render series */      \
  YREL_DISP_RW(M, 9, Counter2, LONG)            \
  /* the time index of a render series */       \
  YREL_DISP_RW(M, 10, Counter3, LONG)           \
  YREL_DISP_RW(M, 11, Counter4, LONG)           \
  M(METHOD, 12, Advance, (double delta))

struct IRenderProgress : IUnknown {
  IRENDERPROGRESS_MEMBERS(YREL_DISP_SLOT_)
  // IDispatch's members, after the interface's own.
  STDMETHOD(GetTypeInfoCount)(UINT* count) PURE;
  STDMETHOD(GetTypeInfo)(UINT index, LCID lcid, ITypeInfo** typeInfo) PURE;
  STDMETHOD(GetIDsOfNames)(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* dispids) PURE;
  STDMETHOD(Invoke)(DISPID member, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                    EXCEPINFO* excepInfo, UINT* argErr) PURE;

 protected:
  ~IRenderProgress() = default;
};
YREL_DECLARE_IID(IRenderProgress, 0xF6778C37, 0x8951, 0x4D13, 0xA4, 0x74, 0x3F, 0xA8, 0xDB, 0x65, 0xE2, 0x4E);
YREL_DISPATCH_TABLE(IRenderProgress, IUnknown, IRENDERPROGRESS_MEMBERS, false);
