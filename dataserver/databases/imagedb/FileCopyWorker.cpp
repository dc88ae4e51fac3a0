/*
 * Does the copying on the worker's own thread: Run wraps Copy, which opens both files, probes the
 * disk space, moves the data block by block and finally sets the file times. Results travel back
 * through m_outcome and m_error, while progress and stop requests go through the base class.
 */
#include "dataserver/databases/imagedb/FileCopyWorker.h"

#include <algorithm>
#include <memory>
#include <new>

#include "platform/base/ErrorMode.h"
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"

namespace {

class Handle {
 public:
  explicit Handle(HANDLE h) : m_handle(h) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE Get() const { return m_handle; }
  bool IsValid() const { return m_handle != INVALID_HANDLE_VALUE; }
  void Close() {
    if (IsValid()) CloseHandle(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE m_handle;
};

}  // namespace

BOOL CFileCopyWorker::SetFiles(const char* source, const char* destination) {
  return source && destination && m_source.Assign(source) && m_destination.Assign(destination);
}

DWORD CFileCopyWorker::Run() {
  UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS);
  Outcome outcome = Copy();
  SetErrorMode(previous);
  // Stored after Copy has set m_error, so whoever first sees a finished outcome can then read the
  // matching error.
  m_outcome = outcome;
  return outcome == Outcome::kCopied ? 0 : 1;
}

CFileCopyWorker::Outcome CFileCopyWorker::Copy() {
  // Share mode 0 keeps others out, and makes the later open fail when both paths name the same
  // file, before anything is cut or deleted.
  Handle source(CreateFileA(m_source, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!source.IsValid()) {
    m_error = GetLastError();
    return Outcome::kSourceUnreadable;
  }
  LARGE_INTEGER size{};
  FILETIME created{}, accessed{}, written{};
  if (!GetFileSizeEx(source.Get(), &size) || !GetFileTime(source.Get(), &created, &accessed, &written)) {
    m_error = GetLastError();
    return Outcome::kFailed;
  }
  SetScale(size.QuadPart > 0 ? 1.0 / static_cast<double>(size.QuadPart) : 1.0, TRUE);
  std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[std::max<LONGLONG>(1, std::min<LONGLONG>(size.QuadPart, kBlockSize))]);
  if (!buffer) {
    m_error = ERROR_NOT_ENOUGH_MEMORY;
    return Outcome::kFailed;
  }
  Handle destination(CreateFileA(m_destination, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!destination.IsValid()) {
    m_error = GetLastError();
    return Outcome::kFailed;
  }
  // The error is taken before closing and deleting can replace it. The handle must be closed
  // before the deletion, which share mode 0 would otherwise block.
  auto fail = [&](Outcome outcome) {
    if (m_error == 0) m_error = GetLastError();
    destination.Close();
    DeleteFileA(m_destination);
    return outcome;
  };
  LARGE_INTEGER zero{};
  // Growing the file shows a lack of space; the step after it cuts the file back to zero, which
  // also drops the contents of an existing one.
  if (!SetFilePointerEx(destination.Get(), size, nullptr, FILE_BEGIN) || !SetEndOfFile(destination.Get()))
    return fail(Outcome::kDiskFull);
  if (!SetFilePointerEx(destination.Get(), zero, nullptr, FILE_BEGIN) || !SetEndOfFile(destination.Get()))
    return fail(Outcome::kFailed);
  ULONGLONG copied = 0, total = static_cast<ULONGLONG>(size.QuadPart);
  while (copied < total) {
    // 600000 bytes go as blocks of 262144, 262144 and 75712.
    DWORD want = static_cast<DWORD>(std::min<ULONGLONG>(total - copied, kBlockSize)), got = 0, put = 0;
    if (!ReadFile(source.Get(), buffer.get(), want, &got, nullptr) || got != want ||
        !WriteFile(destination.Get(), buffer.get(), got, &put, nullptr) || put != got ||
        !FlushFileBuffers(destination.Get()))
      return fail(Outcome::kFailed);
    copied += got;
    ++m_blocks;
    AddProgress(static_cast<double>(got));
    OnBlockCopied(copied);
    // Asked without waiting after each block; a request seen after the last one still discards the
    // copy.
    if (WaitForStopRequest(0)) return fail(Outcome::kStopped);
  }
  // Set last, as a later write would change the write time again.
  if (!SetFileTime(destination.Get(), &created, &accessed, &written)) return fail(Outcome::kFailed);
  return Outcome::kCopied;
}
