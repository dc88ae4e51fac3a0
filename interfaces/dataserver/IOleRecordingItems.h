/*
 * Declares three small dispatch interfaces, one each for a laser, a marker and a timer, in the
 * same way: a property list, then the macro call that turns it into an interface. The three are
 * independent of one another and number their members from 1, so a DISPID has a meaning only
 * together with its interface. A class identity for each follows at the end.
 */
#pragma once
// The lasers, markers and timers of a recording as automation sees them:
// read-write properties, booleans as -1 and 0. DISPIDs and identities are a
// contract.
#include "platform/com/DispatchInterface.h"

#define IOLELASER_MEMBERS(M)                 \
  YREL_DISP_RW(M, 1, IdAvailableLaser, BSTR) \
  YREL_DISP_RW(M, 2, Power, DOUBLE)          \
  YREL_DISP_RW(M, 3, Acquire, VARIANT_BOOL)
YREL_DISPINTERFACE(IOleLaser, IOLELASER_MEMBERS, 0x121B7974, 0xD27C, 0x11D0, 0xA9, 0xC6, 0x00, 0x60, 0x8C, 0x50,
                   0xBA, 0x41);

#define IOLEMARKER_MEMBERS(M)           \
  YREL_DISP_RW(M, 1, Name, BSTR)        \
  YREL_DISP_RW(M, 2, Description, BSTR) \
  YREL_DISP_RW(M, 3, TriggerIn, BSTR)   \
  YREL_DISP_RW(M, 4, TriggerOut, BSTR)
YREL_DISPINTERFACE(IOleMarker, IOLEMARKER_MEMBERS, 0x4F642631, 0x2B70, 0x11D1, 0xAA, 0x47, 0x00, 0x80, 0x5F, 0xC1,
                   0x3A, 0x04);

// Name and Description have the same numbers as in the marker list, but the lists part after that:
// DISPID 3 is TriggerIn, a string, on a marker and TimeInterval, a double, on a timer. Code that
// handles both must look numbers up per interface.
#define IOLETIMER_MEMBERS(M)                \
  YREL_DISP_RW(M, 1, Name, BSTR)            \
  YREL_DISP_RW(M, 2, Description, BSTR)     \
  YREL_DISP_RW(M, 3, TimeInterval, DOUBLE)  \
  YREL_DISP_RW(M, 4, TriggerIn, BSTR)       \
  YREL_DISP_RW(M, 5, TriggerOut, BSTR)      \
  YREL_DISP_RW(M, 6, ActivationTime, DOUBLE) \
  YREL_DISP_RW(M, 7, ActivationNumber, LONG)
YREL_DISPINTERFACE(IOleTimer, IOLETIMER_MEMBERS, 0x12378AAD, 0x2B77, 0x11D1, 0xAA, 0x47, 0x00, 0x80, 0x5F, 0xC1,
                   0x3A, 0x04);

DEFINE_GUID(CLSID_OleLaser, 0x121B7975, 0xD27C, 0x11D0, 0xA9, 0xC6, 0x00, 0x60, 0x8C, 0x50, 0xBA, 0x41);
DEFINE_GUID(CLSID_OleMarker, 0x4F642632, 0x2B70, 0x11D1, 0xAA, 0x47, 0x00, 0x80, 0x5F, 0xC1, 0x3A, 0x04);
// Here the class identity is one below the interface identity, 0x12378AAC against 0x12378AAD. For
// the laser and the marker it is one above, so neither can be derived from the other by a rule.
DEFINE_GUID(CLSID_OleTimer, 0x12378AAC, 0x2B77, 0x11D1, 0xAA, 0x47, 0x00, 0x80, 0x5F, 0xC1, 0x3A, 0x04);
