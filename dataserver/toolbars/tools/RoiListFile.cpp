/*
 * Reads, checks and writes region list files as whole byte buffers. Open, LoadRegions and
 * OpenWithRegions go through Read, which loads the file, has CheckRoiListBytes find its parts and
 * copies out what was asked for. Write builds the same layout in the other direction and leaves
 * replacing the file to the platform layer. A file name must be set before Read or Write.
 */
#include "dataserver/toolbars/tools/RoiListFile.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dataserver/foundation/MessageReporter.h"
#include "platform/base/AtomicFile.h"
#include "dataserver/foundation/ScopedFileHandle.h"
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/base/PathLayer.h"

namespace {

// Copying the four bytes avoids a misaligned access, as the words behind a description can start
// at an odd offset.
DWORD ReadWord(const BYTE* at) {
  DWORD value;
  std::memcpy(&value, at, 4);
  return value;
}

void PutWord(std::string& out, DWORD value) { out.append(reinterpret_cast<const char*>(&value), 4); }

}  // namespace

bool CheckRoiListBytes(const BYTE* bytes, size_t size, RoiListLayout& layout) {
  if (!bytes || size < kRoiListHeaderLength + 5 || bytes[kRoiListHeaderLength] != 0) return false;
  const size_t length = ReadWord(bytes + 36);  // unsigned: 0xFFFFFFFF is a huge length, not -1
  // The description, its zero byte and the block's first two words.
  if (length > size || size - length < 49) return false;
  // With L = 10 the file needs at least 59 bytes: 40 up to the description, 10 of text, a zero and
  // two words. The block then starts at 51 and its size stands at 55.
  const size_t blockOffset = 41 + length;
  const size_t blockSize = ReadWord(bytes + blockOffset + 4);
  if (blockSize > size - blockOffset) return false;
  layout.descriptionLength = length;
  layout.blockOffset = blockOffset;
  layout.blockSize = blockSize;
  return true;
}

CRoiListFile::~CRoiListFile() { std::free(m_block); }

BOOL CRoiListFile::SetFileName(const char* path) {
  if (!path || !m_fileName.Assign(path)) return FALSE;
  m_hasFileName = true;
  return TRUE;
}

BOOL CRoiListFile::SetDescription(const char* text) {
  if (!text || !m_description.Assign(text)) return FALSE;
  m_hasDescription = true;
  return TRUE;
}

BOOL CRoiListFile::Read(BYTE** block, size_t* blockSize, BOOL bSilent) {
  if (block) *block = nullptr;
  if (blockSize) *blockSize = 0;
  if (!m_hasFileName) {
    ReportMessage(SilentIf(kMsgRoiListReadArguments, bSilent));
    return FALSE;
  }
  const char* path = m_fileName;
  CScopedFileHandle file(CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) {
    ReportMessage(SilentIf(kMsgRoiListCannotOpen, bSilent), path);
    return FALSE;
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0 || size.QuadPart > 0x7FFFFFFF) {
    ReportMessage(SilentIf(kMsgRoiListCannotRead, bSilent), path);
    return FALSE;
  }
  std::vector<BYTE> bytes;
  try {
    bytes.resize(static_cast<size_t>(size.QuadPart));
  } catch (const std::bad_alloc&) {
    ReportMessage(SilentIf(kMsgLowOnMemory, bSilent));
    return FALSE;
  }
  DWORD read = 0;
  if (!bytes.empty() && (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                         read != bytes.size())) {
    ReportMessage(SilentIf(kMsgRoiListCannotRead, bSilent), path);
    return FALSE;
  }
  RoiListLayout layout;
  if (!CheckRoiListBytes(bytes.data(), bytes.size(), layout)) {
    ReportMessage(SilentIf(kMsgRoiListInvalid, bSilent), path);
    return FALSE;
  }
  // Held in a local until the block copy has succeeded, so a failed allocation there leaves the
  // record's old description in place.
  CSafeString description;
  if (!description.Assign(reinterpret_cast<const char*>(bytes.data()) + 40, static_cast<int>(layout.descriptionLength))) {
    ReportMessage(SilentIf(kMsgLowOnMemory, bSilent));
    return FALSE;
  }
  if (block) {
    // malloc(0) may return null, which would pass for lack of memory, so an empty block gets one
    // byte.
    auto* copy = static_cast<BYTE*>(std::malloc(layout.blockSize ? layout.blockSize : 1));
    if (!copy) {
      ReportMessage(SilentIf(kMsgLowOnMemory, bSilent));
      return FALSE;
    }
    std::memcpy(copy, bytes.data() + layout.blockOffset, layout.blockSize);
    *block = copy;
    if (blockSize) *blockSize = layout.blockSize;
  }
  m_description = description;
  m_hasDescription = true;
  return TRUE;
}

BOOL CRoiListFile::Open(const char* path) {
  if (!path || !SetFileName(path)) return FALSE;
  return Read(nullptr, nullptr, TRUE);
}

BOOL CRoiListFile::LoadRegions() {
  // Read nulls the pointer it is given, so the old block must be freed first or it would leak.
  // Pointers from GetRegionBlock end here, even if the read then fails.
  std::free(m_block);
  m_block = nullptr;
  m_blockSize = 0;
  return Read(&m_block, &m_blockSize, TRUE);
}

BOOL CRoiListFile::OpenWithRegions(const char* path) {
  if (!path || !SetFileName(path)) return FALSE;
  return LoadRegions();
}

// The block's second word must hold its total size: Read goes by that word and not by the size
// passed here.
BOOL CRoiListFile::Write(const BYTE* block, size_t size) {
  if (!m_hasFileName || !block) {
    ReportMessage(kMsgRoiListWriteArguments);
    return FALSE;
  }
  const char* path = m_fileName;
  std::string posix;
  if (!yrel::platform::ToPosixPath(path, posix)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    ReportMessage(kMsgRoiListCannotOpen, path);
    return FALSE;
  }
  if (!yrel::platform::CanOpenForReplacement(posix)) {
    yrel::platform::SetLastErrorFromErrno();
    ReportMessage(kMsgRoiListCannotOpen, path);
    return FALSE;
  }
  // The extra byte is the literal's own terminating zero, which becomes byte 35. Header, length
  // word, description and zero come to 41 + L bytes, the block offset that CheckRoiListBytes
  // computes.
  std::string bytes(kRoiListHeader, kRoiListHeaderLength + 1);
  const size_t length = m_hasDescription ? static_cast<size_t>(m_description.GetLength()) : 0;
  PutWord(bytes, static_cast<DWORD>(length));
  if (length) bytes.append(static_cast<const char*>(m_description), length);
  bytes.push_back('\0');
  bytes.append(reinterpret_cast<const char*>(block), size);
  if (!yrel::platform::WriteFileAtomically(posix, bytes)) {
    yrel::platform::SetLastErrorFromErrno();
    ReportMessage(kMsgRoiListCannotWrite, path);
    return FALSE;
  }
  return TRUE;
}

// A null or empty path is refused without a message, whatever report says.
BOOL DeleteRoiListFile(const char* path, bool report) {
  if (!path || !*path) return FALSE;
  if (DeleteFileA(path)) return TRUE;
  if (report) ReportMessage(kMsgRoiListCannotDelete, path);
  return FALSE;
}
