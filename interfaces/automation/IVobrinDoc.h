#pragma once
// A macro project document as its engine project sees it (coclass
// Kqv7VbaDoc): the project header's fields, and the project events it
// fires to the macros of its document module (DVobrinDocEvents).
#include "interfaces/automation/IVobrinApp.h"
#include "platform/com/DispatchInterface.h"

#define IVOBRINDOC_MEMBERS(M)                         \
  M(PROPGET, 1, Application, (RETVAL IVobrinApp * *value)) \
  M(PROPGET, 2, Parent, (RETVAL IVobrinApp * *value))  \
  YREL_DISP_RW(M, 3, Name, BSTR)                       \
  YREL_DISP_RW(M, 4, Version, LONG)                    \
  YREL_DISP_RW(M, 5, Author, BSTR)                     \
  YREL_DISP_RW(M, 6, Revision, LONG)                   \
  YREL_DISP_RW(M, 7, Created, BSTR)                    \
  YREL_DISP_RW(M, 8, Modified, BSTR)                   \
  YREL_DISP_RW(M, 9, ModifiedAuthor, BSTR)
YREL_DUAL_INTERFACE(IVobrinDoc, IDispatch, IVOBRINDOC_MEMBERS, 0xFDC2AFEC, 0x8DD2, 0x11D3, 0xA6, 0x3C, 0x00, 0x10, 0x4B,
                    0x4C, 0x7E, 0xAF);

// The project events, arguments in the order shown.
#define DVOBRINDOCEVENTS_MEMBERS(M)                                                                \
  M(METHOD, 1001, Open, ())                                                                        \
  M(METHOD, 1002, Close, ())                                                                       \
  M(METHOD, 1003, SystemEvent, (LONG EventNr, VARIANT Param))                                      \
  M(METHOD, 1004, FullSystemEvent, (LONG EventNr, BSTR ObjName, LONG PropertyNr, VARIANT Param))  \
  M(METHOD, 1005, Save, ())
YREL_DISPINTERFACE(DVobrinDocEvents, DVOBRINDOCEVENTS_MEMBERS, 0xFDC2AFEF, 0x8DD2, 0x11D3, 0xA6, 0x3C, 0x00, 0x10, 0x4B,
                   0x4C, 0x7E, 0xAF);
