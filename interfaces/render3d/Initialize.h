#pragma once
// The 3D library's message texts, written to and read from a message text
// file: lines "[YREL_0x00150001] = "text"" in code order, as ANSI
// (Windows-1252) text or as UTF-16 with a byte-order mark. A loaded file
// adds or replaces texts by code; one that cannot be read or holds a
// damaged line changes nothing. Each operation answers the file's error;
// its text comes from the object's ILastErrorSource.
#include "interfaces/render3d/RenderLibraryIds.h"
#include "platform/com/Bstr.h"
#include "platform/com/DispatchInterface.h"

#define IINITIALIZE_MEMBERS(M)                                \
  M(METHOD, 1, LoadErrorTexts, (BSTR path))                   \
  M(METHOD, 2, SaveErrorTexts, (BSTR path))                   \
  M(METHOD, 3, SaveErrorTextsUnicode, (BSTR path))
YREL_DUAL_INTERFACE(IInitialize, IDispatch, IINITIALIZE_MEMBERS, 0x5D890616, 0x016E, 0x4339, 0x9B, 0x6A, 0x11, 0x3C,
                    0xBE, 0x9C, 0x37, 0x09);
