#pragma once
// Between the main program's dialogs and the outside dialog control library:
// the multi-page frame that fills each dialog ("Yrel.MultiPageFrame.1"), the
// container face of the frame and container controls, and the dialog's site
// that the controls talk to. Slot orders and DISPIDs are a contract.
#include "interfaces/uiroot/Frontis.h"
#include "platform/com/DispatchInterface.h"
#include "platform/win/WinUser.h"

inline constexpr const char* kMultiPageFrameProgId = "Yrel.MultiPageFrame.1";

// The frame's DISPIDs it notifies through IPropertyNotifySink.
inline constexpr DISPID kFrameLockedDispid = 1;
inline constexpr DISPID kFrameWidthDispid = 2;
inline constexpr DISPID kFrameHeightDispid = 3;
inline constexpr DISPID kFrameBackPictureDispid = 5;
inline constexpr DISPID kFrameAutoArrangeDispid = 11;

// Slots 7 to 31 after IDispatch; the two properties of slots 13 to 16 keep
// the order and carry nothing the dialog uses.
#define IYRELMULTIPAGEFRAME_MEMBERS(M)                        \
  YREL_DISP_RW(M, 1, Locked, VARIANT_BOOL)                    \
  YREL_DISP_RW(M, 6, PageCount, LONG)                         \
  YREL_DISP_RW(M, 7, PanelSelector, LONG)                     \
  YREL_DISP_RW(M, 8, ReservedA, LONG)                         \
  YREL_DISP_RW(M, 9, ReservedB, LONG)                         \
  M(PROPGET, 5, BackPicture, (RETVAL IDispatch * *picture))   \
  M(PROPPUTREF, 5, BackPicture, (IDispatch * picture))        \
  M(PROPPUT, 5, BackPicture, (IDispatch * picture))           \
  YREL_DISP_RW(M, 11, AutoFrameArrange, LONG)                 \
  YREL_DISP_RW(M, 12, AutoArrangeFrameDistance, LONG)         \
  YREL_DISP_RW(M, 13, Left, LONG)                             \
  YREL_DISP_RW(M, 14, Top, LONG)                              \
  YREL_DISP_RW(M, 2, Width, LONG)                             \
  YREL_DISP_RW(M, 3, Height, LONG)
YREL_DUAL_INTERFACE(IYrelMultiPageFrame, IDispatch, IYRELMULTIPAGEFRAME_MEMBERS, 0x117630A7, 0xB405, 0x4607, 0x87, 0x7D,
                    0xA5, 0xE3, 0x1C, 0xC0, 0x54, 0xBC);

struct IYrelControlSite;

// Slots 3 to 9.
struct IYrelControlContainer : IUnknown {
  // Null site and window detach.
  STDMETHOD(Attach)(IYrelControlSite* site, HWND parent) PURE;
  // Before dispatch; *consumed true drops the message.
  STDMETHOD(FilterMessage)(HWND window, UINT message, WPARAM wParam, LPARAM lParam, VARIANT_BOOL* goOn,
                           VARIANT_BOOL* consumed) PURE;
  // The object whose properties the property controls show: the active
  // dialog, or the dialog collection while a control is selected (null: none).
  STDMETHOD(SetPropertyObject)(IDispatch* object) PURE;
  // The selected control.
  STDMETHOD(SetSelectedObject)(IDispatch* object) PURE;
  STDMETHOD(AddControl)(LPCOLESTR progId, LONG left, LONG top, LONG width, LONG height) PURE;
  STDMETHOD(DragControl)(HWND control, LONG x, LONG y) PURE;
  STDMETHOD(GetLocked)(VARIANT_BOOL* locked) PURE;

 protected:
  ~IYrelControlContainer() = default;
};
YREL_DECLARE_IID(IYrelControlContainer, 0x2DBFDBA3, 0xB585, 0x49CE, 0xB3, 0x05, 0xDD, 0x8B, 0x57, 0xB9, 0x30, 0xBA);

// Slots 3 to 7.
struct IYrelControlSite : IUnknown {
  STDMETHOD(GetSelectedWindow)(HWND* window) PURE;
  STDMETHOD(SelectWindow)(HWND window) PURE;
  STDMETHOD(GetSiteDistributor)(IYrelCommandDistributor** distributor) PURE;
  STDMETHOD(GetFlagSlot6)(VARIANT_BOOL* flag) PURE;
  STDMETHOD(NotifySlot7)() PURE;

 protected:
  ~IYrelControlSite() = default;
};
YREL_DECLARE_IID(IYrelControlSite, 0x05CBBE27, 0xEF0E, 0x4413, 0xB9, 0x78, 0x55, 0xE7, 0xA1, 0xCC, 0x15, 0x2B);
