/*
 * Opens a file, notes its size once and serves positioned reads checked against that size. Read
 * and ReadBlock both test the range first, so an offset or length taken from a damaged file fails
 * before it reaches the system.
 */
#include "dataserver/formats/NativeFileSource.h"

#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"

CNativeFileSource::~CNativeFileSource() {
  if (m_file) CloseHandle(m_file);
}

bool CNativeFileSource::Open(const char* fileName) {
  if (m_file) CloseHandle(m_file);
  // A save replaces the file by renaming its new copy over the name: the
  // reader keeps what it opened and does not stand in the save's way.
  m_file = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  if (m_file == INVALID_HANDLE_VALUE) {
    m_file = nullptr;
    return false;
  }
  LARGE_INTEGER size;
  if (!GetFileSizeEx(m_file, &size)) return false;
  m_size = static_cast<uint64_t>(size.QuadPart);
  return true;
}

bool CNativeFileSource::Read(uint64_t offset, void* target, size_t length) {
  if (!m_file || !Contains(offset, length)) return false;
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(m_file, at, nullptr, FILE_BEGIN)) return false;
  auto* p = static_cast<BYTE*>(target);
  while (length > 0) {
    // ReadFile takes a 32-bit count, hence pieces of at most 1 GiB. A short piece is a failure and
    // may leave the target partly filled.
    const DWORD chunk = length > 0x40000000u ? 0x40000000u : static_cast<DWORD>(length);
    DWORD got = 0;
    if (!ReadFile(m_file, p, chunk, &got, nullptr) || got != chunk) return false;
    p += chunk;
    length -= chunk;
  }
  return true;
}

bool CNativeFileSource::ReadBlock(uint64_t offset, size_t length, std::vector<uint8_t>& out) {
  // Tested before the resize, so a bogus length fails here instead of allocating that much memory,
  // and out keeps its contents.
  if (!Contains(offset, length)) return false;
  out.resize(length);
  return Read(offset, out.data(), length);
}
