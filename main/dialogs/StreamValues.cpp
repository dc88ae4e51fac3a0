/*
 * Writes and reads the values of a saved record on a COM stream: plain words, variants as a type
 * followed by their data, and blocks of properties. Strings and numbers of the menu block pass
 * through WriteVariant and ReadVariant, as do property values, so both sides must agree on the
 * types and sizes there. Block lengths are patched in afterwards, which needs a stream that can
 * seek.
 */
#include "main/dialogs/StreamValues.h"

#include <string>

#include "platform/com/Bstr.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/Persist.h"
#include "platform/win/OlePicture.h"

namespace {

constexpr ULONG kPropertyBlockVersion = 1;
// A string longer than this is refused rather than allocated.
constexpr ULONG kLargestString = 64u << 20;

// A stream may report success for fewer bytes than asked; that counts as a failure here, as it
// does in ReadBytes.
HRESULT WriteBytes(IStream* stream, const void* bytes, ULONG count) {
  ULONG written = 0;
  const HRESULT hr = stream->Write(bytes, count, &written);
  return FAILED(hr) ? hr : (written == count ? S_OK : STG_E_MEDIUMFULL);
}

HRESULT ReadBytes(IStream* stream, void* bytes, ULONG count) {
  ULONG read = 0;
  const HRESULT hr = stream->Read(bytes, count, &read);
  return FAILED(hr) ? hr : (read == count ? S_OK : E_FAIL);
}

// The bytes between the stream's position and its end.
ULONGLONG BytesLeft(IStream* stream) {
  LARGE_INTEGER zero = {};
  ULARGE_INTEGER at = {};
  STATSTG stat = {};
  // A stream that cannot tell its position or size counts as having nothing left, so ReadVariant
  // refuses a string with any bytes from it.
  if (FAILED(stream->Seek(zero, STREAM_SEEK_CUR, &at)) || FAILED(stream->Stat(&stat, STATFLAG_NONAME))) return 0;
  return stat.cbSize.QuadPart > at.QuadPart ? stat.cbSize.QuadPart - at.QuadPart : 0;
}

// The value bytes of the fixed-size types; 0 for the others.
ULONG FixedSize(VARTYPE type) {
  // WriteVariant and ReadVariant both take their sizes from here, so a changed size would make
  // stored records unreadable. VT_EMPTY and the types with data of varying length fall under 0 and
  // are handled by the callers.
  switch (type) {
    case VT_I1:
    case VT_UI1:
      return 1;
    case VT_I2:
    case VT_BOOL:
    case VT_UI2:
      return 2;
    case VT_I4:
    case VT_R4:
    case VT_ERROR:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
      return 4;
    case VT_R8:
    case VT_CY:
    case VT_DATE:
      return 8;
    default:
      return 0;
  }
}

}  // namespace

HRESULT WriteWord(IStream* stream, ULONG value) { return WriteBytes(stream, &value, sizeof value); }
HRESULT ReadWord(IStream* stream, ULONG* value) { return ReadBytes(stream, value, sizeof *value); }

HRESULT StreamPosition(IStream* stream, ULONGLONG* position) {
  LARGE_INTEGER zero = {};
  ULARGE_INTEGER at = {};
  const HRESULT hr = stream->Seek(zero, STREAM_SEEK_CUR, &at);
  *position = at.QuadPart;
  return hr;
}

HRESULT SeekStream(IStream* stream, ULONGLONG position) {
  LARGE_INTEGER to = {};
  to.QuadPart = static_cast<LONGLONG>(position);
  return stream->Seek(to, STREAM_SEEK_SET, nullptr);
}

// Writes the distance from start to the current position into the word at start, then returns to
// the end: with start 100 and position 140 it stores 40 at 100 and goes back to 140. The length
// thus includes its own word.
HRESULT PatchBlockLength(IStream* stream, ULONGLONG start) {
  ULONGLONG end = 0;
  if (HRESULT hr = StreamPosition(stream, &end); FAILED(hr)) return hr;
  // The length has to fit the 32-bit word.
  if (end - start > 0xFFFFFFFFull) return E_FAIL;
  if (HRESULT hr = SeekStream(stream, start); FAILED(hr)) return hr;
  if (HRESULT hr = WriteWord(stream, static_cast<ULONG>(end - start)); FAILED(hr)) return hr;
  return SeekStream(stream, end);
}

