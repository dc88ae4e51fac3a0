/*
 * Converts one embedded-object record into a storage. GetWord and GetName sit on Get and take the
 * fields strictly in record order, since the callback offers no way back. The whole record is read
 * before the storage is touched, so a short or foreign record leaves it unchanged.
 */
#include "platform/com/OleStream.h"

#include <string>
#include <vector>

#include "platform/com/ServerRegistry.h"

namespace {

constexpr DWORD kFormatEmbedded = 2;
constexpr DWORD kMaxName = 0x10000;  // longer names mean a damaged record

bool Get(LPOLESTREAM stream, void* buffer, DWORD count) {
  // A callback that moves fewer bytes than asked counts as failure; a zero count succeeds without
  // calling it.
  return count == 0 || stream->lpstbl->Get(stream, buffer, count) == count;
}

bool GetWord(LPOLESTREAM stream, DWORD* value) {
  BYTE bytes[4];
  if (!Get(stream, bytes, 4)) return false;
  *value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<DWORD>(bytes[3]) << 24);
  return true;
}

// A length-prefixed single-byte text (the length counts the final zero).
HRESULT GetName(LPOLESTREAM stream, std::string* name) {
  DWORD length = 0;
  if (!GetWord(stream, &length)) return CONVERT10_E_OLESTREAM_GET;
  // Checked before the string is allocated, because the length comes straight from the stream.
  if (length > kMaxName) return CONVERT10_E_OLESTREAM_FMT;
  std::string text(length, '\0');
  if (!Get(stream, text.data(), length)) return CONVERT10_E_OLESTREAM_GET;
  if (!text.empty() && text.back() == '\0') text.pop_back();
  *name = text;
  return S_OK;
}

}  // namespace

HRESULT OleConvertOLESTREAMToIStorage(LPOLESTREAM stream, LPSTORAGE storage, const tagDVTARGETDEVICE*) {
  if (!stream || !stream->lpstbl || !stream->lpstbl->Get || !storage) return E_INVALIDARG;
  DWORD version = 0, format = 0;
  if (!GetWord(stream, &version) || !GetWord(stream, &format)) return CONVERT10_E_OLESTREAM_GET;
  if (format != kFormatEmbedded) return CONVERT10_E_OLESTREAM_FMT;
  std::string className, topic, item;
  for (std::string* name : {&className, &topic, &item}) {
    HRESULT hr = GetName(stream, name);
    if (FAILED(hr)) return hr;
  }
  DWORD size = 0;
  if (!GetWord(stream, &size)) return CONVERT10_E_OLESTREAM_GET;
  std::vector<BYTE> native;
  try {
    // The size comes from the record, so a failed allocation is turned into an HRESULT here.
    native.resize(size);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  if (!Get(stream, native.data(), size)) return CONVERT10_E_OLESTREAM_GET;

  CLSID clsid;
  // An unknown class name is no error: the data is still stored, just without SetClass.
  if (yrel::com::ClassIdFromProgId(className, &clsid) == S_OK) storage->SetClass(clsid);
  IStream* out = nullptr;
  HRESULT hr = storage->CreateStream(u"\x01Ole10Native", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                     &out);
  if (FAILED(hr)) return hr;
  // Lowest byte first, as GetWord reads it: size 0x1234 is written as 34 12 00 00.
  BYTE prefix[4] = {BYTE(size), BYTE(size >> 8), BYTE(size >> 16), BYTE(size >> 24)};
  hr = out->Write(prefix, 4, nullptr);
  if (SUCCEEDED(hr)) hr = out->Write(native.data(), size, nullptr);
  out->Release();
  return hr;
}
