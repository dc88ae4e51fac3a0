#include "main/dialogs/StreamValues.h"

#include <string>

#include "platform/com/Bstr.h"
#include "platform/com/DispatchCall.h"

namespace {

constexpr ULONG kPropertyBlockVersion = 1;
// A string longer than this is refused rather than allocated.
constexpr ULONG kLargestString = 64u << 20;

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

HRESULT PatchBlockLength(IStream* stream, ULONGLONG start) {
  ULONGLONG end = 0;
  if (HRESULT hr = StreamPosition(stream, &end); FAILED(hr)) return hr;
  if (end - start > 0xFFFFFFFFull) return E_FAIL;
  if (HRESULT hr = SeekStream(stream, start); FAILED(hr)) return hr;
  if (HRESULT hr = WriteWord(stream, static_cast<ULONG>(end - start)); FAILED(hr)) return hr;
  return SeekStream(stream, end);
}

HRESULT WriteVariant(const VARIANT* value, IStream* stream) {
  if (!value || !stream) return E_POINTER;
  const VARTYPE type = value->vt;
  if (HRESULT hr = WriteBytes(stream, &type, sizeof type); FAILED(hr)) return hr;
  switch (type) {
    case VT_I2:
    case VT_BOOL:
      return WriteBytes(stream, &value->iVal, 2);
    case VT_I4:
    case VT_UI4:
      return WriteBytes(stream, &value->lVal, 4);
    case VT_R8:
      return WriteBytes(stream, &value->dblVal, 8);
    case VT_BSTR: {
      const ULONG bytes = value->bstrVal ? (SysStringLen(value->bstrVal) + 1) * 2 : 0;
      if (HRESULT hr = WriteWord(stream, bytes); FAILED(hr)) return hr;
      return bytes ? WriteBytes(stream, value->bstrVal, bytes) : S_OK;
    }
    case VT_EMPTY:
      return S_OK;
    default:
      return DISP_E_BADVARTYPE;
  }
}

HRESULT ReadVariant(VARIANT* value, IStream* stream) {
  if (!value || !stream) return E_POINTER;
  VariantClear(value);
  VARTYPE type = VT_EMPTY;
  if (FAILED(ReadBytes(stream, &type, sizeof type))) return E_FAIL;
  switch (type) {
    case VT_I2:
    case VT_BOOL:
      value->vt = type;
      return ReadBytes(stream, &value->iVal, 2);
    case VT_I4:
    case VT_UI4:
      value->vt = type;
      return ReadBytes(stream, &value->lVal, 4);
    case VT_R8:
      value->vt = type;
      return ReadBytes(stream, &value->dblVal, 8);
    case VT_BSTR: {
      ULONG bytes = 0;
      if (FAILED(ReadWord(stream, &bytes))) return E_FAIL;
      value->vt = VT_BSTR;
      value->bstrVal = nullptr;
      if (bytes == 0) return S_OK;
      if (bytes % 2 || bytes > kLargestString) return E_FAIL;
      std::u16string text(bytes / 2, u'\0');
      if (HRESULT hr = ReadBytes(stream, text.data(), bytes); FAILED(hr)) return hr;
      value->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(bytes / 2 - 1));
      return value->bstrVal ? S_OK : E_OUTOFMEMORY;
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
  return WriteVariant(&value, stream);
}

HRESULT ReadLongValue(LONG* number, IStream* stream) {
  VARIANT value;
  VariantInit(&value);
  HRESULT hr = ReadVariant(&value, stream);
  if (SUCCEEDED(hr) && value.vt != VT_I4) hr = E_UNEXPECTED;
  if (SUCCEEDED(hr)) *number = value.lVal;
  VariantClear(&value);
  return hr;
}

HRESULT WritePropertyBlock(IStream* stream, IDispatch* object, const std::vector<DISPID>& dispids) {
  if (!stream || !object) return E_POINTER;
  if (HRESULT hr = WriteWord(stream, kPropertyBlockVersion); FAILED(hr)) return hr;
  if (HRESULT hr = WriteBytes(stream, &IID_IDispatch, sizeof(IID)); FAILED(hr)) return hr;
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
    if (SUCCEEDED(hr)) hr = yrel::com::DispatchInvoke(target, dispid, DISPATCH_PROPERTYPUT, &value, 1, nullptr);
    VariantClear(&value);
  }
  target->Release();
  return hr;
}
