// The sample members of a recording document's automation object: one line
// (ScanLine), a strided sub-region, a written region and a line profile.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "dataserver/display/DisplayRenderingEngine.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/document/OleRecordingDocument.h"
#include "platform/com/SafeArray.h"

namespace {
constexpr DWORD kMsgInvalidOleParameter = 0x15000D01u;  // "Invalid parameter at ole call."
constexpr DWORD kMsgWrongDimensions = 0x15000D11u;      // "Wrong dimensions of input data at ole call. "
constexpr DWORD kMsgNoScanData = 0x15000D49u;           // "Image document contains no valid scan data."
constexpr DWORD kMsgArrayAccess = 0x12000D2Du;

// Bytes per pixel of a call: a caller's 1 or 2 stays, else the channel's
// data-type code, with float (5) given as 4.
LONG BytesPerPixelFor(LONG hint, const CImageGeometry& g, LONG channel) {
  if (hint == 1 || hint == 2) return hint;
  const int code = g.GetChannelDataType(channel);
  return code == kImageTypeFloat ? 4 : code;
}

// The sample type a bytes-per-pixel value stands for with a channel: 4 is
// float, 2 the channel's own words when they are 16-bit ones.
int SampleTypeFor(LONG bytesPerPixel, const CImageGeometry& g, LONG channel) {
  if (bytesPerPixel == 4) return kImageTypeFloat;
  if (bytesPerPixel == 2 && g.GetChannelDataType(channel) == kImageType16Bit) return kImageType16Bit;
  return bytesPerPixel;
}

// The array a VARIANT holds directly or through a VARIANT reference.
SAFEARRAY* ArrayOf(const VARIANT* value) {
  if (!value) return nullptr;
  if (V_VT(value) == (VT_BYREF | VT_VARIANT)) value = value->pvarVal;
  if (!value) return nullptr;
  if (V_VT(value) & VT_ARRAY) return (V_VT(value) & VT_BYREF) ? (value->pparray ? *value->pparray : nullptr) : value->parray;
  return nullptr;
}

// Fills a new vector of `count` elements through `fill`, which gets the
// element memory; samples that do not fit the elements stay zero. The
// VARIANT takes the array, or stays empty after a report.
template <class Fill>
void MakeArray(VARIANT* result, VARTYPE vt, ULONG count, int sampleType, Fill fill) {
  SAFEARRAY* array = SafeArrayCreateVector(vt, 0, count);
  if (!array) {
    ReportMessage(kMsgLowOnMemory);
    return;
  }
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(array, &data))) {
    ReportMessage(kMsgArrayAccess);
    SafeArrayDestroy(array);
    return;
  }
  if (CImageGeometry::BytesPerSample(sampleType) == static_cast<int>(SafeArrayGetElemsize(array))) fill(data);
  SafeArrayUnaccessData(array);
  V_VT(result) = VT_ARRAY | vt;
  result->parray = array;
}

// A size of a sub-region: strides of 0 become 1, negative sizes mean the
// whole dimension, and the size is lowered to fit start + stride x size.
LONG FitSize(LONG start, LONG& stride, LONG size, DWORD dimension) {
  if (stride == 0) stride = 1;
  if (start < 0 || stride < 0 || static_cast<DWORD>(start) >= dimension) return 0;
  const LONG most = (static_cast<LONG>(dimension) - start) / stride;
  return size < 0 || size > most ? most : size;
}

// The store when it holds scan data; null (reporting the lack of data) otherwise.
CImageDataStore* WithScanData(CImageDataStore* store) {
  if (store && !store->HasData()) {
    ReportMessage(kMsgNoScanData);
    return nullptr;
  }
  return store;
}
}  // namespace

