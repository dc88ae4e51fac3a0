/*
 * Moves planes between a recording document and flat float arrays one scan line at a time, and
 * copies region masks into flat byte arrays. The plane functions query the document, read its
 * dimensions to check indices and lay out the lines, then pass samples through VARIANT arrays.
 * Reading accepts whatever format comes back with each line, while writing first learns the
 * channel's format through SampleCode and builds its line array to match. A running count of
 * remaining samples holds both to the shorter of the plane and the caller's array.
 */
#include "vectormath/core/RecordingPlanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "interfaces/automation/IDarvoRecordingDoc.h"
#include "interfaces/automation/IDarvoVectorOverlay.h"
#include "platform/atl/CComPtr.h"
#include "platform/com/SafeArray.h"
#include "vectormath/core/LineBuffer.h"

namespace vectormath {
namespace {

// Each code is also the number of bytes per sample, and the line sizes below rely on that: 512
// samples of code 2 need 1024 bytes.
constexpr LONG kCodeBytes = 1, kCodeTwelveBit = 2;

struct Dimensions {
  LONG x = 0, y = 0, z = 0, t = 0, c = 0;
};

template <class I>
HRESULT Query(IUnknown* object, CComPtr<I>& out) {
  if (!object) return E_INVALIDARG;
  I* queried = nullptr;
  if (FAILED(object->QueryInterface(__uuidof(I), reinterpret_cast<void**>(&queried))) || !queried)
    return E_INVALIDARG;
  // QueryInterface has already added a reference; Attach takes it over without adding another, so
  // the one release by the CComPtr balances it.
  out.Attach(queried);
  return S_OK;
}

// Reads the first count dimensions in the order X, Y, Z, T, C.
HRESULT ReadDimensions(IDarvoRecordingDoc* doc, int count, Dimensions* d) {
  LONG* fields[] = {&d->x, &d->y, &d->z, &d->t, &d->c};
  // Fields past count stay 0. A count of 2 is enough for the size of an XY plane, 3 for XZ, and 5
  // is needed to check time and channel indices.
  for (int i = 0; i < count; ++i) {
    HRESULT hr = i == 0   ? doc->GetDimensionX(fields[i])
                 : i == 1 ? doc->GetDimensionY(fields[i])
                 : i == 2 ? doc->GetDimensionZ(fields[i])
                 : i == 3 ? doc->GetDimensionTime(fields[i])
                          : doc->GetDimensionChannels(fields[i]);
    if (FAILED(hr)) return E_UNEXPECTED;
  }
  return S_OK;
}

bool Outside(LONG index, LONG count) { return index < 0 || index >= count; }

// Reads one line in the channel's own format (code set by the document).
HRESULT FetchLine(IDarvoRecordingDoc* doc, LONG c, LONG t, LONG z, LONG line, LONG requested, CLineBuffer* buffer,
                  LONG* code) {
  LONG samples = 0;
  *code = requested;
  if (FAILED(doc->get_ScanLine(c, t, z, line, &samples, code, buffer->Out()))) return E_UNEXPECTED;
  return S_OK;
}

// A sample value into the channel's range: below 0 (and not-a-number) 0,
// above the top the top, else truncated.
LONG ToSample(float value, LONG top) {
  // Written as a negated test so that not-a-number also returns here and never reaches the cast,
  // where its result would be undefined.
  if (!(value > 0.0f)) return 0;
  // With a top of 255, 300 gives 255 and 254.9 gives 254.
  if (value > static_cast<float>(top)) return top;
  return static_cast<LONG>(value);
}

}  // namespace

HRESULT PlaneSize(IUnknown* source, PlaneKind kind, LONG* size) {
  if (!source || !size) return E_INVALIDARG;
  CComPtr<IDarvoRecordingDoc> doc;
  if (HRESULT hr = Query(source, doc); FAILED(hr)) return hr;
  Dimensions d;
  if (HRESULT hr = ReadDimensions(doc, kind == PlaneKind::XY ? 2 : 3, &d); FAILED(hr)) return hr;
  // Multiplied in 64 bits so the range check sees the true product: 65536 x 65536 would overflow a
  // LONG.
  const long long product = static_cast<long long>(d.x) * (kind == PlaneKind::XY ? d.y : d.z);
  if (product < 0 || product > INT32_MAX) return E_UNEXPECTED;
  *size = static_cast<LONG>(product);
  return S_OK;
}

HRESULT ReadPlane(IUnknown* source, PlaneKind kind, LONG c, LONG t, LONG z, LONG destinationSize,
                  FLOAT* destination) {
  if (!source || !destination) return E_INVALIDARG;
  CComPtr<IDarvoRecordingDoc> doc;
  if (HRESULT hr = Query(source, doc); FAILED(hr)) return hr;
  Dimensions d;
  if (HRESULT hr = ReadDimensions(doc, 5, &d); FAILED(hr)) return hr;
  if (Outside(c, d.c) || Outside(t, d.t) || (kind == PlaneKind::XY && Outside(z, d.z))) return E_INVALIDARG;
  const LONG lines = kind == PlaneKind::XY ? d.y : d.z;
  long long remaining = std::min<long long>(destinationSize, static_cast<long long>(d.x) * lines);
  FLOAT* out = destination;
  for (LONG i = 0; i < lines; ++i) {
    // One buffer per line, so each line's array is unlocked and destroyed before the next is
    // fetched.
    CLineBuffer buffer;
    LONG code = 0;
    const LONG plane = kind == PlaneKind::XY ? z : i, line = kind == PlaneKind::XY ? i : 0;
    if (HRESULT hr = FetchLine(doc, c, t, plane, line, 0, &buffer, &code); FAILED(hr)) return hr;
    // A full line is required even when fewer samples will be copied, so the loops below stay
    // inside the array.
    const void* data = buffer.Data(static_cast<long long>(code) * d.x);
    if (!data) return E_UNEXPECTED;
    // With 100 samples a line and room for 250, three lines copy 100, 100 and 50. The lower limit
    // of 0 serves a zero or negative destinationSize: the first line is still read, but nothing is
    // stored.
    const LONG n = static_cast<LONG>(std::clamp<long long>(remaining, 0, d.x));
    // Other data types are read but not converted: their part of the
    // destination keeps what it held.
    if (code == kCodeBytes) {
      const BYTE* bytes = static_cast<const BYTE*>(data);
      for (LONG k = 0; k < n; ++k) out[k] = static_cast<FLOAT>(bytes[k]);
    } else if (code == kCodeTwelveBit) {
      const USHORT* words = static_cast<const USHORT*>(data);
      for (LONG k = 0; k < n; ++k) out[k] = static_cast<FLOAT>(words[k]);
    }
    if (code == kCodeBytes || code == kCodeTwelveBit) out += n;
    remaining -= d.x;
    if (remaining <= 0) break;
  }
  return S_OK;
}

HRESULT SampleCode(IUnknown* image, LONG c, LONG* code) {
  if (!image || !code) return E_INVALIDARG;
  *code = 0;
  CComPtr<IDarvoRecordingDoc> doc;
  if (HRESULT hr = Query(image, doc); FAILED(hr)) return hr;
  CLineBuffer buffer;
  LONG read = 0;
  // The line is fetched only for the format it comes back in; its samples are dropped with the
  // buffer.
  if (FAILED(FetchLine(doc, c, 0, 0, 0, 0, &buffer, &read))) return E_INVALIDARG;
  *code = read;
  return S_OK;
}

HRESULT WritePlane(IUnknown* destination, PlaneKind kind, LONG c, LONG t, LONG z, LONG sourceSize,
                   const FLOAT* source) {
  if (!destination || !source) return E_INVALIDARG;
  CComPtr<IDarvoRecordingDoc> doc;
  if (HRESULT hr = Query(destination, doc); FAILED(hr)) return hr;
  Dimensions d;
  if (HRESULT hr = ReadDimensions(doc, 5, &d); FAILED(hr)) return hr;
  if (Outside(c, d.c) || Outside(t, d.t) || (kind == PlaneKind::XY && Outside(z, d.z))) return E_INVALIDARG;
  const LONG lines = kind == PlaneKind::XY ? d.y : d.z;
  long long remaining = std::min<long long>(sourceSize, static_cast<long long>(d.x) * lines);
  LONG code = 0;
  if (FAILED(SampleCode(destination, c, &code))) return E_UNEXPECTED;
  // No line buffer is made for another data type.
  if (code != kCodeBytes && code != kCodeTwelveBit) return E_OUTOFMEMORY;
  const VARTYPE vt = code == kCodeBytes ? VT_UI1 : VT_UI2;
  // Twelve bits end at 4095, although each sample is stored in a 16-bit word.
  const LONG top = code == kCodeBytes ? 255 : 4095;
  VARIANT line;
  VariantInit(&line);
  // One array serves every line. The VARIANT gets its type only once the array exists, and from
  // then on owns it until the VariantClear at the end.
  line.parray = SafeArrayCreateVector(vt, 0, static_cast<ULONG>(d.x));
  if (!line.parray) return E_OUTOFMEMORY;
  line.vt = VT_ARRAY | vt;
  HRESULT result = S_OK;
  const FLOAT* in = source;
  // A failure ends the loop, but lines already stored stay in the document. A sourceSize of 0
  // stores nothing and returns S_OK.
  for (LONG i = 0; i < lines && remaining > 0 && result == S_OK; ++i) {
    const LONG plane = kind == PlaneKind::XY ? z : i, row = kind == PlaneKind::XY ? i : 0;
    const LONG n = static_cast<LONG>(std::min<long long>(remaining, d.x));
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(line.parray, &data))) {
      result = E_UNEXPECTED;
      break;
    }
    // With 640 samples a line and 40 left, the present line is copied in whole and its first 40
    // samples are then overwritten.
    if (n < d.x) {
      // A partial last line keeps the samples it does not overwrite.
      CLineBuffer present;
      LONG format = 0;
      const void* old = nullptr;
      // The copy below counts code bytes per sample, so a line returned in another format is
      // treated as a failed read.
      if (SUCCEEDED(FetchLine(doc, c, t, plane, row, code, &present, &format)) && format == code)
        old = present.Data(static_cast<long long>(code) * d.x);
      if (!old) result = E_UNEXPECTED;
      else std::memcpy(data, old, static_cast<size_t>(code) * d.x);
    }
    if (result == S_OK) {
      if (code == kCodeBytes)
        for (LONG k = 0; k < n; ++k) static_cast<BYTE*>(data)[k] = static_cast<BYTE>(ToSample(in[k], top));
      else
        for (LONG k = 0; k < n; ++k) static_cast<USHORT*>(data)[k] = static_cast<USHORT>(ToSample(in[k], top));
    }
    // Unlocked on the failure path too, and before the document receives the array; VariantClear
    // could not destroy it while locked.
    SafeArrayUnaccessData(line.parray);
    if (result != S_OK) break;
    // Set afresh for each line, since the call takes their addresses and could change them.
    LONG samples = d.x, width = code;
    if (FAILED(doc->put_ScanLine(c, t, plane, row, &samples, &width, line))) result = E_UNEXPECTED;
    in += n;
    remaining -= d.x;
  }
  VariantClear(&line);
  return result;
}

