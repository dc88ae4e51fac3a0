#include "main/configuration/FileReports.h"

#include <memory>
#include <new>

#include "dataserver/formats/ReplacementFile.h"
#include "dataserver/foundation/SmallString.h"
#include "platform/base/FileApi.h"
#include "platform/base/FormatMessage.h"
#include "platform/base/KernelObject.h"
#include "platform/win/WinUser.h"

namespace {

constexpr UINT kWriteErrorId = 114, kReadErrorId = 115;
constexpr DWORD kChunk = 1024;

UINT ReasonId(HRESULT hr) {
  switch (hr) {
    case STG_E_ACCESSDENIED:
      return 106;
    case STG_E_FILEALREADYEXISTS:
      return 107;
    case E_OUTOFMEMORY:
    case STG_E_INSUFFICIENTMEMORY:
      return 108;
    case HRESULT(0x80030004L):  // STG_E_TOOMANYOPENFILES
      return 109;
    case STG_E_MEDIUMFULL:
      return 110;
    case HRESULT(0x80030021L):  // STG_E_LOCKVIOLATION
    case HRESULT(0x80030020L):  // STG_E_SHAREVIOLATION
      return 112;
    case STG_E_PATHNOTFOUND:
      return 113;
    default:
      return 0;
  }
}

HRESULT LastError() {
  const DWORD error = GetLastError();
  return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

}  // namespace

void ReportFileError(bool write, const char* name, HRESULT hr) {
  CSmallString text;
  if (!text.FormatResource(write ? kWriteErrorId : kReadErrorId, name ? name : "")) text.Assign("Insufficient memory");
  if (const UINT reason = ReasonId(hr)) text.AppendResourceString(reason);
  MessageBox(nullptr, text, nullptr, MB_OK);
}

void ShowSystemError(const char* text) {
  const DWORD error = GetLastError();
  CSmallString message;
  bool built = message.Assign(text ? text : "") != 0;
  char system[512] = {};
  if (built && error &&
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, system,
                     sizeof system, nullptr))
    built = message.Append(system) != 0;
  MessageBox(nullptr, built ? message.GetText() : "Insufficient memory", nullptr, MB_OK);
}

HRESULT ReadFileToStream(IStream* stream, const char* path) {
  if (!stream || !path) return E_INVALIDARG;
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[kChunk]);
  if (!buffer) {
    ReportFileError(false, path, E_OUTOFMEMORY);
    return E_OUTOFMEMORY;
  }
  auto systemError = [&] {
    const HRESULT hr = LastError();
    CSmallString text;
    text.FormatResource(kReadErrorId, path);
    ShowSystemError(text);
    return hr;
  };
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return systemError();
  DWORD high = 0;
  const DWORD low = GetFileSize(file, &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) {
    const HRESULT hr = systemError();
    CloseHandle(file);
    return hr;
  }
  ULONGLONG left = (static_cast<ULONGLONG>(high) << 32) | low;
  HRESULT hr = S_OK;
  while (left > 0 && SUCCEEDED(hr)) {
    const DWORD want = left < kChunk ? static_cast<DWORD>(left) : kChunk;
    DWORD got = 0;
    if (!ReadFile(file, buffer.get(), want, &got, nullptr) || got != want) {
      hr = systemError();
      break;
    }
    ULONG written = 0;
    hr = stream->Write(buffer.get(), want, &written);
    if (SUCCEEDED(hr) && written != want) hr = STG_E_MEDIUMFULL;
    if (FAILED(hr)) ReportFileError(false, path, hr);
    left -= want;
  }
  CloseHandle(file);
  return hr;
}

HRESULT WriteStreamToFile(const char* path, IStream* stream) {
  if (!stream || !path) return E_INVALIDARG;
  LARGE_INTEGER zero = {};
  ULARGE_INTEGER size = {};
  HRESULT hr = stream->Seek(zero, STREAM_SEEK_END, &size);
  if (SUCCEEDED(hr)) hr = stream->Seek(zero, STREAM_SEEK_SET, nullptr);
  if (FAILED(hr)) {
    ReportFileError(true, path, hr);
    return hr;
  }
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[kChunk]);
  if (!buffer) {
    ReportFileError(true, path, E_OUTOFMEMORY);
    return E_OUTOFMEMORY;
  }
  auto systemError = [&] {
    const HRESULT error = LastError();
    CSmallString text;
    text.FormatResource(kWriteErrorId, path);
    ShowSystemError(text);
    return error;
  };
  CReplacementFile replacement;
  if (!replacement.Create(path)) return systemError();
  HANDLE file = CreateFileA(replacement.Path().c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return systemError();
  ULONGLONG left = size.QuadPart;
  while (left > 0 && SUCCEEDED(hr)) {
    const ULONG want = left < kChunk ? static_cast<ULONG>(left) : kChunk;
    ULONG got = 0;
    hr = stream->Read(buffer.get(), want, &got);
    if (SUCCEEDED(hr) && got != want) hr = E_UNEXPECTED;
    if (FAILED(hr)) {
      ReportFileError(true, path, hr);
      break;
    }
    DWORD written = 0;
    if (!WriteFile(file, buffer.get(), want, &written, nullptr) || written != want) {
      hr = systemError();
      break;
    }
    left -= want;
  }
  if (!CloseHandle(file) && SUCCEEDED(hr)) hr = systemError();
  if (SUCCEEDED(hr) && !replacement.Commit()) hr = systemError();
  return hr;
}
