// The image description members of a recording document's automation
// object: dimensions, voxel sizes, origin, data type and image kind, colours,
// palette, time stamps and events, per-channel values.
#include <cstring>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/document/OleRecordingDocument.h"
#include "dataserver/document/RecordingDocument.h"
#include "platform/com/Bstr.h"
#include "platform/com/SafeArray.h"

namespace {
// Has its own copy here because the one in OleRecordingDocument.cpp sits in an anonymous namespace
// and cannot be seen from this file.
VARIANT_BOOL Bool(BOOL value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

// Entries per colour. A full palette is three such blocks, 3 * 256 = 768 bytes, in the order red,
// green, blue.
constexpr int kPaletteEntries = 256;

// An attachment of the store with its use given back at the end of the scope.
template <class T>
struct Attachment {
  // The store's getters write here through &x.object, and it stays null when they are not called.
  // Keep an Attachment as a plain local: a copy would drop the same use twice.
  T* object = nullptr;
  // Runs on every way out of the scope, so the members can return early without a DropUse of their
  // own.
  ~Attachment() {
    if (object) object->DropUse();
  }
  // Does not test for null, so it may be used only after the getter has succeeded.
  T* operator->() const { return object; }
  explicit operator bool() const { return object != nullptr; }
};

// The one-dimensional byte array a VARIANT holds (directly or by reference).
SAFEARRAY* ByteArrayOf(const VARIANT& value) {
  const VARIANT* v = &value;
  // Script engines often pass a variable as a reference to a VARIANT, so one such level is
  // unwrapped before the type is looked at.
  if (V_VT(v) == (VT_BYREF | VT_VARIANT) && v->pvarVal) v = v->pvarVal;
  if (V_VT(v) == (VT_ARRAY | VT_UI1)) return v->parray;
  // The array still belongs to the caller's VARIANT in both forms, so the result must not be
  // destroyed. Any other type, such as an array of VARIANTs, ends in null.
  if (V_VT(v) == (VT_BYREF | VT_ARRAY | VT_UI1) && v->pparray) return *v->pparray;
  return nullptr;
}

// The line rule of DisplayType: line scan, z-scan or line time series.
int LineKind(const CImageGeometry& g) {
  // Planes are looked at before time points: 1 plane is a line scan however many time points there
  // are, 5 planes at 1 time point are a z-scan, and 5 planes at 3 time points a line time series.
  if (g.m_nPlanes < 2) return kImageKindLineScan;
  return g.m_nTimePoints <= 1 ? kImageKindZScan : kImageKindLineTimeSeries;
}

// The frame rule: frame, frame time series or stack time series.
int FrameKind(const CImageGeometry& g) {
  // Here time points come first: 3 time points give a frame series with 1 plane and a stack series
  // with 20. With one time point the kind is a plain frame, even for 20 planes.
  if (g.m_nTimePoints >= 2) return g.m_nPlanes < 2 ? kImageKindFrameTimeSeries : kImageKindStackTimeSeries;
  return kImageKindFrame;
}
}  // namespace

// Expands to a return from the calling member, so it must stand before the first write through
// result. The final semicolon is left to the place of use.
#define YREL_NEEDS_RESULT(result) \
  if (!(result)) return E_POINTER

// ---- dimensions ----

#define YREL_DIMENSION_MEMBER(Name, field)                             \
  STDMETHODIMP COleRecordingDocument::Name(LONG* result) {             \
    YREL_NEEDS_RESULT(result);                                         \
    CImageDataStore* store = Store();                                  \
    *result = store ? static_cast<LONG>(store->GetGeometry().field) : 0; \
    return S_OK;                                                       \
  }
// The second argument is pasted in as a field name of the geometry, so GetDimensionX answers with
// m_nSamples, narrowed to LONG. Without a store the answer is 0.
YREL_DIMENSION_MEMBER(GetDimensionX, m_nSamples)
YREL_DIMENSION_MEMBER(GetDimensionY, m_nLines)
YREL_DIMENSION_MEMBER(GetDimensionZ, m_nPlanes)
YREL_DIMENSION_MEMBER(GetDimensionTime, m_nTimePoints)
YREL_DIMENSION_MEMBER(GetDimensionChannels, m_nChannels)

// ---- voxel sizes and origin (index 0 x, 1 y, 2 z) ----

#define YREL_VOXEL_MEMBERS(Axis, index)                                       \
  STDMETHODIMP COleRecordingDocument::GetVoxelSize##Axis(DOUBLE* result) {    \
    YREL_NEEDS_RESULT(result);                                                \
    CImageDataStore* store = Store();                                         \
    double size[3] = {};                                                      \
    if (store) store->GetVoxelSize(size[0], size[1], size[2]);                \
    *result = size[index];                                                    \
    return S_OK;                                                              \
  }                                                                           \
  STDMETHODIMP COleRecordingDocument::SetVoxelSize##Axis(DOUBLE Size, VARIANT_BOOL* result) { \
    YREL_NEEDS_RESULT(result);                                                \
    CImageDataStore* store = Store();                                         \
    if (store) {                                                              \
      double size[3];                                                         \
      store->GetVoxelSize(size[0], size[1], size[2]);                         \
      size[index] = Size;                                                     \
      store->SetVoxelSize(size[0], size[1], size[2]);                         \
    }                                                                         \
    *result = Bool(store != nullptr);                                         \
    return S_OK;                                                              \
  }                                                                           \
  STDMETHODIMP COleRecordingDocument::GetOrigin##Axis(DOUBLE* result) {       \
    YREL_NEEDS_RESULT(result);                                                \
    CImageDataStore* store = Store();                                         \
    double origin[3] = {};                                                    \
    if (store) store->GetOrigin(origin[0], origin[1], origin[2]);             \
    *result = origin[index];                                                  \
    return S_OK;                                                              \
  }                                                                           \
  STDMETHODIMP COleRecordingDocument::SetOrigin##Axis(DOUBLE Origin, VARIANT_BOOL* result) { \
    YREL_NEEDS_RESULT(result);                                                \
    CImageDataStore* store = Store();                                         \
    if (store) {                                                              \
      double origin[3];                                                       \
      store->GetOrigin(origin[0], origin[1], origin[2]);                      \
      origin[index] = Origin;                                                 \
      store->SetOrigin(origin[0], origin[1], origin[2]);                      \
    }                                                                         \
    *result = Bool(store != nullptr);                                         \
    return S_OK;                                                              \
  }