HRESULT ReadMask(IUnknown* image, IUnknown* overlay, PlaneKind kind, LONG drawingElement, LONG destinationSize,
                 BYTE* destination) {
  if (!image || !overlay || !destination) return E_INVALIDARG;
  CComPtr<IDarvoRecordingDoc> doc;
  if (HRESULT hr = Query(image, doc); FAILED(hr)) return hr;
  CComPtr<IDarvoVectorOverlay> regions;
  if (HRESULT hr = Query(overlay, regions); FAILED(hr)) return hr;
  Dimensions d;
  if (HRESULT hr = ReadDimensions(doc, kind == PlaneKind::XY ? 2 : 3, &d); FAILED(hr)) return hr;
  const LONG height = kind == PlaneKind::XY ? d.y : d.z;
  LONG left = 0, top = 0, right = 0, bottom = 0;
  CLineBuffer mask;
  HRESULT asked = drawingElement >= 0
                      ? regions->OneElementRoiMask(drawingElement, &left, &top, &right, &bottom, 0, 0, d.x, height,
                                                   VARIANT_TRUE, mask.Out())
                      : regions->MakeRoiMask(&left, &top, &right, &bottom, 0, 0, d.x, height, VARIANT_TRUE,
                                             mask.Out());
  if (FAILED(asked)) return E_INVALIDARG;
  // Cleared only after the overlay has answered, so a failed request leaves the destination as it
  // was. Elements outside the region's rectangle stay 0.
  if (destinationSize > 0) std::memset(destination, 0, static_cast<size_t>(destinationSize));
  // An empty rectangle is a success with an all-zero mask; past this point width and height are
  // positive.
  if (right <= left || bottom <= top) return S_OK;
  const long long width = static_cast<long long>(right) - left;
  // The array covers just the rectangle, with right and bottom exclusive: left 10, right 30, top
  // 5, bottom 8 need 20 x 3 = 60 bytes.
  const BYTE* rows = static_cast<const BYTE*>(mask.Data(width * (static_cast<long long>(bottom) - top)));
  if (!rows) return E_UNEXPECTED;
  // Rows and columns outside the plane or the destination are left out.
  const long long fromX = std::max<long long>(left, 0), toX = std::min<long long>(right, d.x);
  for (long long r = std::max<long long>(top, 0); r < std::min<long long>(bottom, height); ++r) {
    const BYTE* row = rows + (r - top) * width;
    for (long long x = fromX; x < toX; ++x) {
      // In that rectangle, with d.x = 100, r = 6 and x = 12 read rows[22] and write
      // destination[612].
      const long long at = r * d.x + x;
      // The index grows with x, so the rest of this row would lie past the end as well.
      if (at >= destinationSize) break;
      destination[at] = row[x - left];
    }
  }
  return S_OK;
}

}  // namespace vectormath
