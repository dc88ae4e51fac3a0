/*
 * Declares the COM interface through which a client works with one image document, along with the
 * class id that stands for it. Pixels can be moved at three scales: a single scan line, a block
 * exchanged with the caller as a VARIANT, or a region copied straight from another document.
 * Positions and sizes are plain LONG numbers, so a client normally asks for the dimensions first
 * and keeps its indexes within them. The Recording member leads to the scan parameters and tracks
 * behind the image, and VectorOverlay to the drawing elements over it, which is why both interface
 * headers are included.
 */
#pragma once
// IDarvoRecordingDoc: the automation host's recording document (coclass
// DarvoRecordingDoc), one image document of the data server: its geometry,
// voxel sizes and origin, samples, time stamps and events, channel colours
// and names, display, export, its recording and its vector overlay.
// DISPIDs and identities are a contract.
//
// ScanLine get: BytesPerPixel passed in as 1 or 2 asks for bytes or 16-bit
// words; any other value is replaced by the channel's data-type code (1
// 8-bit, 2 12-bit in words, 3 16-bit, 4 32-bit integer and float types) and
// the line comes in that format (bytes for 1, 4-byte elements for 4, words
// otherwise). ScanLine put stores *SamplesPerLine samples of the array in
// the VARIANT (directly or by reference), whose elements are *BytesPerPixel
// bytes wide.
//
// GetRecordingDoc answers a handle of the object that only CopySubregion of
// another document of this process turns back into the document.
#include "interfaces/automation/IDarvoRecording.h"
#include "interfaces/automation/IDarvoVectorOverlay.h"
#include "platform/com/DispatchInterface.h"

