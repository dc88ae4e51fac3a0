#pragma once
// The session's list of predefined channel colours (IDarvo::
// PredefinedChannelColors): five fixed colours, then the user's. Colours are
// 0x00BBGGRR. DISPIDs and identities are a contract.
#include "platform/com/DispatchInterface.h"

DEFINE_GUID(CLSID_PredefinedChannelColors, 0xF2F78768, 0x2377, 0x11D1, 0xAA, 0x3F, 0x00, 0x80, 0x5F, 0xC1, 0x3A,
            0x04);

#define IOLEPREDEFINEDCHANNELCOLORS_MEMBERS(M)                  \
  M(PROPGET, 1, Count, (RETVAL LONG * value))                   \
  M(PROPGET, 2, Value, (LONG Index, RETVAL LONG * value))       \
  M(PROPPUT, 2, Value, (LONG Index, LONG value))                \
  M(METHOD, 3, AddNew, (LONG Color, RETVAL LONG * index))       \
  M(METHOD, 4, Remove, (LONG Index, RETVAL SHORT * removed))    \
  M(METHOD, 5, ColorDialogBox, ())
YREL_DISPINTERFACE(IOlePredefinedChannelColors, IOLEPREDEFINEDCHANNELCOLORS_MEMBERS, 0xF2F78767, 0x2377, 0x11D1, 0xAA,
                   0x3F, 0x00, 0x80, 0x5F, 0xC1, 0x3A, 0x04);