STDMETHODIMP COleRecordingDocument::get_ScanLine(LONG lChannelNumber, LONG lStackNumber, LONG lPlaneNumber,
                                                 LONG lLineNumber, LONG* plSamplesPerLine, LONG* plBytesPerPixel,
                                                 VARIANT* result) {
  if (!result) return E_POINTER;
  VariantInit(result);
  if (!plSamplesPerLine || !plBytesPerPixel) {
    ReportMessage(kMsgInvalidOleParameter);
    return S_OK;
  }
  CImageDataStore* store = WithScanData(Store());
  if (!store) return S_OK;
  const CImageGeometry g = store->GetGeometry();
  *plSamplesPerLine = static_cast<LONG>(g.m_nSamples);
  *plBytesPerPixel = BytesPerPixelFor(*plBytesPerPixel, g, lChannelNumber);
  const LONG bpp = *plBytesPerPixel;
  const VARTYPE vt = bpp == 4 ? VT_R4 : bpp == 1 ? VT_UI1 : VT_I2;
  const int type = SampleTypeFor(bpp, g, lChannelNumber);
  MakeArray(result, vt, g.m_nSamples, type, [&](void* data) {
    store->ReadLine(lChannelNumber, lStackNumber, lPlaneNumber, lLineNumber, static_cast<int>(g.m_nSamples), type,
                    data);
  });
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::put_ScanLine(LONG lChannelNumber, LONG lStackNumber, LONG lPlaneNumber,
                                                 LONG lLineNumber, LONG* plSamplesPerLine, LONG* plBytesPerPixel,
                                                 VARIANT data) {
  if (!plSamplesPerLine || !plBytesPerPixel) {
    ReportMessage(kMsgInvalidOleParameter);
    return S_OK;
  }
  CImageDataStore* store = Store();
  if (!store) return S_OK;
  SAFEARRAY* array = ArrayOf(&data);
  if (!store->HasData() || !array) {
    ReportMessage(kMsgNoScanData);
    return S_OK;
  }
  LONG lower = 0, upper = -1;
  if (SafeArrayGetDim(array) != 1 || static_cast<LONG>(SafeArrayGetElemsize(array)) != *plBytesPerPixel ||
      FAILED(SafeArrayGetLBound(array, 1, &lower)) || FAILED(SafeArrayGetUBound(array, 1, &upper)) ||
      *plSamplesPerLine < 0 || upper - lower + 1 < *plSamplesPerLine) {
    ReportMessage(kMsgWrongDimensions);
    return S_OK;
  }
  void* samples = nullptr;
  if (FAILED(SafeArrayAccessData(array, &samples))) {
    ReportMessage(kMsgArrayAccess);
    return S_OK;
  }
  store->WriteLine(lChannelNumber, lStackNumber, lPlaneNumber, lLineNumber, *plSamplesPerLine,
                   SampleTypeFor(*plBytesPerPixel, store->GetGeometry(), lChannelNumber), samples);
  SafeArrayUnaccessData(array);
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::GetSubregion(LONG Channel, LONG StartX, LONG StartY, LONG StartZ, LONG StartT,
                                                 LONG StrideX, LONG StrideY, LONG StrideZ, LONG StrideT, LONG SizeX,
                                                 LONG SizeY, LONG SizeZ, LONG SizeT, LONG* BytesPerPixel,
                                                 VARIANT* result) {
  if (!result) return E_POINTER;
  VariantInit(result);
  if (!BytesPerPixel) {
    ReportMessage(kMsgInvalidOleParameter);
    return S_OK;
  }
  CImageDataStore* store = WithScanData(Store());
  if (!store) return S_OK;
  const CImageGeometry g = store->GetGeometry();
  *BytesPerPixel = BytesPerPixelFor(*BytesPerPixel, g, Channel);
  SizeX = FitSize(StartX, StrideX, SizeX, g.m_nSamples);
  SizeY = FitSize(StartY, StrideY, SizeY, g.m_nLines);
  SizeZ = FitSize(StartZ, StrideZ, SizeZ, g.m_nPlanes);
  SizeT = FitSize(StartT, StrideT, SizeT, g.m_nTimePoints);
  if (SizeX <= 0 || SizeY <= 0 || SizeZ <= 0 || SizeT <= 0) {
    ReportMessage(kMsgInvalidOleParameter);
    return S_OK;
  }
  const ULONG count = static_cast<ULONG>(SizeX) * static_cast<ULONG>(SizeY) * static_cast<ULONG>(SizeZ) *
                      static_cast<ULONG>(SizeT);
  const LONG bpp = *BytesPerPixel;
  const int type = SampleTypeFor(bpp, g, Channel);
  MakeArray(result, bpp == 1 ? VT_UI1 : VT_I2, count, type, [&](void* data) {
    store->ReadSubregion(Channel, StartX, StartY, StartZ, StartT, StrideX, StrideY, StrideZ, StrideT, SizeX, SizeY,
                         SizeZ, SizeT, type, data);
  });
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::SetRegion(LONG Channel, LONG StartX, LONG StartY, LONG StartZ, LONG StartT,
                                              LONG SizeX, LONG SizeY, LONG SizeZ, LONG SizeT, LONG BitsPerPixel,
                                              VARIANT* Data) {
  CImageDataStore* store = Store();
  if (!store) return S_OK;
  SAFEARRAY* array = ArrayOf(Data);
  if (!array) {
    ReportMessage(kMsgInvalidOleParameter);
    return S_OK;
  }
  // The store reads the whole region from the array: it must hold it.
  const double needed = std::fabs(static_cast<double>(SizeX) * SizeY * SizeZ * SizeT) * ((BitsPerPixel + 7) / 8);
  double held = SafeArrayGetElemsize(array);
  for (UINT dim = 1; dim <= SafeArrayGetDim(array); ++dim) {
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(array, dim, &lower);
    SafeArrayGetUBound(array, dim, &upper);
    held *= std::max<LONG>(0, upper - lower + 1);
  }
  if (BitsPerPixel <= 0 || needed > held) {
    ReportMessage(kMsgWrongDimensions);
    return S_OK;
  }
  void* samples = nullptr;
  if (FAILED(SafeArrayAccessData(array, &samples))) {
    ReportMessage(kMsgArrayAccess);
    return S_OK;
  }
  store->WriteRegion(Channel, StartX, StartY, StartZ, StartT, SizeX, SizeY, SizeZ, SizeT, BitsPerPixel, samples);
  SafeArrayUnaccessData(array);
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::ExtractLine(LONG* NumberValues, LONG Channel, LONG StartX, LONG StartY,
                                                LONG StartZ, LONG StartTime, LONG EndX, LONG EndY, LONG EndZ,
                                                LONG EndTime, VARIANT* result) {
  if (!result) return E_POINTER;
  VariantInit(result);
  if (NumberValues) *NumberValues = 0;
  CImageDataStore* store = Store();
  if (!store || !NumberValues) return S_OK;
  // The display engine's line sampler, from voxel centre to voxel centre,
  // through the store's lookup tables; it reports its own failures.
  IDisplayRenderingEngine* engine = GetDisplayRenderingEngine();
  if (!engine) return S_OK;
  const double from[4] = {StartX + 0.5, StartY + 0.5, StartZ + 0.5, StartTime + 0.5};
  const double to[4] = {EndX + 0.5, EndY + 0.5, EndZ + 0.5, EndTime + 0.5};
  int* profile = nullptr;
  int n = 0;
  if (engine->GetLineProfile(&profile, &n, store, Channel, from, to, FALSE) != 1 || !profile || n < 0) {
    std::free(profile);
    return S_OK;
  }
  SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(n));
  void* data = nullptr;
  if (!array || FAILED(SafeArrayAccessData(array, &data))) {
    if (array) SafeArrayDestroy(array);
    std::free(profile);
    ReportOutOfMemory();
    return S_OK;
  }
  static_assert(sizeof(LONG) == sizeof(int));
  if (n > 0) std::memcpy(data, profile, static_cast<size_t>(n) * sizeof(LONG));
  std::free(profile);
  SafeArrayUnaccessData(array);
  V_VT(result) = VT_ARRAY | VT_I4;
  result->parray = array;
  *NumberValues = n;
  return S_OK;
}