YREL_VOXEL_MEMBERS(X, 0)
YREL_VOXEL_MEMBERS(Y, 1)
YREL_VOXEL_MEMBERS(Z, 2)

// ---- data type and image kind ----

#define YREL_QUERY_MEMBER(Name, test)                             \
  STDMETHODIMP COleRecordingDocument::Name(VARIANT_BOOL* result) { \
    YREL_NEEDS_RESULT(result);                                    \
    CImageDataStore* store = Store();                             \
    *result = Bool(store && (test));                              \
    return S_OK;                                                  \
  }
YREL_QUERY_MEMBER(IsDataTypeAnimation, store->GetDataKind() == kDataKindAnimation)
YREL_QUERY_MEMBER(IsDataTypeOriginalData, store->GetDataKind() == kDataKindOriginal)
YREL_QUERY_MEMBER(IsDataTypeCalculatedData, store->GetDataKind() == kDataKindCalculated)
YREL_QUERY_MEMBER(IsScanTypeLineScan,
                  store->GetImageKind() == kImageKindLineScan || store->GetImageKind() == kImageKind8)
YREL_QUERY_MEMBER(IsScanTypeMeanOfRoi, store->GetImageKind() == kImageKindMeanOfRoi)
YREL_QUERY_MEMBER(IsScanTypePointScan, store->GetImageKind() == kImageKindPointScan)
YREL_QUERY_MEMBER(GetMono, [&] {
  // The macro pastes this lambda behind "store &&", so it runs only when there is a store. It is a
  // lambda because the table needs a scope of its own, at whose end its use is dropped.
  Attachment<CChannelColorTable> table;
  // A store without a colour table counts as not mono.
  return store->GetChannelColorTable(&table.object) && table->GetSingleChannel();
}())

#define YREL_SETTER_MEMBER(Name, action)                          \
  STDMETHODIMP COleRecordingDocument::Name(VARIANT_BOOL* result) { \
    YREL_NEEDS_RESULT(result);                                    \
    CImageDataStore* store = Store();                             \
    if (store) action;                                            \
    *result = Bool(store != nullptr);                             \
    return S_OK;                                                  \
  }
