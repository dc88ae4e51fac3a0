/*
 * Declares the dispatch interface of an image document and the four enums that its signatures use.
 * A client reads the dimensions first and uses them to bound its calls for lines, subregions, time
 * stamps and channel settings. Samples travel in VARIANTs, as single lines, extracted profiles or
 * whole regions, and CopySubregion moves them from one document to another directly. Recording and
 * VectorOverlay lead on to further objects as IDispatch pointers. Many actions report success as
 * an automation boolean, which a caller has to test in addition to the HRESULT of the call.
 */
#pragma once
// The automation face of one recording document (one image window): its
// geometry, samples, voxel sizes, origin, time stamps and events, colours,
// display and the topography and correlation functions. Booleans are
// automation booleans (-1 true, 0 false). DISPIDs and identity are a contract.
#include "platform/com/DispatchInterface.h"

// The class identity, 0x3F768FA1, names the implementing class and the neighbouring 0x3F768FA0
// names the interface. They have the same C++ type, so a mix-up shows only at run time, when a
// class or interface lookup fails.
DEFINE_GUID(CLSID_RecordingDocument, 0x3F768FA1, 0x3DF8, 0x11D0, 0x80, 0x61, 0x00, 0x60, 0x8C, 0x50, 0xBA, 0x41);

// GetCurrentDisplayMode returns these values, and CanSwitchToDisplayMode and SwitchToDisplayMode
// take them, so a client can ask before it switches. The fixed underlying type keeps the enum at
// 32 bits, the size of an automation long, whatever values are added. The enum is unscoped and its
// names land in the surrounding scope, which is why each carries the full prefix: the four enums
// here would otherwise clash on names such as None and Topography.
enum enumDisplayMode : LONG {
  eDisplayModeNone = 0,
  eDisplayModeXY = 1,
  eDisplayModeSplitXY = 2,
  eDisplayModeOrthoSections = 3,
  eDisplayModeCut = 4,
  eDisplayModeGallery = 5,
  eDisplayModePseudo3d = 6,
  eDisplayModeHistogram = 7,
  eDisplayModeProfile = 8,
  eDisplayModeColocalisation = 9,
  // The same words have another number in the display type enum: the mean of a region is 10 as a
  // mode and 4 as a type. The topography mode that follows is 11, while the topography data type
  // is 3.
  eDisplayModeMeanOfRoi = 10,
  eDisplayModeTopography = 11,
  eDisplayModePrintPreview = 12,
  eDisplayModeLinescan = 13,
  eDisplayModeLineSelect = 14,
  eDisplayModeXT = 15,
  eDisplayModeTX = 16,
  // The split forms of XT and TX are the plain ones plus 2, 15 to 17 and 16 to 18, whereas XY goes
  // from 1 to 2. No single offset leads from a mode to its split form, so code has to map them
  // case by case.
  eDisplayModeSplitXT = 17,
  eDisplayModeSplitTX = 18,
  eDisplayModeIntensityProfile = 19,
  eDisplayModeMeanOfLine = 20,
  eDisplayModeScanMeanOfRoi = 21,
  eDisplayMode3d = 22,
  // Clients that compile against this name depend on its spelling, and scripts depend on the 23.
  // The point scan of the display type enum is 0.
  eDisplayModePoinscan = 23,
  eDisplayModeLambdaCoded = 24,
  eDisplayModeLambdaMax = 25,
  eDisplayModeLambdaMean = 26,
};

// Read and written through the DisplayType property, and separate from the display mode: this set
// has five values, the mode has 27. Zero is a real type here, the point scan, not a "none" value,
// so a variable that was merely zeroed looks like a valid answer. Because the underlying type is
// fixed, the enum can hold any 32-bit number; a mode such as 23 sent by a script would match none
// of the cases 0 to 4.
enum enumDisplayType : LONG {
  eDisplayTypePointScan = 0,
  eDisplayTypeLineScan = 1,
  eDisplayTypeFrameScan = 2,
  eDisplayTypeSpectralScan = 3,
  eDisplayTypeMeanOfRoi = 4,
};

