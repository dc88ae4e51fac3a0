#pragma once
// The main program's view of the control selected in the user-interface
// editor: its rectangle in the client coordinates of the control window's
// parent. Dual; DISPIDs are a contract. Changes are announced to
// IPropertyNotifySink.
#include "platform/com/DispatchInterface.h"

#define IYRELDIALOGCOLLECTION_MEMBERS(M) \
  YREL_DISP_RW(M, 1, Left, LONG)         \
  YREL_DISP_RW(M, 2, Top, LONG)          \
  YREL_DISP_RW(M, 3, Width, LONG)        \
  YREL_DISP_RW(M, 4, Height, LONG)
YREL_DUAL_INTERFACE(IYrelDialogCollection, IDispatch, IYRELDIALOGCOLLECTION_MEMBERS, 0x4D28317A, 0xA7CA, 0x44BD, 0x99,
                    0xA1, 0x3A, 0x4E, 0xAC, 0x15, 0xE3, 0x85);