HRESULT WriteVariant(const VARIANT* value, IStream* stream) {
  if (!value || !stream) return E_POINTER;
  const VARTYPE type = value->vt;
  const ULONG fixed = FixedSize(type);
  // Refused before the type is written, so an unsupported variant leaves the stream untouched.
  if (!fixed && type != VT_BSTR && type != VT_EMPTY && type != VT_DISPATCH && type != VT_UNKNOWN)
    return DISP_E_BADVARTYPE;
  if (HRESULT hr = WriteBytes(stream, &type, sizeof type); FAILED(hr)) return hr;
  // The members of the variant's union share one address, so llVal serves for every fixed type.
  if (fixed) return WriteBytes(stream, &value->llVal, fixed);
  switch (type) {
    case VT_BSTR: {
      // The byte count includes the terminator: "abc" takes (3 + 1) * 2 = 8 bytes. A null string
      // takes 0, which keeps it apart from an empty one with 2.
      const ULONG bytes = value->bstrVal ? (SysStringLen(value->bstrVal) + 1) * 2 : 0;
      if (HRESULT hr = WriteWord(stream, bytes); FAILED(hr)) return hr;
      return bytes ? WriteBytes(stream, value->bstrVal, bytes) : S_OK;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN: {
      // The COM stream form: the class, then what the object writes.
      IUnknown* object = value->punkVal;
      // Stores the null class id, which ReadVariant turns back into a null object.
      if (!object) return OleSaveToStream(nullptr, stream);
      IPersistStream* persist = nullptr;
      if (HRESULT hr = object->QueryInterface(__uuidof(IPersistStream), reinterpret_cast<void**>(&persist)); FAILED(hr))
        return hr;
      const HRESULT hr = OleSaveToStream(persist, stream);
      persist->Release();
      return hr;
    }
    default:
      return S_OK;
  }
}

HRESULT ReadVariant(VARIANT* value, IStream* stream) {
  if (!value || !stream) return E_POINTER;
  // Frees what the variant held, so the caller must have initialised it.
  VariantClear(value);
  VARTYPE type = VT_EMPTY;
  if (FAILED(ReadBytes(stream, &type, sizeof type))) return E_FAIL;
  if (const ULONG fixed = FixedSize(type)) {
    // Clears all eight bytes, as a shorter type fills only the first ones. The type is set after
    // the read, so a failure leaves the variant empty.
    value->llVal = 0;
    if (HRESULT hr = ReadBytes(stream, &value->llVal, fixed); FAILED(hr)) return hr;
    value->vt = type;
    return S_OK;
  }
  switch (type) {
    case VT_BSTR: {
      ULONG bytes = 0;
      if (FAILED(ReadWord(stream, &bytes))) return E_FAIL;
      // Type and null pointer are set first, so the caller can clear the variant after any failure
      // below.
      value->vt = VT_BSTR;
      value->bstrVal = nullptr;
      if (bytes == 0) return S_OK;
      // Whole characters with their terminator, and no more than the stream holds.
      if (bytes % 2 || bytes < 2 || bytes > kLargestString || bytes > BytesLeft(stream)) return E_FAIL;
      std::u16string text(bytes / 2, u'\0');
      if (HRESULT hr = ReadBytes(stream, text.data(), bytes); FAILED(hr)) return hr;
      // The stored terminator is left out, since the allocation adds its own: 8 bytes give 8 / 2 -
      // 1 = 3 characters.
      value->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(bytes / 2 - 1));
      return value->bstrVal ? S_OK : E_OUTOFMEMORY;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN: {
      // A null object or a picture: what another class wrote carries no
      // length, so the rest of the record could not be found after it.
      ULONGLONG start = 0;
      CLSID clsid = {};
      if (HRESULT hr = StreamPosition(stream, &start); FAILED(hr)) return hr;
      if (HRESULT hr = ReadBytes(stream, &clsid, sizeof clsid); FAILED(hr)) return hr;
      if (clsid == GUID_NULL) {
        value->vt = type;
        value->punkVal = nullptr;
        return S_OK;
      }
      if (clsid != CLSID_StdPicture) return E_FAIL;
      // OleLoadFromStream reads the class id itself, so the stream goes back to where it began.
      if (HRESULT hr = SeekStream(stream, start); FAILED(hr)) return hr;
      IUnknown* picture = nullptr;
      if (FAILED(OleLoadFromStream(stream, type == VT_DISPATCH ? IID_IDispatch : IID_IUnknown,
                                   reinterpret_cast<void**>(&picture))))
        return E_FAIL;
      value->vt = type;
      value->punkVal = picture;
      return S_OK;
    }
    case VT_EMPTY:
      value->vt = VT_EMPTY;
      return S_OK;
    default:
      return E_FAIL;
  }
}

HRESULT WriteStringValue(const char* text, IStream* stream) {
  if (!text) return E_UNEXPECTED;
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = yrel::com::BstrFromUtf8(text);
  if (!value.bstrVal) return E_OUTOFMEMORY;
  const HRESULT hr = WriteVariant(&value, stream);
  VariantClear(&value);
  return hr;
}

HRESULT ReadStringValue(CSmallString& text, IStream* stream) {
  VARIANT value;
  VariantInit(&value);
  HRESULT hr = ReadVariant(&value, stream);
  // A null string, stored with length 0, is refused; an empty one passes.
  if (SUCCEEDED(hr) && (value.vt != VT_BSTR || !value.bstrVal)) hr = E_UNEXPECTED;
  if (SUCCEEDED(hr) && !text.Assign(yrel::com::BstrToUtf8(value.bstrVal).c_str())) hr = E_OUTOFMEMORY;
  VariantClear(&value);
  return hr;
}

HRESULT WriteLongValue(LONG number, IStream* stream) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = number;
  // A VT_I4 variant owns nothing, so it needs no clearing.
  return WriteVariant(&value, stream);
}

