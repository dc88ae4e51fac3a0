#pragma once
// CDarvoRecordingDoc: the wrapper of one data-server recording document
// (IRecordingDocument). Every forwarder is one call of the document's
// member with the same arguments; while not attached the readers answer
// their defaults (-1 for the dimensions, the display mode and
// SaveToDatabase; 0, 0.0, FALSE, empty text or empty VARIANT otherwise) and
// the writers make no call. Flags pass as 16-bit values; the display mode
// comes back cut to 16 bits.
//
// Owner: its automation object, or a tool's stack frame. Threads: the
// host's main thread.
#include "automation/data/DarvoObject.h"

class CDarvoRecordingDoc : public CDarvoObject<IRecordingDocument> {
 public:
  CDarvoRecordingDoc() : CDarvoObject("CDarvoRecordingDoc", "RecordingDocument") {}

  // The document's recording and overlay (references for the caller), or null.
  IDispatch* Recording();
  IDispatch* VectorOverlay();
  // FALSE without a call when this document is not attached or source holds
  // no document; else the server's answer, source held for the call.
  BOOL CopySubregion(LONG destChannel, LONG destStartX, LONG destStartY, LONG destStartZ, LONG destStartT,
                     LONG destStrideX, LONG destStrideY, LONG destStrideZ, LONG destStrideT,
                     CDarvoRecordingDoc& source, LONG srcChannel, LONG srcStartX, LONG srcStartY, LONG srcStartZ,
                     LONG srcStartT, LONG srcStrideX, LONG srcStrideY, LONG srcStrideZ, LONG srcStrideT,
                     LONG sizeX, LONG sizeY, LONG sizeZ, LONG sizeT);

  double GetVoxelSizeX();
  void SetVoxelSizeX(double value);
  double GetVoxelSizeY();
  void SetVoxelSizeY(double value);
  double GetVoxelSizeZ();
  void SetVoxelSizeZ(double value);
  double GetOriginX();
  void SetOriginX(double value);
  double GetOriginY();
  void SetOriginY(double value);
  double GetOriginZ();
  void SetOriginZ(double value);
  VARIANT GetColorPalette();
  void SetColorPalette(const VARIANT& value);
  BOOL GetMono();
  void SetMono(BOOL value);
  CString Title();
  BOOL CloseAllWindows();
  BOOL SwitchToLinescanDiagram();
  BOOL GetCurrentMousePosition(LONG* c, LONG* t, LONG* z, LONG* y, LONG* x);
  BOOL IsMousePointerOverWindow();
  BOOL EnableImageWindowEvent(LONG number, BOOL enable);
  LONG GetCurrentDisplayMode();
  BOOL SwitchToDisplayMode(LONG mode);
  BOOL CanSwitchToDisplayMode(LONG mode);
  LONG GetFrameWindowHandle();
  BOOL RedrawImage();
  BOOL SetHotSpot(LONG c, LONG t, LONG z, LONG y, LONG x);
  BOOL GetHotSpot(LONG* c, LONG* t, LONG* z, LONG* y, LONG* x);
  LONG GetDimensionX();
  LONG GetDimensionY();
  LONG GetDimensionZ();
  LONG GetDimensionTime();
  LONG GetDimensionChannels();
  BOOL IsDataTypeAnimation();
  BOOL SetDataTypeAnimation();
  BOOL IsDataTypeOriginalData();
  BOOL SetDataTypeOriginalData();
  BOOL IsDataTypeCalculatedData();
  BOOL SetDataTypeCalculatedData();
  BOOL IsScanTypeLineScan();
  BOOL IsScanTypeMeanOfRoi();
  BOOL SetTitle(LPCSTR title);
  BOOL RecalculateLayout();
  LONG GetNumberEvents();
  double GetEventTime(LONG index);
  LONG GetEventType(LONG index);
  CString GetEventDescription(LONG index);
  BOOL AddEvent(double time, LONG type, LPCSTR description);
  BOOL RemoveEvent(LONG index);
  BOOL IsBusy();
  VARIANT ExtractLine(LONG* count, LONG channel, LONG startX, LONG startY, LONG startZ, LONG startT, LONG endX, LONG endY, LONG endZ, LONG endT);
  LONG SaveToDatabase(LPCSTR database, LPCSTR name);
  BOOL BringToTop();
  void NeverAgainScanToTheImage();
  void ShowToolbars(BOOL show);
  BOOL Export(LONG format, LPCSTR file, BOOL series, BOOL windowImage, LONG z, LONG t, BOOL mono, LONG red, LONG green, LONG blue);
  BOOL IsValid();
  void EnableCrop(BOOL enable);
  void EnableReuse(BOOL enable);
  VARIANT GetScanLine(LONG channel, LONG stack, LONG frame, LONG line, LONG* samples, LONG* bytes);
  void SetScanLine(LONG channel, LONG stack, LONG frame, LONG line, LONG* samples, LONG* bytes, const VARIANT& value);
  LONG GetChannelColor(LONG channel);
  void SetChannelColor(LONG channel, LONG value);
  CString GetChannelName(LONG channel);
  void SetChannelName(LONG channel, LPCSTR value);
  double GetTimeStamp(LONG index);
  void SetTimeStamp(LONG index, double value);
  VARIANT GetSubregion(LONG channel, LONG startX, LONG startY, LONG startZ, LONG startT, LONG strideX, LONG strideY, LONG strideZ, LONG strideT, LONG sizeX, LONG sizeY, LONG sizeZ, LONG sizeT, LONG* bytes);
  void SetRegion(LONG channel, LONG startX, LONG startY, LONG startZ, LONG startT, LONG sizeX, LONG sizeY, LONG sizeZ, LONG sizeT, LONG bytes, VARIANT* data);
};
