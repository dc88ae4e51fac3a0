#pragma once
// A macro project as automation clients outside the macro engine see it
// (coclass Kqv7VbaProject): its header, its macros and their commands.
// BOOL results are VARIANT_BOOL.
#include "platform/com/DispatchInterface.h"

#define IVOBRINPROJECT_MEMBERS(M)                                                           \
  M(PROPGET, 1, MacroNumber, (RETVAL LONG * count))                                         \
  M(PROPGET, 2, ProjectPath, (RETVAL BSTR * path))                                          \
  M(PROPGET, 3, ProjectName, (RETVAL BSTR * name))                                          \
  M(PROPPUT, 3, ProjectName, (BSTR name))                                                   \
  M(PROPGET, 4, Version, (RETVAL LONG * version))                                           \
  M(PROPGET, 5, Author, (RETVAL BSTR * author))                                             \
  M(PROPGET, 6, Revision, (RETVAL LONG * revision))                                         \
  M(PROPGET, 7, Created, (RETVAL BSTR * created))                                           \
  M(PROPGET, 8, Modified, (RETVAL BSTR * modified))                                         \
  M(PROPGET, 9, ModifiedAuthor, (RETVAL BSTR * author))                                     \
  M(METHOD, 12, MacroRecordStart, (BSTR MacroName, BSTR Description, RETVAL VARIANT_BOOL * result)) \
  M(METHOD, 13, MacroRecordEnd, (SHORT EditNow))                                            \
  M(METHOD, 14, MacroRecordCancel, ())                                                      \
  M(METHOD, 15, MacroRun, (BSTR MacroName))                                                 \
  M(METHOD, 16, Save, (RETVAL VARIANT_BOOL * result))                                       \
  M(METHOD, 17, MacroEdit, (BSTR MacroName))                                                \
  M(METHOD, 18, MacroStep, (BSTR MacroName))                                                \
  M(METHOD, 19, ExecuteLine, (BSTR Line, RETVAL VARIANT_BOOL * result))                     \
  M(METHOD, 20, MacroDelete, (BSTR MacroName))                                              \
  M(METHOD, 21, SaveAs, (RETVAL VARIANT_BOOL * result))                                     \
  M(PROPGET, 22, MacroName, (LONG Index, RETVAL BSTR * name))                               \
  M(PROPGET, 23, MacroExist, (BSTR MacroName, RETVAL VARIANT_BOOL * exists))
YREL_DUAL_INTERFACE(IVobrinProject, IDispatch, IVOBRINPROJECT_MEMBERS, 0x252E4840, 0xB170, 0x11D3, 0xA6, 0x6F, 0x00, 0x10,
                    0x4B, 0x4C, 0x7E, 0xAF);
