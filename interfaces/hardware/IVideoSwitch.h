#pragma once
// The video switches: the device interface (after the IYrelObject members)
// and their collection. DISPIDs and slot order are a contract.
#include "interfaces/hardware/IYrelObject.h"

#define IVIDEOSWITCH_MEMBERS(M)                                                                                \
  M(METHOD, 101, SetVideoChannel, (LONG TrackNumber, LONG lVideoChannelNo, LONG lSumChannelNo, BOOL bOn))      \
  M(METHOD, 102, WriteSwitchRegister, ())                                                                      \
  M(METHOD, 103, ClearVideoChannels, (LONG TrackNumber))                                                       \
  M(METHOD, 104, SetAllZOVChannelsOn, ())                                                                      \
  M(METHOD, 105, TrackRegisters, (RETVAL LONG * count))                                                        \
  M(METHOD, 106, GetTrackRegister,                                                                             \
    (LONG TrackNumber, LONG * Part1, LONG * Part2, LONG * Part3, LONG * Part4, LONG * Part5, LONG * Part6,      \
     LONG * Part7, LONG * Part8, LONG * Part9))                                                                \
  M(METHOD, 107, IsBusy, (RETVAL VARIANT_BOOL * busy))                                                         \
  M(METHOD, 108, ReadSwitchRegisterFromHW, ())                                                                 \
  M(METHOD, 109, SetTrackRegister,                                                                             \
    (LONG TrackNumber, LONG Part1, LONG Part2, LONG Part3, LONG Part4, LONG Part5, LONG Part6, LONG Part7,      \
     LONG Part8, LONG Part9))
YREL_DUAL_INTERFACE(IVideoSwitch, IYrelObject, IVIDEOSWITCH_MEMBERS, 0x20B920E1, 0xB0A9, 0x11D4, 0x89, 0xDD, 0x00, 0x10,
                    0x4B, 0x4C, 0x93, 0x6A);
DEFINE_GUID(CLSID_VideoSwitch, 0x20B920E2, 0xB0A9, 0x11D4, 0x89, 0xDD, 0x00, 0x10, 0x4B, 0x4C, 0x93, 0x6A);

#define IVIDEOSWITCHES_MEMBERS(M)                                          \
  M(METHOD, 10, Count, (RETVAL LONG * count))                              \
  M(METHOD, 11, ItemFromIndex, (LONG Index, RETVAL IVideoSwitch * *item))  \
  M(METHOD, 12, ItemFromName, (BSTR Name, RETVAL IVideoSwitch * *item))    \
  M(METHOD, 13, Item, (VARIANT Index, RETVAL IVideoSwitch * *item))
YREL_DUAL_INTERFACE(IVideoSwitches, IYrelObjectCollection, IVIDEOSWITCHES_MEMBERS, 0x0F4C7A93, 0x5D28, 0x4E61, 0x9B,
                    0x3C, 0x72, 0xE5, 0x1A, 0x8D, 0x46, 0xC0);
// The collection's class (its class information; clients receive it from IHardware, never create it).
DEFINE_GUID(CLSID_VideoSwitches, 0x0F4C7A94, 0x5D28, 0x4E61, 0x9B, 0x3C, 0x72, 0xE5, 0x1A, 0x8D, 0x46, 0xC0);
