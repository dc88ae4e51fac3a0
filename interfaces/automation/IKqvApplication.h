#pragma once
// The external entry object Kqv7Application as outside programs meet it:
// its dual interface, the events it fires to connected sinks and the message
// filter through which the macro engine takes part in the client's message
// loop. DISPIDs, slot order and identities are a contract. Yes/no results
// are VARIANT_BOOL; Success flags are 16-bit -1 or 0.
#include "interfaces/automation/IFcs.h"
#include "interfaces/automation/IKqv.h"
#include "interfaces/automation/IVobrinProject.h"
#include "platform/com/DispatchInterface.h"
#include "platform/win/WinUser.h"

#define IKQVAPPLICATION_MEMBERS(M)                                                                                  \
  M(PROPGET, 1, ProjectFilePath, (RETVAL BSTR * path))                                                              \
  M(PROPPUT, 1, ProjectFilePath, (BSTR path))                                                                       \
  M(PROPGET, 3, Kqv7, (RETVAL IKqv * *root))                                                                        \
  M(PROPGET, 4, Fcs, (RETVAL IFcs * *fcs))                                                                          \
  M(METHOD, 5, ShowVBAEditor, (SHORT Show, RETVAL VARIANT_BOOL * result))                                           \
  M(METHOD, 6, ProjectLoad, (BSTR ProjectFileName, SHORT * Success, RETVAL IVobrinProject * *project))              \
  M(METHOD, 8, ProjectCount, (RETVAL LONG * count))                                                                 \
  M(METHOD, 9, ProjectNew, (SHORT * Success, RETVAL IVobrinProject * *project))                                     \
  M(METHOD, 10, ProjectTitle, (LONG Index, SHORT * Success, RETVAL BSTR * title))                                   \
  M(METHOD, 11, ProjectPath, (LONG Index, SHORT * Success, RETVAL BSTR * path))                                     \
  M(METHOD, 12, MacroRecordStart, (BSTR Title, BSTR MacroName, BSTR Description, RETVAL VARIANT_BOOL * result))     \
  M(METHOD, 13, MacroRecordEnd, (SHORT EditNow))                                                                    \
  M(METHOD, 14, MacroRecordCancel, ())                                                                              \
  M(METHOD, 15, MacroRun, (BSTR ProjectPath, BSTR MacroName, RETVAL VARIANT_BOOL * result))                         \
  M(METHOD, 16, MacroRunByTitle, (BSTR Title, BSTR Macro, RETVAL VARIANT_BOOL * result))                            \
  M(METHOD, 17, ProjectCloseAll, (RETVAL VARIANT_BOOL * result))                                                    \
  M(METHOD, 18, GetProjectObject, (BSTR Title, SHORT * Success, RETVAL IVobrinProject * *project))                  \
  M(METHOD, 20, CancelMacros, ())                                                                                   \
  M(METHOD, 21, ProjectUnLoad, (BSTR Title))                                                                        \
  M(PROPGET, 22, ProjectObjectByIndex, (LONG Index, SHORT * Success, RETVAL IVobrinProject * *project))             \
  M(METHOD, 24, SetParentWindowHandle, (LONG ParentWindow))                                                         \
  M(METHOD, 25, ProjectLoadDialog, (SHORT * Success, RETVAL IVobrinProject * *project))                             \
  M(PROPGET, 26, MacroRunning, (RETVAL VARIANT_BOOL * running))
YREL_DUAL_INTERFACE(IKqvApplication, IDispatch, IKQVAPPLICATION_MEMBERS, 0xB5B73D90, 0xA8BB, 0x11D3, 0xA6, 0x58, 0x00,
                    0x10, 0x4B, 0x4C, 0x7E, 0xAF);

// The events every connected sink receives, in the order they were raised.
#define IKQVAPPLICATIONEVENTS_MEMBERS(M)                   \
  M(METHOD, 1, ThrowEvent, (LONG EventNr, VARIANT Param)) \
  M(METHOD, 2, ThrowPropertyEvent, (LONG Event, BSTR ObjName, LONG PropertyNr, VARIANT Param))
YREL_DISPINTERFACE(_IKqvApplicationEvents, IKQVAPPLICATIONEVENTS_MEMBERS, 0xB5B73D91, 0xA8BB, 0x11D3, 0xA6, 0x58, 0x00,
                   0x10, 0x4B, 0x4C, 0x7E, 0xAF);

// The macro engine's share of the client's message loop: each message is
// offered for pre-translation, idle turns go to the engine's idle work.
struct IVobrinMassageFilter : IUnknown {
  STDMETHOD(MessageFilter)(HWND hMessageWnd, UINT msg, WPARAM wp, LPARAM lp, VARIANT_BOOL* bHandled) PURE;
  STDMETHOD(DoIdle)(VARIANT_BOOL* bContinue) PURE;
  STDMETHOD(GetIApc)(IUnknown** pIApc) PURE;

 protected:
  ~IVobrinMassageFilter() = default;
};
YREL_DECLARE_IID(IVobrinMassageFilter, 0x19F36597, 0xB66F, 0x11D4, 0xAD, 0xD3, 0x00, 0x80, 0x5F, 0xC1, 0x3A, 0x04);