// Axis order is not the same throughout. Mouse position and hot spot members take Channel, Time,
// Z, Y, X, while ExtractLine, CopySubregion, GetSubregion and SetRegion run X, Y, Z, time. As all
// of these are LONG, a swapped pair compiles without a warning: SetHotSpot(0, 5, 2, 10, 20) means
// time 5, Z 2, Y 10, X 20. BytesPerPixel also varies: ScanLine and GetSubregion take a pointer,
// SetRegion a plain value. Indexed properties such as ChannelColor are written as separate get and
// put rows sharing one DISPID, because their extra index parameter has no place in the
// YREL_DISP_RW form.
#define IDARVORECORDINGDOC_MEMBERS(M)                                                                            \
  YREL_DISP_RW(M, 1, VoxelSizeX, DOUBLE)                                                                       \
  YREL_DISP_RW(M, 2, VoxelSizeY, DOUBLE)                                                                       \
  YREL_DISP_RW(M, 3, VoxelSizeZ, DOUBLE)                                                                       \
  YREL_DISP_RW(M, 4, OriginX, DOUBLE)                                                                          \
  YREL_DISP_RW(M, 5, OriginY, DOUBLE)                                                                          \
  YREL_DISP_RW(M, 6, OriginZ, DOUBLE)                                                                          \
  YREL_DISP_RW(M, 7, ColorPalette, VARIANT)                                                                    \
  YREL_DISP_RW(M, 8, Mono, VARIANT_BOOL)                                                                       \
  M(METHOD, 9, Recording, (RETVAL IDarvoRecording * *Recording))                                               \
  M(METHOD, 10, Title, (RETVAL BSTR * Title))                                                                  \
  M(METHOD, 11, CloseAllWindows, (RETVAL VARIANT_BOOL * Done))                                                 \
  M(METHOD, 12, SwitchToLineScanDiagram, (RETVAL VARIANT_BOOL * Done))                                         \
  M(METHOD, 13, GetCurrentMousePosition,                                                                       \
    (LONG * Channel, LONG * Time, LONG * Z, LONG * Y, LONG * X, RETVAL VARIANT_BOOL * Done))                   \
  M(METHOD, 14, IsMousePointerOverWindow, (RETVAL VARIANT_BOOL * Over))                                        \
  M(METHOD, 15, EnableImageWindowEvent, (LONG EventNumber, VARIANT_BOOL Enable, RETVAL VARIANT_BOOL * Done))   \
  M(METHOD, 16, GetCurrentDisplayMode, (RETVAL LONG * Mode))                                                   \
  M(METHOD, 17, SwitchToDisplayMode, (LONG Mode, RETVAL VARIANT_BOOL * Done))                                  \
  M(METHOD, 18, CanSwitchToDisplayMode, (LONG Mode, RETVAL VARIANT_BOOL * Can))                                \
  M(METHOD, 19, GetFrameWindowHandle, (RETVAL LONG * Handle))                                                  \
  M(METHOD, 20, RedrawImage, (RETVAL VARIANT_BOOL * Done))                                                     \
  M(METHOD, 21, SetHotSpot, (LONG Channel, LONG Time, LONG Z, LONG Y, LONG X, RETVAL VARIANT_BOOL * Done))     \
  M(METHOD, 22, GetHotSpot,                                                                                    \
    (LONG * Channel, LONG * Time, LONG * Z, LONG * Y, LONG * X, RETVAL VARIANT_BOOL * Done))                   \
  M(METHOD, 23, GetDimensionX, (RETVAL LONG * Size))                                                           \
  M(METHOD, 24, GetDimensionY, (RETVAL LONG * Size))                                                           \
  M(METHOD, 25, GetDimensionZ, (RETVAL LONG * Size))                                                           \
  M(METHOD, 26, GetDimensionTime, (RETVAL LONG * Size))                                                        \
  M(METHOD, 27, GetDimensionChannels, (RETVAL LONG * Size))                                                    \
  M(METHOD, 28, IsDataTypeAnimation, (RETVAL VARIANT_BOOL * Is))                                               \
  M(METHOD, 29, SetDataTypeAnimation, (RETVAL VARIANT_BOOL * Done))                                            \
  M(METHOD, 30, IsDataTypeOriginalData, (RETVAL VARIANT_BOOL * Is))                                            \
  M(METHOD, 31, SetDataTypeOriginalData, (RETVAL VARIANT_BOOL * Done))                                         \
  M(METHOD, 32, IsDataTypeCalculatedData, (RETVAL VARIANT_BOOL * Is))                                          \
  M(METHOD, 33, SetDataTypeCalculatedData, (RETVAL VARIANT_BOOL * Done))                                       \
  M(METHOD, 34, IsScanTypeLineScan, (RETVAL VARIANT_BOOL * Is))                                                \
  M(METHOD, 35, IsScanTypeMeanOfRoi, (RETVAL VARIANT_BOOL * Is))                                               \
  M(METHOD, 36, SetTitle, (BSTR Title, RETVAL VARIANT_BOOL * Done))                                            \
  M(METHOD, 37, RecalculateLayout, (RETVAL VARIANT_BOOL * Done))                                               \
  M(METHOD, 38, GetNumberEvents, (RETVAL LONG * Count))                                                        \
  M(METHOD, 39, GetEventTime, (LONG Index, RETVAL DOUBLE * Time))                                              \
  M(METHOD, 40, GetEventType, (LONG Index, RETVAL LONG * Type))                                                \
  M(METHOD, 41, GetEventDescription, (LONG Index, RETVAL BSTR * Description))                                  \
  M(METHOD, 42, AddEvent, (DOUBLE Time, LONG Type, BSTR Description, RETVAL VARIANT_BOOL * Done))              \
  M(METHOD, 43, RemoveEvent, (LONG Index, RETVAL VARIANT_BOOL * Done))                                         \
  M(METHOD, 44, IsBusy, (RETVAL VARIANT_BOOL * Busy))                                                          \
  M(METHOD, 45, ExtractLine,                                                                                   \
    (LONG * NumberValues, LONG Channel, LONG StartX, LONG StartY, LONG StartZ, LONG StartTime, LONG EndX,      \
     LONG EndY, LONG EndZ, LONG EndTime, RETVAL VARIANT * Values))                                             \
  M(METHOD, 46, SaveToDatabase, (BSTR DatabaseName, BSTR RecordingName, RETVAL LONG * Result))                 \
  M(METHOD, 47, VectorOverlay, (RETVAL IDarvoVectorOverlay * *Overlay))                                        \
  M(METHOD, 48, CopySubregion,                                                                                 \
    (LONG DestChannel, LONG DestStartX, LONG DestStartY, LONG DestStartZ, LONG DestStartT, LONG DestStrideX,   \
     LONG DestStrideY, LONG DestStrideZ, LONG DestStrideT, IDispatch * Source, LONG SrcChannel,               \
     LONG SrcStartX, LONG SrcStartY, LONG SrcStartZ, LONG SrcStartT, LONG SrcStrideX, LONG SrcStrideY,         \
     LONG SrcStrideZ, LONG SrcStrideT, LONG SizeX, LONG SizeY, LONG SizeZ, LONG SizeT,                        \
     RETVAL VARIANT_BOOL * Done))                                                                              \
  M(METHOD, 49, BringToTop, (RETVAL VARIANT_BOOL * Done))                                                      \
  M(METHOD, 50, NeverAgainScanToTheImage, ())                                                                  \
  M(METHOD, 51, ShowToolbars, (VARIANT_BOOL Show))                                                             \
  M(METHOD, 52, Export,                                                                                        \
    (LONG Format, BSTR FileName, VARIANT_BOOL Series, VARIANT_BOOL WindowImage, LONG IndexZ, LONG IndexT,      \
     VARIANT_BOOL Mono, LONG ChannelForRed, LONG ChannelForGreen, LONG ChannelForBlue,                         \
     RETVAL VARIANT_BOOL * Done))                                                                              \
  M(METHOD, 53, IsValid, (RETVAL VARIANT_BOOL * Valid))                                                        \
  M(METHOD, 54, EnableCrop, (VARIANT_BOOL Enable))                                                             \
  M(METHOD, 55, EnableReuse, (VARIANT_BOOL Enable))                                                            \
  M(PROPGET, 56, ScanLine,                                                                                     \
    (LONG ChannelNumber, LONG StackNumber, LONG FrameNumber, LONG LineNumber, LONG * SamplesPerLine,           \
     LONG * BytesPerPixel, RETVAL VARIANT * Line))                                                             \
  M(PROPPUT, 56, ScanLine,                                                                                     \
    (LONG ChannelNumber, LONG StackNumber, LONG FrameNumber, LONG LineNumber, LONG * SamplesPerLine,           \
     LONG * BytesPerPixel, VARIANT Line))                                                                      \
  M(PROPGET, 57, ChannelColor, (LONG Channel, RETVAL LONG * Color))                                            \
  M(PROPPUT, 57, ChannelColor, (LONG Channel, LONG Color))                                                     \
  M(PROPGET, 58, ChannelName, (LONG Channel, RETVAL BSTR * Name))                                              \
  M(PROPPUT, 58, ChannelName, (LONG Channel, BSTR Name))                                                       \
  M(PROPGET, 59, TimeStamp, (LONG Index, RETVAL DOUBLE * Time))                                                \
  M(PROPPUT, 59, TimeStamp, (LONG Index, DOUBLE Time))                                                         \
  M(METHOD, 60, GetSubregion,                                                                                  \
    (LONG Channel, LONG StartX, LONG StartY, LONG StartZ, LONG StartT, LONG StrideX, LONG StrideY,             \
     LONG StrideZ, LONG StrideT, LONG SizeX, LONG SizeY, LONG SizeZ, LONG SizeT, LONG * BytesPerPixel,         \
     RETVAL VARIANT * Data))                                                                                   \
  M(METHOD, 61, SetRegion,                                                                                     \
    (LONG Channel, LONG StartX, LONG StartY, LONG StartZ, LONG StartT, LONG SizeX, LONG SizeY, LONG SizeZ,     \
     LONG SizeT, LONG BytesPerPixel, VARIANT * Data))                                                          \
  M(METHOD, 62, GetRecordingDoc, (RETVAL LONG * Handle))

