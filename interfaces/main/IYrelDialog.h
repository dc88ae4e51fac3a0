#pragma once
// A dialog of the main program as macros and the editor's property browser
// see it. Dual; slot order and DISPIDs are a contract; BOOL properties cross
// as VARIANT_BOOL; Left, Top, Width and Height are the window rectangle in
// screen pixels.
#include "platform/com/DispatchInterface.h"
#include "platform/com/TypeHelp.h"

#define IYRELDIALOG_MEMBERS(M)                                  \
  YREL_DISP_RW(M, 6, Locked, VARIANT_BOOL)                      \
  YREL_DISP_RW(M, 1, Left, LONG)                                \
  YREL_DISP_RW(M, 2, Top, LONG)                                 \
  YREL_DISP_RW(M, 3, Width, LONG)                               \
  YREL_DISP_RW(M, 4, Height, LONG)                              \
  YREL_DISP_RW(M, -518, Caption, BSTR)                          \
  M(PROPGET, 5, BackPicture, (RETVAL IDispatch * *picture))     \
  M(PROPPUTREF, 5, BackPicture, (IDispatch * picture))          \
  M(PROPPUT, 5, BackPicture, (IDispatch * picture))             \
  YREL_DISP_RW(M, 8, Advanced, VARIANT_BOOL)                    \
  YREL_DISP_RW(M, 7, MainDialog, VARIANT_BOOL)                  \
  YREL_DISP_RW(M, 9, UiEditor, VARIANT_BOOL)                    \
  YREL_DISP_RW(M, 10, AutoFrameArrange, LONG)                   \
  YREL_DISP_RW(M, 11, AutoArrangeFrameDistance, LONG)           \
  YREL_DISP_RW(M, 12, RememberWindowPosition, VARIANT_BOOL)
YREL_DUAL_INTERFACE(IYrelDialog, IDispatch, IYRELDIALOG_MEMBERS, 0x99A6EFF3, 0x8BC6, 0x481F, 0xB2, 0x2D, 0x0B, 0x93,
                    0xC5, 0xE2, 0xDC, 0x3A);

// The help strings a property browser shows for the dialog's members; UiEditor has none.
template <>
struct yrel::com::DispatchHelpOf<IYrelDialog> {
  static const InterfaceHelp* Get() {
    static constexpr MemberHelp members[] = {
        {6, "Locks dialog; Controls can not be moved"},
        {1, "property left control position"},
        {2, "property top control position"},
        {3, "property control width"},
        {4, "property control height"},
        {-518, "property Caption"},
        {5, "property BackPicture"},
        {8, "Switch between simple and advanced panel"},
        {7, "Main dialog; if closed all other dialogs are closed too"},
        {10, "property AutoFrameArrange"},
        {11, "property AutoFrameArrange"},
        {12, "Remember the window postion for every user"},
    };
    static constexpr InterfaceHelp help{"IYrelDialog Interface", members};
    return &help;
  }
};
