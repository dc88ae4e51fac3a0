#pragma once
// The macro engine's modal-state surface of the host kit, as a host that
// wants to stand in front of the engine's own modal-state object meets it:
// the engine interface hands out its current modal-state object (slot 42)
// and installs another (slot 43); the modal-state interface has seven
// methods (slots 3 to 9); the loop-control interface answers whether the
// host's message loop is to go on (slot 10). Only the slots named here are
// used; the others keep the slot order.
#include "platform/com/Unknown.h"

#define YREL_RESERVED_SLOT_(n) STDMETHOD(ReservedSlot##n)() PURE;

// Slots 3 to 9, in order.
struct IApcModalState : IUnknown {
  STDMETHOD(ModalSlot3)(LONG argument) PURE;
  STDMETHOD(ModalSlot4)() PURE;
  STDMETHOD(BeginModal)() PURE;
  STDMETHOD(EndModal)() PURE;
  STDMETHOD(ModalSlot7)() PURE;
  // argument unused by the host; *goOn is the flag the host leaves behind.
  STDMETHOD(PushMessageLoop)(LONG argument, LONG* goOn) PURE;
  STDMETHOD(ReleaseInner)() PURE;

 protected:
  ~IApcModalState() = default;
};
YREL_DECLARE_IID(IApcModalState, 0x8F0D99FA, 0x14DB, 0x48B0, 0x86, 0x74, 0x12, 0x99, 0x66, 0x27, 0x49, 0x6E);

// Slots 3 to 9 reserved, slot 10 asks whether the loop goes on.
struct IApcLoopControl : IUnknown {
  YREL_RESERVED_SLOT_(3) YREL_RESERVED_SLOT_(4) YREL_RESERVED_SLOT_(5) YREL_RESERVED_SLOT_(6)
  YREL_RESERVED_SLOT_(7) YREL_RESERVED_SLOT_(8) YREL_RESERVED_SLOT_(9)
  STDMETHOD(ContinueLoop)(LONG argument, LONG* goOn) PURE;

 protected:
  ~IApcLoopControl() = default;
};
YREL_DECLARE_IID(IApcLoopControl, 0x8F0D99FB, 0x14DB, 0x48B0, 0x86, 0x74, 0x12, 0x99, 0x66, 0x27, 0x49, 0x6E);

#define YREL_RESERVED_SLOTS_10_(a)                                                                          \
  YREL_RESERVED_SLOT_(a##0) YREL_RESERVED_SLOT_(a##1) YREL_RESERVED_SLOT_(a##2) YREL_RESERVED_SLOT_(a##3) \
  YREL_RESERVED_SLOT_(a##4) YREL_RESERVED_SLOT_(a##5) YREL_RESERVED_SLOT_(a##6) YREL_RESERVED_SLOT_(a##7) \
  YREL_RESERVED_SLOT_(a##8) YREL_RESERVED_SLOT_(a##9)

// Slots 3 to 41 reserved; 42 and 43 get and set the modal-state object.
struct IApcEngine : IUnknown {
  YREL_RESERVED_SLOT_(3) YREL_RESERVED_SLOT_(4) YREL_RESERVED_SLOT_(5) YREL_RESERVED_SLOT_(6)
  YREL_RESERVED_SLOT_(7) YREL_RESERVED_SLOT_(8) YREL_RESERVED_SLOT_(9)
  YREL_RESERVED_SLOTS_10_(1) YREL_RESERVED_SLOTS_10_(2) YREL_RESERVED_SLOTS_10_(3)
  YREL_RESERVED_SLOT_(40) YREL_RESERVED_SLOT_(41)
  STDMETHOD(GetModalState)(IUnknown** state) PURE;
  STDMETHOD(SetModalState)(IUnknown* state) PURE;

 protected:
  ~IApcEngine() = default;
};
YREL_DECLARE_IID(IApcEngine, 0x8F0D99C2, 0x14DB, 0x48B0, 0x86, 0x74, 0x12, 0x99, 0x66, 0x27, 0x49, 0x6E);

// Where the slots stand in the vtables (checked by the tests).
inline constexpr int kApcEngineGetModalStateSlot = 42;
inline constexpr int kApcEngineSetModalStateSlot = 43;
inline constexpr int kApcLoopControlContinueSlot = 10;