// With seven IDispatch functions first and eight read-write properties taking two slots each, the
// Recording method lands in slot 7 + 16 = 23, and the ScanLine get and put in 70 and 71. A new
// member therefore belongs after the last row, under an unused DISPID, and clients can only tell
// the longer table from the old one by a new interface id. By COM's rules the caller owns what a
// RETVAL hands back: it releases the Recording and VectorOverlay pointers, frees a Title string
// with SysFreeString and clears a ScanLine or GetSubregion VARIANT with VariantClear.
YREL_DUAL_INTERFACE(IDarvoRecordingDoc, IDispatch, IDARVORECORDINGDOC_MEMBERS, 0x03D080C0, 0x9DC4, 0x11D3, 0xA6,
                    0x4A, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
// The document and the recording use four neighbouring ids that differ only in the first field:
// 03D080C0 and C1 for the document's interface and class, C2 and C3 for the recording's. Counting
// on from this value to make up an id for a new type would collide with IDarvoRecording, so a new
// type needs a freshly generated GUID. DEFINE_GUID merely declares the constant unless INITGUID is
// defined ahead of the GUID headers, so some source file of the program has to supply the
// definition, or the link fails on this symbol.
DEFINE_GUID(CLSID_DarvoRecordingDoc, 0x03D080C1, 0x9DC4, 0x11D3, 0xA6, 0x4A, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