// The DataType property carries all four values. The first three can also be tested and set
// through the method pairs 34 to 39, for example IsDataTypeAnimation and SetDataTypeAnimation.
// Those Set methods take no argument, so they can choose a type but not clear one; a document
// leaves a type by being given another. Zero means original scan data, so a default-initialised
// value makes a claim about the samples.
enum enumDataType : LONG {
  eDataTypeOriginalScanData = 0,
  eDataTypeCalculatedData = 1,
  eDataTypeAnimation = 2,
  // This value has no Is and Set methods of its own in the member list; a client reads or writes
  // it through DataType.
  eDataTypeTopography = 3,
};

// AddEvent takes one of these with a time and a description, and GetEventType returns it for an
// index below GetNumberEvents. The type, time and description of an event are fetched by three
// separate calls with the same index, so adding or removing events between those calls can mix the
// data of two events.
enum enumEventType : LONG {
  eEventTypeNone = 0,
  eEventTypeMarker = 1,
  eEventTypeTimerChange = 2,
  // An event has a single time, so a span such as a bleach needs two entries: a start of type 3
  // and a stop of type 4. The difference of their two times gives its length.
  eEventTypeBleachStart = 3,
  eEventTypeBleachStop = 4,
  eEventTypeTrigger = 5,
};

// Coordinate order changes between members, and since they are all LONG the compiler cannot notice
// a swap. The hot spot and mouse calls run channel, time, Z, Y, X; the subregion calls run
// channel, X, Y, Z, T. FindMaximumZ, TopoShift and the Correlate methods put each size right after
// its start, while SetRegion lists the starts first. Sample size differs too: SetRegion takes bits
// per pixel, ScanLine and GetSubregion use bytes, so a 16-bit sample is 16 in one and 2 in the
// others. ScanLine's put has its data last, where automation expects the new value.
#define IRECORDINGDOCUMENT_MEMBERS(M)                                                                              \
  M(METHOD, 1, Recording, (RETVAL IDispatch * *result))                                                            \
  M(METHOD, 2, Title, (RETVAL BSTR * result))                                                                      \
  M(METHOD, 3, CloseAllWindows, (RETVAL VARIANT_BOOL * result))                                                    \
  M(METHOD, 4, SwitchToLinescanDiagram, (RETVAL VARIANT_BOOL * result))                                            \
  M(PROPGET, 5, ScanLine,                                                                                          \
    (LONG lChannelNumber, LONG lStackNumber, LONG lPlaneNumber, LONG lLineNumber, LONG * plSamplesPerLine,         \
     LONG * plBytesPerPixel, RETVAL VARIANT * result))                                                             \
  M(PROPPUT, 5, ScanLine,                                                                                          \
    (LONG lChannelNumber, LONG lStackNumber, LONG lPlaneNumber, LONG lLineNumber, LONG * plSamplesPerLine,         \
     LONG * plBytesPerPixel, VARIANT data))                                                                        \
  M(METHOD, 6, GetCurrentMousePosition,                                                                            \
    (LONG * plC, LONG * plT, LONG * plZ, LONG * plY, LONG * plX, RETVAL VARIANT_BOOL * result))                    \
  M(METHOD, 7, IsMousePointerOverWindow, (RETVAL VARIANT_BOOL * result))                                           \
  M(METHOD, 8, EnableImageWindowEvent, (LONG EventNumber, VARIANT_BOOL Enable, RETVAL VARIANT_BOOL * result))      \
  M(METHOD, 9, GetCurrentDisplayMode, (RETVAL enumDisplayMode * result))                                           \
  M(METHOD, 10, SwitchToDisplayMode, (enumDisplayMode Mode, RETVAL VARIANT_BOOL * result))                         \
  M(METHOD, 11, CanSwitchToDisplayMode, (enumDisplayMode Mode, RETVAL VARIANT_BOOL * result))                      \
  M(METHOD, 12, GetFrameWindowHandle, (RETVAL LONG * result))                                                      \
  M(METHOD, 13, RedrawImage, (RETVAL VARIANT_BOOL * result))                                                       \
  M(METHOD, 14, SetHotSpot, (LONG Channel, LONG Time, LONG Z, LONG Y, LONG X, RETVAL VARIANT_BOOL * result))       \
  M(METHOD, 15, IsValid, (RETVAL VARIANT_BOOL * result))                                                           \
  M(METHOD, 16, GetHotSpot,                                                                                        \
    (LONG * Channel, LONG * Time, LONG * Z, LONG * Y, LONG * X, RETVAL VARIANT_BOOL * result))                     \
  M(METHOD, 17, GetDimensionX, (RETVAL LONG * result))                                                             \
  M(METHOD, 18, GetDimensionY, (RETVAL LONG * result))                                                             \
  M(METHOD, 19, GetDimensionZ, (RETVAL LONG * result))                                                             \
  M(METHOD, 20, GetDimensionTime, (RETVAL LONG * result))                                                          \
  M(METHOD, 21, GetDimensionChannels, (RETVAL LONG * result))                                                      \
  M(METHOD, 22, GetVoxelSizeX, (RETVAL DOUBLE * result))                                                           \
  M(METHOD, 23, SetVoxelSizeX, (DOUBLE Size, RETVAL VARIANT_BOOL * result))                                        \
  M(METHOD, 24, GetVoxelSizeY, (RETVAL DOUBLE * result))                                                           \
  M(METHOD, 25, SetVoxelSizeY, (DOUBLE Size, RETVAL VARIANT_BOOL * result))                                        \
  M(METHOD, 26, GetVoxelSizeZ, (RETVAL DOUBLE * result))                                                           \
  M(METHOD, 27, SetVoxelSizeZ, (DOUBLE Size, RETVAL VARIANT_BOOL * result))                                        \
  M(METHOD, 28, GetOriginX, (RETVAL DOUBLE * result))                                                              \
  M(METHOD, 29, SetOriginX, (DOUBLE Origin, RETVAL VARIANT_BOOL * result))                                         \
  M(METHOD, 30, GetOriginY, (RETVAL DOUBLE * result))                                                              \
  M(METHOD, 31, SetOriginY, (DOUBLE Origin, RETVAL VARIANT_BOOL * result))                                         \
  M(METHOD, 32, GetOriginZ, (RETVAL DOUBLE * result))                                                              \
  M(METHOD, 33, SetOriginZ, (DOUBLE Origin, RETVAL VARIANT_BOOL * result))                                         \
  M(METHOD, 34, IsDataTypeAnimation, (RETVAL VARIANT_BOOL * result))                                               \
  M(METHOD, 35, SetDataTypeAnimation, (RETVAL VARIANT_BOOL * result))                                              \
  M(METHOD, 36, IsDataTypeOriginalData, (RETVAL VARIANT_BOOL * result))                                            \
  M(METHOD, 37, SetDataTypeOriginalData, (RETVAL VARIANT_BOOL * result))                                           \
  M(METHOD, 38, IsDataTypeCalculatedData, (RETVAL VARIANT_BOOL * result))                                          \
  M(METHOD, 39, SetDataTypeCalculatedData, (RETVAL VARIANT_BOOL * result))                                         \
  M(METHOD, 40, IsScanTypeLineScan, (RETVAL VARIANT_BOOL * result))                                                \
  M(METHOD, 41, IsScanTypeMeanOfRoi, (RETVAL VARIANT_BOOL * result))                                               \
  M(METHOD, 42, SetTitle, (BSTR Title, RETVAL VARIANT_BOOL * result))                                              \
  M(METHOD, 43, RecalculateLayout, (RETVAL VARIANT_BOOL * result))                                                 \
  M(METHOD, 44, GetChannelColor, (LONG Channel, RETVAL LONG * result))                                             \
  M(METHOD, 45, SetChannelColor, (LONG Channel, LONG Color, RETVAL VARIANT_BOOL * result))                         \
  M(METHOD, 46, GetChannelName, (LONG Channel, RETVAL BSTR * result))                                              \
  M(METHOD, 47, SetChannelName, (LONG Channel, BSTR Name, RETVAL VARIANT_BOOL * result))                           \
  M(METHOD, 48, GetColorPalette, (RETVAL VARIANT * result))                                                        \
  M(METHOD, 49, SetColorPalette, (VARIANT Palette, RETVAL VARIANT_BOOL * result))                                  \
  M(METHOD, 50, GetTimeStamp, (LONG Index, RETVAL DOUBLE * result))                                                \
  M(METHOD, 51, SetTimeStamp, (LONG Index, DOUBLE Timestamp, RETVAL VARIANT_BOOL * result))                        \
  M(METHOD, 52, GetNumberEvents, (RETVAL LONG * result))                                                           \
  M(METHOD, 53, GetEventTime, (LONG Index, RETVAL DOUBLE * result))                                                \
  M(METHOD, 54, GetEventType, (LONG Index, RETVAL enumEventType * result))                                         \
  M(METHOD, 55, GetEventDescription, (LONG Index, RETVAL BSTR * result))                                           \
  M(METHOD, 56, AddEvent, (DOUBLE Time, enumEventType Type, BSTR Description, RETVAL VARIANT_BOOL * result))       \
  M(METHOD, 57, RemoveEvent, (LONG Index, RETVAL VARIANT_BOOL * result))                                           \
  M(METHOD, 58, ExtractLine,                                                                                       \
    (LONG * NumberValues, LONG Channel, LONG StartX, LONG StartY, LONG StartZ, LONG StartTime, LONG EndX,          \
     LONG EndY, LONG EndZ, LONG EndTime, RETVAL VARIANT * result))                                                 \
  M(METHOD, 59, IsBusy, (RETVAL VARIANT_BOOL * result))                                                            \
  M(METHOD, 60, SaveToDatabase, (BSTR DatabaseName, BSTR pchrRecordingName, RETVAL LONG * result))                 \
  M(METHOD, 61, VectorOverlay, (RETVAL IDispatch * *result))                                                       \
  M(METHOD, 62, CopySubregion,                                                                                     \
    (LONG DestChannel, LONG DestStartX, LONG DestStartY, LONG DestStartZ, LONG DestStartT, LONG DestStrideX,       \
     LONG DestStrideY, LONG DestStrideZ, LONG DestStrideT, IDispatch * Source, LONG SrcChannel, LONG SrcStartX,   \
     LONG SrcStartY, LONG SrcStartZ, LONG SrcStartT, LONG SrcStrideX, LONG SrcStrideY, LONG SrcStrideZ,           \
     LONG SrcStrideT, LONG SizeX, LONG SizeY, LONG SizeZ, LONG SizeT, RETVAL VARIANT_BOOL * result))              \
  M(METHOD, 63, BringToTop, (RETVAL VARIANT_BOOL * result))                                                        \
  M(METHOD, 64, NeverAgainScanToTheImage, ())                                                                      \
  M(METHOD, 65, ShowToolbars, (VARIANT_BOOL Show))                                                                 \
  M(METHOD, 66, GetMono, (RETVAL VARIANT_BOOL * result))                                                           \
  M(METHOD, 67, SetMono, (VARIANT_BOOL Mono))                                                                      \
  M(METHOD, 68, Export,                                                                                            \
    (LONG Format, BSTR FileName, VARIANT_BOOL Series, VARIANT_BOOL WindowImage, LONG IndexZ, LONG IndexT,          \
     VARIANT_BOOL Mono, LONG ChannelForRed, LONG ChannelForGreen, LONG ChannelForBlue, RETVAL VARIANT_BOOL * result)) \
  M(METHOD, 69, EnableCrop, (VARIANT_BOOL Enable))                                                                 \
  M(METHOD, 70, EnableReuse, (VARIANT_BOOL Enable))                                                                \
  M(METHOD, 71, GetSubregion,                                                                                      \
    (LONG Channel, LONG StartX, LONG StartY, LONG StartZ, LONG StartT, LONG StrideX, LONG StrideY, LONG StrideZ,   \
     LONG StrideT, LONG SizeX, LONG SizeY, LONG SizeZ, LONG SizeT, LONG * BytesPerPixel, RETVAL VARIANT * result))  \
  M(METHOD, 72, IsScanTypePointScan, (RETVAL VARIANT_BOOL * result))                                               \
  M(METHOD, 73, TopoSphereFit,                                                                                     \
    (DOUBLE * pdX, DOUBLE * pdY, DOUBLE * pdZ, DOUBLE * pdOneByRadius, RETVAL VARIANT_BOOL * result))              \
  M(METHOD, 74, TopoSphereShift, (DOUBLE dX, DOUBLE dY, DOUBLE dZ, DOUBLE dOneByRadius, RETVAL VARIANT_BOOL * result)) \
  M(METHOD, 75, SetScanTypeZScan, (RETVAL VARIANT_BOOL * result))                                                  \
  M(METHOD, 76, CorrelateXZ,                                                                                       \
    (IDispatch * Recording1, LONG lStartX1, LONG SizeX1, LONG StartZ1, LONG SizeZ1, LONG StartX2, LONG SizeX2,     \
     LONG StartZ2, LONG SizeZ2, DOUBLE * X, DOUBLE * Z, RETVAL VARIANT_BOOL * result))                             \
  M(METHOD, 77, CorrelateXY,                                                                                       \
    (IDispatch * Recording1, LONG lStartX1, LONG SizeX1, LONG StartY1, LONG SizeY1, LONG SizeZ1, LONG StartX2,     \
     LONG SizeX2, LONG StartY2, LONG SizeY2, LONG SizeZ2, DOUBLE * X, DOUBLE * Y, RETVAL VARIANT_BOOL * result))   \
  M(METHOD, 78, FindMaximumZ,                                                                                      \
    (LONG lStartX, LONG SizeX, LONG StartY, LONG SizeY, LONG * Z, RETVAL VARIANT_BOOL * result))                   \
  M(PROPGET, 79, DetectionStartWavelength, (LONG lChannel, RETVAL DOUBLE * result))                                \
  M(PROPPUT, 79, DetectionStartWavelength, (LONG lChannel, DOUBLE value))                                          \
  M(PROPGET, 80, DetectionEndWavelength, (LONG lChannel, RETVAL DOUBLE * result))                                  \
  M(PROPPUT, 80, DetectionEndWavelength, (LONG lChannel, DOUBLE value))                                            \
  M(PROPGET, 81, DisplayType, (RETVAL enumDisplayType * result))                                                   \
  M(PROPPUT, 81, DisplayType, (enumDisplayType value))                                                             \
  M(PROPGET, 82, DataType, (RETVAL enumDataType * result))                                                         \
  M(PROPPUT, 82, DataType, (enumDataType value))                                                                   \
  M(METHOD, 83, SetRegion,                                                                                         \
    (LONG Channel, LONG StartX, LONG StartY, LONG StartZ, LONG StartT, LONG SizeX, LONG SizeY, LONG SizeZ,         \
     LONG SizeT, LONG BitsPerPixel, VARIANT * Data))                                                               \
  M(METHOD, 84, SetCorrelationNoiseLevel, (DOUBLE NoiseLevel))                                                     \
  M(METHOD, 85, WriteFloat, (BSTR FileName, RETVAL VARIANT_BOOL * result))                                         \
  M(METHOD, 86, ReadFloat, (BSTR FileName, RETVAL VARIANT_BOOL * result))                                          \
  M(METHOD, 87, TopoCalculateShift,                                                                                \
    (IDispatch * Recording1, LONG StartX1, LONG StartY1, LONG Z1, LONG T1, LONG StartX2, LONG StartY2, LONG Z2,    \
     LONG T2, LONG SizeX, LONG SizeY, DOUBLE * pdShift, RETVAL VARIANT_BOOL * result))                             \
  M(METHOD, 88, TopoShift,                                                                                         \
    (LONG lStartX, LONG SizeX, LONG StartY, LONG SizeY, LONG Z, LONG T, DOUBLE Shift, RETVAL VARIANT_BOOL * result)) \
  M(METHOD, 89, SetFactorI, (LONG Channel, DOUBLE Factor))
// The enums have to stand above this line, because the member list is expanded here and four of
// its types, among them enumDisplayMode and enumEventType, must be known by then. A get and a put
// entry share one DISPID, as ScanLine does with 5, and the invoke flags tell them apart, so such a
// pair keeps the same name and the same leading parameters. The last number in use is 89; a
// further member takes 90.
YREL_DISPINTERFACE(IRecordingDocument, IRECORDINGDOCUMENT_MEMBERS, 0x3F768FA0, 0x3DF8, 0x11D0, 0x80, 0x61, 0x00, 0x60,
                   0x8C, 0x50, 0xBA, 0x41);
