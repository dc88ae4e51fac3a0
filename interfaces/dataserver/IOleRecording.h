/*
 * Declares the dispatch interface of a recording as one list macro, which a single macro call
 * turns into the interface. Each entry carries its kind, DISPID, name and parenthesised
 * parameters, so numbers and signatures have one source. A client writes the settings as
 * properties, reads derived counts and sizes through the Get methods, and reaches tracks, lasers,
 * timers and markers through methods that return an IDispatch. The parameter types are automation
 * types, which a late-bound client can pass in VARIANTs.
 */
#pragma once
// The parameter set of one recording as automation sees it: properties
// (booleans -1 and 0), derived sizes, the four collections of its tree, the
// copy of another recording's scan parameters and the hardware lock. The
// DISPIDs are the positions 1 to 69; DISPIDs, names and identity are a contract.
#include "platform/com/DispatchInterface.h"

// The numbers run without a gap, so a new member takes 70; renumbering would make a client that
// has stored a DISPID call a different member. StartScanTime and StopScanTime are DATE, a double
// that counts days from 30 December 1899: 2.25 is 1 January 1900, 06:00. LockHardware returns a
// flag in previous that a nested caller can pass back when it finishes: -1 keeps an outer caller's
// lock, 0 releases it. Images sizes (41 to 45) are LONG, while plane and volume sizes (46 to 48)
// are DOUBLE, so the two groups are not interchangeable.
#define IOLERECORDING_MEMBERS(M)                                                        \
  YREL_DISP_RW(M, 1, Name, BSTR)                                                        \
  YREL_DISP_RW(M, 2, Description, BSTR)                                                 \
  YREL_DISP_RW(M, 3, Notes, BSTR)                                                       \
  YREL_DISP_RW(M, 4, SamplesPerLine, LONG)                                              \
  YREL_DISP_RW(M, 5, LinesPerPlane, LONG)                                               \
  YREL_DISP_RW(M, 6, PlanesPerVolume, LONG)                                             \
  YREL_DISP_RW(M, 7, StacksPerRecord, LONG)                                             \
  YREL_DISP_RW(M, 8, PlaneSpacing, DOUBLE)                                              \
  YREL_DISP_RW(M, 9, Rotation, DOUBLE)                                                  \
  YREL_DISP_RW(M, 10, Nutation, DOUBLE)                                                 \
  YREL_DISP_RW(M, 11, Precession, DOUBLE)                                               \
  YREL_DISP_RW(M, 12, Sample0X, DOUBLE)                                                 \
  YREL_DISP_RW(M, 13, Sample0Y, DOUBLE)                                                 \
  YREL_DISP_RW(M, 14, Sample0Z, DOUBLE)                                                 \
  YREL_DISP_RW(M, 15, AvailableObjective, BSTR)                                         \
  YREL_DISP_RW(M, 16, ZoomX, DOUBLE)                                                    \
  YREL_DISP_RW(M, 17, ZoomY, DOUBLE)                                                    \
  YREL_DISP_RW(M, 18, ZoomZ, DOUBLE)                                                    \
  YREL_DISP_RW(M, 19, ScanType, BSTR)                                                   \
  YREL_DISP_RW(M, 20, ScanMode, BSTR)                                                   \
  YREL_DISP_RW(M, 21, TimeSeries, VARIANT_BOOL)                                         \
  YREL_DISP_RW(M, 22, SpecialScanMode, BSTR)                                            \
  YREL_DISP_RW(M, 23, ScanDirection, LONG)                                              \
  YREL_DISP_RW(M, 24, LineScanXyDisplaySize, LONG)                                      \
  YREL_DISP_RW(M, 25, UseROIs, VARIANT_BOOL)                                            \
  YREL_DISP_RW(M, 26, StartScanEvent, LONG)                                             \
  YREL_DISP_RW(M, 27, StopScanEvent, LONG)                                              \
  YREL_DISP_RW(M, 28, StartScanTriggerIn, BSTR)                                         \
  YREL_DISP_RW(M, 29, StopScanTriggerIn, BSTR)                                          \
  YREL_DISP_RW(M, 30, StartScanTriggerOut, BSTR)                                        \
  YREL_DISP_RW(M, 31, StopScanTriggerOut, BSTR)                                         \
  YREL_DISP_RW(M, 32, StartScanTime, DATE)                                              \
  YREL_DISP_RW(M, 33, StopScanTime, DATE)                                               \
  YREL_DISP_RW(M, 34, ScanToDisk, VARIANT_BOOL)                                         \
  M(METHOD, 35, GetSampleData, (RETVAL BSTR * value))                                   \
  M(METHOD, 36, GetSampleSpacing, (RETVAL DOUBLE * value))                              \
  M(METHOD, 37, GetLineSpacing, (RETVAL DOUBLE * value))                                \
  M(METHOD, 38, GetSample0Time, (RETVAL DATE * value))                                  \
  M(METHOD, 39, IsOriginalScanData, (RETVAL VARIANT_BOOL * value))                      \
  M(METHOD, 40, GetProcessingSummary, (RETVAL BSTR * value))                            \
  M(METHOD, 41, GetImagesWidth, (RETVAL LONG * value))                                  \
  M(METHOD, 42, GetImagesHeight, (RETVAL LONG * value))                                 \
  M(METHOD, 43, GetImagesNumberPlanes, (RETVAL LONG * value))                           \
  M(METHOD, 44, GetImagesNumberStacks, (RETVAL LONG * value))                           \
  M(METHOD, 45, GetImagesNumberChannels, (RETVAL LONG * value))                         \
  M(METHOD, 46, GetPlaneWidth, (RETVAL DOUBLE * value))                                 \
  M(METHOD, 47, GetPlaneHeight, (RETVAL DOUBLE * value))                                \
  M(METHOD, 48, GetVolumeDepth, (RETVAL DOUBLE * value))                                \
  M(METHOD, 49, GetNumberOfChannels, (RETVAL LONG * value))                             \
  M(METHOD, 50, Tracks, (RETVAL IDispatch * *collection))                               \
  M(METHOD, 51, Lasers, (RETVAL IDispatch * *collection))                               \
  M(METHOD, 52, Timers, (RETVAL IDispatch * *collection))                               \
  M(METHOD, 53, Markers, (RETVAL IDispatch * *collection))                              \
  M(METHOD, 54, Copy, (IDispatch * Source, RETVAL VARIANT_BOOL * copied))               \
  M(METHOD, 55, TimeIntervalActivated, (LONG lTimer))                                   \
  YREL_DISP_RW(M, 56, FitFramesizeToROIs, VARIANT_BOOL)                                 \
  YREL_DISP_RW(M, 57, NoodleMode, VARIANT_BOOL)                                         \
  YREL_DISP_RW(M, 58, PositionBCCorrectionFirst, DOUBLE)                                \
  YREL_DISP_RW(M, 59, PositionBCCorrectionLast, DOUBLE)                                 \
  YREL_DISP_RW(M, 60, UseABCCorrection, VARIANT_BOOL)                                   \
  M(METHOD, 61, ImageChFromDetectionCh,                                                 \
    (LONG TrackMultiplexOrder, BSTR DetectionChannelName, RETVAL LONG * index))         \
  YREL_DISP_RW(M, 62, InterpolationY, LONG)                                             \
  M(METHOD, 63, LockHardware, (VARIANT_BOOL Lock, RETVAL VARIANT_BOOL * previous))      \
  YREL_DISP_RW(M, 64, CameraBinning, LONG)                                              \
  YREL_DISP_RW(M, 65, CameraSuperSampling, LONG)                                        \
  YREL_DISP_RW(M, 66, CameraFrameWidth, LONG)                                           \
  YREL_DISP_RW(M, 67, CameraFrameHeight, LONG)                                          \
  YREL_DISP_RW(M, 68, CameraOffsetX, DOUBLE)                                            \
  YREL_DISP_RW(M, 69, CameraOffsetY, DOUBLE)
// The list is passed by its bare name, so the preprocessor leaves it alone until the macro calls
// it with an M of its own. The parentheses round each parameter list keep its commas from
// splitting that M call into extra arguments. When an entry is appended, the former last line
// needs a trailing backslash, or the list ends there and the new entry is left behind as stray
// code. A double-slash comment inside the list would swallow every entry after it, because lines
// are joined before comments are removed.
YREL_DISPINTERFACE(IOleRecording, IOLERECORDING_MEMBERS, 0x1F844E50, 0x3BD2, 0x11D0, 0x80, 0x5E, 0x00, 0x60, 0x8C,
                   0x50, 0xBA, 0x41);

// The class identity is one above the interface identity in its first field, 0x1F844E51 against
// 0x1F844E50. Both are GUIDs, so the compiler accepts one in place of the other. DEFINE_GUID only
// declares the name unless initguid.h or INITGUID is in effect, so one source file of the program
// has to supply the definition or the link fails.
DEFINE_GUID(CLSID_OleRecording, 0x1F844E51, 0x3BD2, 0x11D0, 0x80, 0x5E, 0x00, 0x60, 0x8C, 0x50, 0xBA, 0x41);
