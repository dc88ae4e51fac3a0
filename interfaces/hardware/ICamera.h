#pragma once
// The microscope cameras: the device interface (after the IYrelObject
// members), their collection and the in-process grab-buffer interface.
// DISPIDs and slot order are a contract.
#include "interfaces/hardware/IYrelObject.h"

// eCameraMode of a resolution, and the binning-brightness modes.
enum eCameraMode : int32_t { eStandard = 0, eBinned = 1, eScanned = 2 };
enum eCameraBinningBrightness : int32_t { eNone = 0, eLinear = 1, eSquare = 2 };
// The stand port a camera sits on (GetPort).
enum eCameraPort : int32_t { eTVFront = 0, eSPr = 1, eSPl = 2, eBP = 3, eFoto = 4 };

#define ICAMERA_MEMBERS(M) \
  M(METHOD, 101, InitCamera, ())                                                                               \
  M(METHOD, 102, GetResolutionCount, (LONG * count))                                                           \
  M(METHOD, 103, GetResolutionValues, (LONG index, LONG * width, LONG * height, LONG * mode, LONG * binning))  \
  M(METHOD, 104, SetResolution, (LONG index))                                                                  \
  M(METHOD, 105, IsColorPossible, (BOOL * possible))                                                           \
  M(METHOD, 106, GetExposureTimeRange, (DOUBLE * minimum, DOUBLE * maximum, DOUBLE * step))                    \
  M(METHOD, 107, SetExposureTime, (DOUBLE seconds))                                                            \
  M(METHOD, 108, GetExposureTime, (DOUBLE * seconds))                                                          \
  M(METHOD, 109, IsFramePossible, (BOOL * possible))                                                           \
  M(METHOD, 110, SetFrame, (LONG left, LONG right, LONG top, LONG bottom))                                     \
  M(METHOD, 111, GetFrame, (LONG * left, LONG * right, LONG * top, LONG * bottom))                             \
  M(METHOD, 112, StartGrab, (LONG frames))                                                                     \
  M(METHOD, 113, StopGrab, ())                                                                                 \
  M(METHOD, 114, IsGrabbing, (BOOL * grabbing))                                                                \
  M(METHOD, 115, SetImageWhiteBalance, (DOUBLE red, DOUBLE green, DOUBLE blue))                                \
  M(METHOD, 116, SetWhiteBalance, (DOUBLE red, DOUBLE green, DOUBLE blue))                                     \
  M(METHOD, 117, ResetWhiteBalance, ())                                                                        \
  M(PROPGET, 118, ColorMode, (RETVAL BOOL * colour))                                                           \
  M(PROPPUT, 118, ColorMode, (BOOL colour))                                                                    \
  M(METHOD, 119, GetAcquisitionTime, (DOUBLE * seconds))                                                       \
  M(METHOD, 120, GetPixelSize, (DOUBLE * micrometres))                                                         \
  M(METHOD, 121, GetBinningMode, (LONG * mode))                                                                \
  M(METHOD, 122, CameraTime, (DOUBLE * seconds))                                                               \
  M(METHOD, 123, GetPort, (LONG * port))                                                                       \
  M(METHOD, 124, SetColorSaturation, (DOUBLE red, DOUBLE green, DOUBLE blue))                                  \
  M(METHOD, 125, IsColorProcessingEnabled, (BOOL * enabled))                                                   \
  M(METHOD, 126, EnableColorProcessing, (BOOL on))                                                             \
  M(METHOD, 127, GetWhiteBalance, (DOUBLE * red, DOUBLE * green, DOUBLE * blue))                               \
  M(METHOD, 128, IsBlackRefPossible, (BOOL * possible))                                                        \
  M(PROPGET, 129, bBlackRef, (RETVAL BOOL * on))                                                               \
  M(PROPPUT, 129, bBlackRef, (BOOL on))                                                                        \
  M(METHOD, 130, CalculateBlackRef, ())                                                                       
YREL_DUAL_INTERFACE(ICamera, IYrelObject, ICAMERA_MEMBERS, 0xBE990B90, 0xDDA2, 0x4BDC, 0x89, 0xFE, 0xAF, 0x62, 0x09, 0xFB, 0x13, 0xB4);

#define ICAMERAS_MEMBERS(M)                                          \
  M(METHOD, 10, Count, (RETVAL LONG * count))                        \
  M(METHOD, 11, ItemFromIndex, (LONG Index, RETVAL ICamera * *item)) \
  M(METHOD, 12, ItemFromName, (BSTR Name, RETVAL ICamera * *item))   \
  M(METHOD, 13, Item, (VARIANT Index, RETVAL ICamera * *item))
YREL_DUAL_INTERFACE(ICameras, IYrelObjectCollection, ICAMERAS_MEMBERS, 0x0509C1CE, 0x6FA8, 0x47E1, 0xB9, 0x28, 0x7A, 0x98, 0x53, 0x8B, 0xFB, 0x50);
// The collection's class (its class information; clients receive it from IHardware, never create it).
DEFINE_GUID(CLSID_Cameras, 0x0509C1CF, 0x6FA8, 0x47E1, 0xB9, 0x28, 0x7A, 0x98, 0x53, 0x8B, 0xFB, 0x50);

// The camera's grab-buffer interface: in-process only, the caller gets raw
// pointers into the grab buffers and owns a buffer until it releases it.
// One time stamp (seconds of camera time) per frame.
struct IYrelCameraGrabBuffers : IUnknown {
  STDMETHOD(WaitForNextGrabBuffer)(double Timeout, long* ValidBytes, void** GrabBuffer, long* plTimestamps,
                                   long* Handle) PURE;
  STDMETHOD(ReleaseGrabBuffer)(long Handle) PURE;
  STDMETHOD(GetNumberTimestamps)(long* Number) PURE;
  STDMETHOD(RemoveTimestamps)(double* Timestamps, long NumberTimestamps) PURE;
  STDMETHOD(CleanupTimestampBuffer)() PURE;

 protected:
  ~IYrelCameraGrabBuffers() = default;
};
YREL_DECLARE_IID(IYrelCameraGrabBuffers, 0xB4AE6B36, 0xC786, 0x46CA, 0xB8, 0x4E, 0x78, 0x63, 0x4A, 0x8A, 0xFD, 0x4E);
