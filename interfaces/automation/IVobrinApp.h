#pragma once
// The host application as the macro engine and automation clients see it
// (coclass Application): the interface of the application's dual site. It
// loads, creates, lists, runs and unloads macro projects, records macros,
// shows the macro editor and hands out the root objects. BOOL results are
// VARIANT_BOOL; Success flags are 16-bit 1 or 0.
#include "interfaces/automation/IFcs.h"
#include "interfaces/automation/IKqv.h"
#include "interfaces/automation/IVobrinProject.h"
#include "platform/com/DispatchInterface.h"

#define IVOBRINAPP_MEMBERS(M)                                                                                      \
  M(PROPGET, 1, ProjectFilePath, (RETVAL BSTR * path))                                                             \
  M(PROPPUT, 1, ProjectFilePath, (BSTR path))                                                                      \
  M(PROPGET, 2, VBE, (RETVAL IDispatch * *value))                                                                  \
  M(PROPGET, 3, Kqv7, (RETVAL IKqv * *value))                                                                      \
  M(PROPGET, 4, Fcs, (RETVAL IFcs * *value))                                                                       \
  M(METHOD, 5, ShowVBAEditor, (SHORT Show, RETVAL VARIANT_BOOL * result))                                          \
  M(METHOD, 6, ProjectLoad, (BSTR ProjectFileName, SHORT * Success, RETVAL IVobrinProject * *project))             \
  M(METHOD, 8, ProjectCount, (RETVAL LONG * count))                                                                \
  M(METHOD, 9, ProjectNew, (SHORT * Success, RETVAL IVobrinProject * *project))                                    \
  M(METHOD, 10, ProjectTitle, (LONG Index, SHORT * Success, RETVAL BSTR * title))                                  \
  M(METHOD, 11, ProjectPath, (LONG Index, SHORT * Success, RETVAL BSTR * path))                                    \
  M(METHOD, 12, MacroRecordStart, (BSTR Title, BSTR MacroName, BSTR Description, RETVAL VARIANT_BOOL * result))    \
  M(METHOD, 13, MacroRecordEnd, (SHORT EditNow))                                                                   \
  M(METHOD, 14, MacroRecordCancel, ())                                                                             \
  M(METHOD, 15, MacroRun, (BSTR ProjectPath, BSTR MacroName, RETVAL VARIANT_BOOL * result))                        \
  M(METHOD, 16, MacroRunByTitle, (BSTR Title, BSTR Macro, RETVAL VARIANT_BOOL * result))                           \
  M(METHOD, 17, ProjectCloseAll, (RETVAL VARIANT_BOOL * result))                                                   \
  M(METHOD, 18, GetProjectObject, (BSTR Title, SHORT * Success, RETVAL IVobrinProject * *project))                 \
  M(METHOD, 19, ThrowEvent, (LONG Event, VARIANT Param, RETVAL VARIANT_BOOL * result))                             \
  M(METHOD, 20, CancelMacros, ())                                                                                  \
  M(METHOD, 21, ProjectUnLoad, (BSTR Title))                                                                       \
  M(PROPGET, 22, ProjectObjectByIndex, (LONG Index, SHORT * Success, RETVAL IVobrinProject * *project))            \
  M(PROPGET, 101, Application, (RETVAL IVobrinApp * *value))                                                       \
  M(PROPGET, 102, Visible, (RETVAL VARIANT_BOOL * visible))                                                        \
  M(PROPPUT, 102, Visible, (VARIANT_BOOL visible))
struct IVobrinApp;
YREL_DUAL_INTERFACE(IVobrinApp, IDispatch, IVOBRINAPP_MEMBERS, 0xFDC2AFEA, 0x8DD2, 0x11D3, 0xA6, 0x3C, 0x00, 0x10, 0x4B,
                    0x4C, 0x7E, 0xAF);
