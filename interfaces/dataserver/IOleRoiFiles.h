#pragma once
// The region list files of the region list folder, for macros: their names,
// and loading one into the scan or bleach regions of the next acquisition.
// DISPIDs and identity are a contract.
#include "platform/com/DispatchInterface.h"

DEFINE_GUID(CLSID_RoiFiles, 0x7A3C52E1, 0x2B94, 0x4F0D, 0x9E, 0x61, 0x3D, 0x58, 0xC2, 0x07, 0xA4, 0x19);

#define IOLEROIFILES_MEMBERS(M)                                   \
  M(METHOD, 1, GetNumberFiles, (RETVAL LONG * count))            \
  M(METHOD, 2, GetROIsName, (LONG Index, RETVAL BSTR * name))    \
  M(METHOD, 3, LoadScanROI, (LONG Index, RETVAL SHORT * loaded)) \
  M(METHOD, 4, LoadBleachROI, (LONG Index, RETVAL SHORT * loaded)) \
  M(METHOD, 5, Reload, (RETVAL SHORT * reloaded))
YREL_DISPINTERFACE(IOleRoiFiles, IOLEROIFILES_MEMBERS, 0x7A3C52E0, 0x2B94, 0x4F0D, 0x9E, 0x61, 0x3D, 0x58, 0xC2, 0x07,
                   0xA4, 0x19);