YREL_SETTER_MEMBER(SetDataTypeAnimation, store->SetDataKind(kDataKindAnimation))
YREL_SETTER_MEMBER(SetDataTypeOriginalData, store->SetDataKind(kDataKindOriginal))
// An animation stays one.
YREL_SETTER_MEMBER(SetDataTypeCalculatedData,
                   if (store->GetDataKind() != kDataKindAnimation) store->SetDataKind(kDataKindCalculated))

STDMETHODIMP COleRecordingDocument::SetScanTypeZScan(VARIANT_BOOL* result) {
  YREL_NEEDS_RESULT(result);
  *result = VARIANT_FALSE;
  // The quiet check comes first, so an unbound object answers false without a report; a bound
  // document that has no store is still reported by Store().
  if (!Document(false)) return S_OK;
  CImageDataStore* store = Store();
  if (store) store->SetImageKind(kImageKindZScan);
  *result = Bool(store != nullptr);
  return S_OK;
}

// The order of the tests decides: mean of ROI wins over the spectral flag, and the flag wins over
// the line and point kinds. A spectral store of the line scan kind therefore answers
// eDisplayTypeSpectralScan.
STDMETHODIMP COleRecordingDocument::get_DisplayType(enumDisplayType* result) {
  YREL_NEEDS_RESULT(result);
  CImageDataStore* store = Store();
  // The frame kind is only a filler that keeps kind initialised; without a store the next line has
  // already chosen the answer.
  const int kind = store ? store->GetImageKind() : kImageKindFrame;
  if (!store) *result = eDisplayTypeFrameScan;
  else if (kind == kImageKindMeanOfRoi) *result = eDisplayTypeMeanOfRoi;
  else if (store->IsSpectral()) *result = eDisplayTypeSpectralScan;
  else if (kind == kImageKindZScan || kind == kImageKindLineScan || kind == kImageKindLineTimeSeries ||
           kind == kImageKind8 || kind == kImageKind9 || kind == kImageKind10)
    *result = eDisplayTypeLineScan;
  else if (kind == kImageKindPointScan) *result = eDisplayTypePointScan;
  else *result = eDisplayTypeFrameScan;
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::put_DisplayType(enumDisplayType value) {
  CImageDataStore* store = Store();
  if (!store) return S_OK;
  // The planes, lines and time points select the exact kind below, so the same display type can
  // lead to different image kinds.
  const CImageGeometry g = store->GetGeometry();
  // Done for every value, not just the spectral one, so that choosing another type clears the
  // flag. Otherwise get_DisplayType would go on answering spectral for a line or frame kind.
  store->SetSpectral(value == eDisplayTypeSpectralScan);
  switch (value) {
    case eDisplayTypePointScan: store->SetImageKind(kImageKindPointScan); break;
    case eDisplayTypeLineScan: store->SetImageKind(LineKind(g)); break;
    // The number of lines picks the rule: 1 line, 10 planes and 1 time point give a z-scan, while
    // 512 lines, 1 plane and 4 time points give a frame time series.
    case eDisplayTypeSpectralScan: store->SetImageKind(g.m_nLines < 2 ? LineKind(g) : FrameKind(g)); break;
    case eDisplayTypeFrameScan: store->SetImageKind(FrameKind(g)); break;
    case eDisplayTypeMeanOfRoi: store->SetImageKind(kImageKindMeanOfRoi); break;
    // An unknown value keeps the image kind, but the spectral flag has already been cleared above.
    default: break;
  }
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::get_DataType(enumDataType* result) {
  YREL_NEEDS_RESULT(result);
  CImageDataStore* store = Store();
  // A kind outside the range from original to topography is answered as 0. The cast relies on
  // enumDataType using the same numbers as the store's data kinds.
  const int type = store ? store->GetDataKind() : kDataKindOriginal;
  *result = static_cast<enumDataType>(type >= kDataKindOriginal && type <= kDataKindTopography ? type : 0);
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::put_DataType(enumDataType value) {
  CImageDataStore* store = Store();
  if (!store) return S_OK;
  // The script's value goes to the store as it is, so the two sets of numbers must stay equal here
  // too.
  switch (value) {
    case eDataTypeOriginalScanData:
    case eDataTypeAnimation:
    case eDataTypeTopography:
      store->SetDataKind(value);
      break;
    case eDataTypeCalculatedData:
      // Same rule as in SetDataTypeCalculatedData: an animation is not turned into calculated
      // data. The other three types replace whatever kind was set before.
      if (store->GetDataKind() != kDataKindAnimation) store->SetDataKind(value);
      break;
    // Other values are ignored without a report.
    default:
      break;
  }
  return S_OK;
}

// ---- colours and palette ----

STDMETHODIMP COleRecordingDocument::GetChannelColor(LONG Channel, LONG* result) {
  YREL_NEEDS_RESULT(result);
  *result = 0;
  // Declared outside the if, so the table's use is held until the member returns. The 0 set above
  // remains when there is no store or no table, and a script cannot tell it from a stored colour
  // of 0.
  Attachment<CChannelColorTable> table;
  if (CImageDataStore* store = Store(); store && store->GetChannelColorTable(&table.object))
    *result = table->GetChannelColor(Channel);
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::SetChannelColor(LONG Channel, LONG Color, VARIANT_BOOL* result) {
  YREL_NEEDS_RESULT(result);
  *result = VARIANT_FALSE;
  Attachment<CChannelColorTable> table;
  // False can mean no store, no colour table, or a channel or colour that the table refused; the
  // range of Channel is not checked here.
  if (CImageDataStore* store = Store(); store && store->GetChannelColorTable(&table.object))
    *result = Bool(table->SetChannelColor(Channel, Color));
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::GetChannelName(LONG Channel, BSTR* result) {
  YREL_NEEDS_RESULT(result);
  // Starts out empty, so a missing store or table gives an empty name instead of a null string.
  CSafeString name;
  Attachment<CChannelColorTable> table;
  if (CImageDataStore* store = Store(); store && store->GetChannelColorTable(&table.object))
    table->GetChannelName(name, Channel);
  *result = yrel::com::BstrFromUtf8(static_cast<const char*>(name));
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::SetChannelName(LONG Channel, BSTR Name, VARIANT_BOOL* result) {
  YREL_NEEDS_RESULT(result);
  *result = VARIANT_FALSE;
  Attachment<CChannelColorTable> table;
  // The table gets a pointer into a temporary string that ends with the statement below.
  if (CImageDataStore* store = Store(); store && store->GetChannelColorTable(&table.object))
    *result = Bool(table->SetChannelName(Channel, yrel::com::BstrToUtf8(Name).c_str()));
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::SetMono(VARIANT_BOOL Mono) {
  // Any nonzero Mono becomes 1. There is no result, so a script that needs to know whether it
  // worked has to ask GetMono.
  Attachment<CChannelColorTable> table;
  if (CImageDataStore* store = Store(); store && store->GetChannelColorTable(&table.object))
    table->SetSingleChannel(Mono ? 1 : 0);
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::GetColorPalette(VARIANT* result) {
  YREL_NEEDS_RESULT(result);
  // The caller's VARIANT may hold arbitrary bytes, so it is initialised, not cleared. Every early
  // return below then leaves a valid empty VARIANT.
  VariantInit(result);
  Attachment<CChannelLookupTables> palette;
  CImageDataStore* store = Store();
  if (!store || !store->GetPaletteTables(&palette.object)) return S_OK;
  // The three rows lie one behind the other in memory, so a single copy of sizeof rgb, 768 bytes,
  // moves the whole palette.
  BYTE rgb[3][kPaletteEntries];
  if (!palette->GetRgbPalette(rgb[0], rgb[1], rgb[2])) return S_OK;
  // A vector with lower bound 0 is exactly the form SetColorPalette asks for, so a palette read
  // here can be written back.
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, sizeof rgb);
  void* data = nullptr;
  if (!array || FAILED(SafeArrayAccessData(array, &data))) {
    // The array may exist although access to it failed; nobody else knows of it yet, so it is
    // destroyed here.
    if (array) SafeArrayDestroy(array);
    ReportOutOfMemory();
    return S_OK;
  }
  std::memcpy(data, rgb, sizeof rgb);
  // Has to come before the array is handed over, since a locked array cannot be destroyed and the
  // caller could not free it.
  SafeArrayUnaccessData(array);
  // Set only when the array is complete. From here on the caller owns it and frees it by clearing
  // the VARIANT.
  V_VT(result) = VT_ARRAY | VT_UI1;
  result->parray = array;
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::SetColorPalette(VARIANT Palette, VARIANT_BOOL* result) {
  YREL_NEEDS_RESULT(result);
  *result = VARIANT_FALSE;
  Attachment<CChannelLookupTables> palette;
  CImageDataStore* store = Store();
  if (!store) return S_OK;
  SAFEARRAY* array = ByteArrayOf(Palette);
  // An upper bound of -1 describes an empty array, so the start values would fail the length test.
  LONG lower = 0, upper = -1;
  // Wants one dimension, a lower bound of 0 and at least 768 bytes. An upper bound of 767 is just
  // enough, 766 is refused, and bytes beyond the first 768 are ignored. A refusal gives false
  // without a report.
  if (!array || SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetLBound(array, 1, &lower)) || lower != 0 ||
      FAILED(SafeArrayGetUBound(array, 1, &upper)) || upper + 1 < 3 * kPaletteEntries)
    return S_OK;
  void* data = nullptr;
  // Access is taken as the last step that can fail, so there is no return between it and the
  // unaccess call below.
  if (!store->GetPaletteTables(&palette.object) || FAILED(SafeArrayAccessData(array, &data))) return S_OK;
  // The blocks start at bytes 0, 256 and 512. The pointer is valid only until
  // SafeArrayUnaccessData.
  const BYTE* bytes = static_cast<const BYTE*>(data);
  *result = Bool(palette->SetRgbPalette(bytes, bytes + kPaletteEntries, bytes + 2 * kPaletteEntries));
  SafeArrayUnaccessData(array);
  return S_OK;
}

// ---- time line ----

STDMETHODIMP COleRecordingDocument::GetTimeStamp(LONG Index, DOUBLE* result) {
  YREL_NEEDS_RESULT(result);
  *result = 0.0;
  CImageDataStore* store = Store();
  CRecordingTimeLine* line = store ? store->GetTimeLine() : nullptr;
  if (!line) return S_OK;
  // Where the time line has no stamp for the index, the time is worked out from the interval:
  // index 3 at an interval of 0.5 gives 1.5. A script cannot tell such a value from a recorded
  // one.
  double stamp = 0.0;
  *result = line->GetTimeStampRaw(Index, &stamp) ? stamp : Index * store->GetTimeInterval();
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::SetTimeStamp(LONG Index, DOUBLE Timestamp, VARIANT_BOOL* result) {
  YREL_NEEDS_RESULT(result);
  *result = VARIANT_FALSE;
  CImageDataStore* store = Store();
  CRecordingTimeLine* line = store ? store->GetTimeLine() : nullptr;
  if (!line) return S_OK;
  const LONG timePoints = static_cast<LONG>(store->GetGeometry().m_nTimePoints);
  // The limit is the number of time points in the image, not the number of stamps present, because
  // missing stamps are allocated next.
  if (Index < 0 || Index >= timePoints) return S_OK;
  // A time line may hold fewer stamps than the image has time points, say 4 for 10. Room for all
  // 10 is made before index 7 is written; if that fails, the answer stays false. SetStamps returns
  // the number written, so 1 means success.
  if (line->GetStampCount() < timePoints && !line->AllocateTimeStamps(timePoints)) return S_OK;
  *result = Bool(line->SetStamps(Index, 1, &Timestamp) == 1);
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::GetNumberEvents(LONG* result) {
  YREL_NEEDS_RESULT(result);
  CImageDataStore* store = Store();
  CRecordingTimeLine* line = store ? store->GetTimeLine() : nullptr;
  *result = line ? line->GetEventCount() : 0;
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::GetEventTime(LONG Index, DOUBLE* result) {
  YREL_NEEDS_RESULT(result);
  CImageDataStore* store = Store();
  // The index is checked before the time line is asked. The 0.0 for a bad index looks like an
  // event at time zero, so a script should compare with GetNumberEvents first.
  CRecordingTimeLine* line = store ? store->GetTimeLine() : nullptr;
  *result = line && Index >= 0 && Index < line->GetEventCount() ? line->GetEventTimeRaw(Index) : 0.0;
  return S_OK;
}

// Tries each kind in turn without stopping at a match, so the highest matching one wins. An event
// of none of these kinds leaves eEventTypeNone.
STDMETHODIMP COleRecordingDocument::GetEventType(LONG Index, enumEventType* result) {
  YREL_NEEDS_RESULT(result);
  *result = eEventTypeNone;
  CImageDataStore* store = Store();
  CRecordingTimeLine* line = store ? store->GetTimeLine() : nullptr;
  if (!line || Index < 0 || Index >= line->GetEventCount()) return S_OK;
  // The time line's kinds 0-4 are the script's types 1-5.
  for (int kind = 0; kind <= 4; ++kind)
    if (line->IsEventKind(Index, kind)) *result = static_cast<enumEventType>(kind + 1);
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::GetEventDescription(LONG Index, BSTR* result) {
  YREL_NEEDS_RESULT(result);
  CSafeString text;
  CImageDataStore* store = Store();
  CRecordingTimeLine* line = store ? store->GetTimeLine() : nullptr;
  // A bad index leaves the text empty, and the caller gets an empty string with S_OK.
  if (line && Index >= 0 && Index < line->GetEventCount()) line->GetEventDescription(text, Index);
  *result = yrel::com::BstrFromUtf8(static_cast<const char*>(text));
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::AddEvent(DOUBLE Time, enumEventType Type, BSTR Description,
                                             VARIANT_BOOL* result) {
  YREL_NEEDS_RESULT(result);
  *result = VARIANT_FALSE;
  CImageDataStore* store = Store();
  CRecordingTimeLine* line = store ? store->GetTimeLine() : nullptr;
  // Refuses eEventTypeNone and anything above the trigger type. Below, Type - 1 reverses the shift
  // in GetEventType, so script type 1 is stored as kind 0; an answer of 0 or more from the time
  // line means the event was added.
  if (!line || Type < eEventTypeMarker || Type > eEventTypeTrigger) return S_OK;
  *result = Bool(line->AddEvent(Time, Type - 1, yrel::com::BstrToUtf8(Description).c_str()) >= 0);
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::RemoveEvent(LONG Index, VARIANT_BOOL* result) {
  YREL_NEEDS_RESULT(result);
  CImageDataStore* store = Store();
  // The && chain checks the index before RemoveEvent runs, so a negative or too large index gives
  // false and changes nothing.
  CRecordingTimeLine* line = store ? store->GetTimeLine() : nullptr;
  *result = Bool(line && Index >= 0 && Index < line->GetEventCount() && line->RemoveEvent(Index));
  return S_OK;
}

// ---- per-channel values and flags ----

STDMETHODIMP COleRecordingDocument::get_DetectionStartWavelength(LONG lChannel, DOUBLE* result) {
  YREL_NEEDS_RESULT(result);
  // Both ends start at 0.0, which is the answer when there is no store.
  double start = 0.0, end = 0.0;
  if (CImageDataStore* store = Store()) store->GetDetectionRange(lChannel, start, end);
  *result = start;
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::put_DetectionStartWavelength(LONG lChannel, DOUBLE value) {
  if (CImageDataStore* store = Store()) {
    double start = 0.0, end = 0.0;
    // The store takes both ends at once, so the present range is read first to keep the end: with
    // 500 to 550, a new start of 510 gives 510 to 550.
    store->GetDetectionRange(lChannel, start, end);
    store->SetDetectionRange(lChannel, value, end);
  }
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::get_DetectionEndWavelength(LONG lChannel, DOUBLE* result) {
  YREL_NEEDS_RESULT(result);
  // The store gives both ends together; the start is fetched only because the call asks for it.
  double start = 0.0, end = 0.0;
  if (CImageDataStore* store = Store()) store->GetDetectionRange(lChannel, start, end);
  *result = end;
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::put_DetectionEndWavelength(LONG lChannel, DOUBLE value) {
  if (CImageDataStore* store = Store()) {
    double start = 0.0, end = 0.0;
    // Mirror image of the start setter: without this read the start would be overwritten with 0.0.
    store->GetDetectionRange(lChannel, start, end);
    store->SetDetectionRange(lChannel, start, value);
  }
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::EnableCrop(VARIANT_BOOL Enable) {
  // The flag goes on as a VARIANT_BOOL, so the store receives -1 for true, not 1.
  if (CImageDataStore* store = Store()) store->SetCropEnabled(Enable);
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::EnableReuse(VARIANT_BOOL Enable) {
  // There is no result: without a store the request is dropped after the report.
  if (CImageDataStore* store = Store()) store->SetReuseEnabled(Enable);
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::SetFactorI(LONG Channel, DOUBLE Factor) {
  // Neither the channel nor the factor is checked here; both reach the store as the script gave
  // them.
  if (CImageDataStore* store = Store()) store->SetIntensityFactor(Channel, Factor);
  return S_OK;
}
