#pragma once
// The cameras object (coclass KetraCameras): the instrument's cameras as
// the scan controller's hardware information describes them, one selected
// by number at a time, with the acquisition modes of the selected camera
// (binning, super-sampling, colour, frame size). DISPIDs and slot order are
// a contract; BOOL results are VARIANT_BOOL; cameras and modes count from 0.
#include "platform/com/DispatchInterface.h"

#define IKETRACAMERAS_MEMBERS(M)                                                   \
  M(METHOD, 1, Select, (VARIANT camera, RETVAL VARIANT_BOOL * selected))           \
  M(METHOD, 2, Count, (RETVAL LONG * count))                                       \
  M(METHOD, 3, GetCameraNumberModes, (RETVAL LONG * modes))                        \
  M(METHOD, 4, GetCameraModeBinning, (LONG Mode, RETVAL LONG * binning))           \
  M(METHOD, 5, GetCameraModeSuperSampling, (LONG Mode, RETVAL LONG * sampling))    \
  M(METHOD, 6, GetCameraModeRGB, (LONG Mode, RETVAL VARIANT_BOOL * colour))        \
  M(METHOD, 7, GetCameraModeFrameWidth, (LONG Mode, RETVAL LONG * pixels))         \
  M(METHOD, 8, GetCameraModeFrameHeight, (LONG Mode, RETVAL LONG * pixels))
YREL_DUAL_INTERFACE(IKetraCameras, IDispatch, IKETRACAMERAS_MEMBERS, 0xF4F351E5, 0x83C7, 0x4419, 0x93, 0x8B, 0xEA, 0x7C,
                    0x13, 0x77, 0xB7, 0xE4);
DEFINE_GUID(CLSID_KetraCameras, 0xFF41ED0D, 0xA10D, 0x4F10, 0xA6, 0x13, 0x5F, 0x8D, 0xD4, 0xE0, 0xF3, 0xA3);