HRESULT ReadLongValue(LONG* number, IStream* stream) {
  VARIANT value;
  VariantInit(&value);
  HRESULT hr = ReadVariant(&value, stream);
  if (SUCCEEDED(hr) && value.vt != VT_I4) hr = E_UNEXPECTED;
  // The caller's number is left alone on failure.
  if (SUCCEEDED(hr)) *number = value.lVal;
  VariantClear(&value);
  return hr;
}

HRESULT WritePropertyBlock(IStream* stream, IDispatch* object, const std::vector<DISPID>& dispids) {
  if (!stream || !object) return E_POINTER;
  if (HRESULT hr = WriteWord(stream, kPropertyBlockVersion); FAILED(hr)) return hr;
  if (HRESULT hr = WriteBytes(stream, &IID_IDispatch, sizeof(IID)); FAILED(hr)) return hr;
  // The count is written before the values, so the loop must store every property or fail: leaving
  // one out would make the reader run past the block.
  if (HRESULT hr = WriteWord(stream, static_cast<ULONG>(dispids.size())); FAILED(hr)) return hr;
  for (DISPID dispid : dispids) {
    VARIANT value;
    VariantInit(&value);
    HRESULT hr = yrel::com::DispatchInvoke(object, dispid, DISPATCH_PROPERTYGET, nullptr, 0, &value);
    if (SUCCEEDED(hr)) hr = WriteBytes(stream, &dispid, sizeof dispid);
    if (SUCCEEDED(hr)) hr = WriteVariant(&value, stream);
    VariantClear(&value);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT ReadPropertyBlock(IStream* stream, IUnknown* object) {
  if (!stream || !object) return E_POINTER;
  ULONG version = 0, count = 0;
  IID iid = {};
  if (HRESULT hr = ReadWord(stream, &version); FAILED(hr)) return hr;
  // An older version is accepted, a newer one refused.
  if (version > kPropertyBlockVersion) return E_FAIL;
  if (HRESULT hr = ReadBytes(stream, &iid, sizeof iid); FAILED(hr)) return hr;
  if (HRESULT hr = ReadWord(stream, &count); FAILED(hr)) return hr;
  // Only IDispatch can take the puts: another stored interface is refused,
  // never called as if it were one.
  if (iid != IID_IDispatch) return E_FAIL;
  IDispatch* target = nullptr;
  if (FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&target))) || !target) return E_FAIL;
  HRESULT hr = S_OK;
  for (ULONG i = 0; i < count && SUCCEEDED(hr); ++i) {
    DISPID dispid = 0;
    VARIANT value;
    VariantInit(&value);
    hr = ReadBytes(stream, &dispid, sizeof dispid);
    if (SUCCEEDED(hr)) hr = ReadVariant(&value, stream);
    // Each property is put as soon as it is read, so a failure further on leaves the earlier ones
    // set.
    if (SUCCEEDED(hr)) hr = yrel::com::DispatchInvoke(target, dispid, DISPATCH_PROPERTYPUT, &value, 1, nullptr);
    VariantClear(&value);
  }
  target->Release();
  return hr;
}
