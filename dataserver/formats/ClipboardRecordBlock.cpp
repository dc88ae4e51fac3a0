/*
 * Builds and reads a chain of records in one global memory block. Appending goes through Reserve,
 * which makes zeroed room, and Append, which writes at the chain's end; reading goes through Data,
 * which checks kind and bounds before a getter decodes the bytes. Offset walks the chain from its
 * start for both. The block is locked on first use and stays so until Unlock, and pointers into it
 * hold only until then or until Reserve moves the chain.
 */
#include "dataserver/formats/ClipboardRecordBlock.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "dataserver/drawing/TextTable.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/formats/ByteOrder.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// Must be at least kHeaderSize, so that a zero header fits behind the last record; Offset takes
// its kind 0 as the end of the chain.
constexpr size_t kTrailer = 96;  // zero bytes behind the last record

}  // namespace

CClipboardRecordBlock::CClipboardRecordBlock() { m_format = RegisterClipboardFormatA("KQV770 Image Data"); }

CClipboardRecordBlock::~CClipboardRecordBlock() { Release(); }

// Unlocks before freeing and clears both fields, so a second call does nothing and a borrowed
// block is merely forgotten.
void CClipboardRecordBlock::Release() {
  Unlock();
  if (m_owned && m_block) GlobalFree(m_block);
  m_block = nullptr;
  m_owned = false;
}

bool CClipboardRecordBlock::Lock() {
  if (m_data) return true;
  if (!m_block) return false;
  m_data = static_cast<BYTE*>(GlobalLock(m_block));
  return m_data != nullptr;
}

void CClipboardRecordBlock::Unlock() {
  if (m_data && m_block) GlobalUnlock(m_block);
  m_data = nullptr;
}

void CClipboardRecordBlock::Attach(HGLOBAL block) {
  Release();
  m_block = block;
}

// The unlock comes first because the clipboard wants an unlocked handle; clearing m_block keeps
// the destructor from freeing memory that now belongs to the caller.
HGLOBAL CClipboardRecordBlock::Detach() {
  Unlock();
  HGLOBAL block = m_block;
  m_block = nullptr;
  m_owned = false;
  return block;
}

int64_t CClipboardRecordBlock::Offset(int index) {
  if (!Lock()) return -1;
  const size_t size = GlobalSize(m_block);
  size_t at = 0;
  for (int i = 0;; ++i) {
    // A header must fit; a size below the header or past the block ends the chain.
    if (size < kHeaderSize || at > size - kHeaderSize) return -1;
    const uint32_t recordSize = GetLe<uint32_t>(m_data + at);
    const int32_t kind = GetLe<int32_t>(m_data + at + 4);
    // The end is tested before the size, since a zeroed end header has size 0, which the next test
    // refuses. A block that stops without an end header gives -1 even for a negative index.
    if (kind == eEnd) return index < 0 ? static_cast<int64_t>(at) : -1;
    if (recordSize < kHeaderSize || recordSize > size - at) return -1;
    if (i == index) return static_cast<int64_t>(at);
    at += recordSize;
  }
}

BYTE* CClipboardRecordBlock::GetRecord(int index) {
  const int64_t at = Offset(index);
  return at < 0 ? nullptr : m_data + at;
}

BOOL CClipboardRecordBlock::IsEmpty() {
  if (!m_block || !Lock()) return TRUE;
  return Offset(0) < 0 ? TRUE : FALSE;
}

BOOL CClipboardRecordBlock::IsMissing(int index) { return Offset(index) < 0 ? TRUE : FALSE; }

BOOL CClipboardRecordBlock::Reserve(size_t bytes) {
  if (m_block && !m_owned) return FALSE;  // a borrowed block is only read
  size_t used = 0;
  if (m_block) {
    const int64_t end = Offset(-1);
    if (end < 0) return FALSE;
    used = static_cast<size_t>(end);
  }
  // With no block yet and 100 data bytes, 0 + 48 + 100 + 96 = 244 bytes are wanted; the record
  // takes 148 and the 96 zero bytes left hold the new end.
  const size_t wanted = used + kHeaderSize + bytes + kTrailer;
  if (m_block && GlobalSize(m_block) >= wanted) {
    // Clears whatever lay behind the chain, so the header's 16 spare bytes and the next end header
    // are zero, as in a fresh block.
    std::memset(m_data + used, 0, wanted - used);
    return TRUE;
  }
  HGLOBAL grown = GlobalAlloc(GHND, wanted);
  if (!grown) return FALSE;
  BYTE* to = static_cast<BYTE*>(GlobalLock(grown));
  if (!to) {
    GlobalFree(grown);
    return FALSE;
  }
  // The chain must be copied before Release frees the old block.
  if (m_block && Lock()) std::memcpy(to, m_data, used);
  GlobalUnlock(grown);
  Release();
  m_block = grown;
  m_owned = true;
  return Lock() ? TRUE : FALSE;
}

BOOL CClipboardRecordBlock::Append(int32_t kind, const BYTE* data, size_t bytes, const Values& v) {
  if (!data || bytes == 0 || bytes > 0x7FFFFFFFu - kHeaderSize) return FALSE;
  if (!Reserve(bytes)) return FALSE;
  const int64_t end = Offset(-1);
  if (end < 0) return FALSE;
  BYTE* r = m_data + end;
  std::memcpy(r + kHeaderSize, data, bytes);
  PutLe<uint32_t>(r, static_cast<uint32_t>(bytes + kHeaderSize));
  PutLe<int32_t>(r + 4, kind);
  PutLe<int32_t>(r + 8, v.width);
  PutLe<int32_t>(r + 12, v.height);
  PutLe<int32_t>(r + 16, v.scaledWidth);
  PutLe<int32_t>(r + 20, v.scaledHeight);
  PutLe<int32_t>(r + 24, v.tag);
  PutLe<int32_t>(r + 28, kHeaderSize);
  return TRUE;
}

BOOL CClipboardRecordBlock::AppendMetafile(HENHMETAFILE metafile, const Values& values) {
  const UINT size = metafile ? GetEnhMetaFileBits(metafile, 0, nullptr) : 0;
  if (size == 0) return FALSE;
  std::vector<BYTE> bits(size);
  if (GetEnhMetaFileBits(metafile, size, bits.data()) != size) return FALSE;
  return Append(eMetafile, bits.data(), bits.size(), values);
}

BOOL CClipboardRecordBlock::AppendArchive(const CParameterArchive& archive, const Values& values) {
  DWORD length = 0;
  BYTE* buffer = archive.CopyBuffer(&length);
  const BOOL ok = buffer ? Append(eArchive, buffer, length, values) : FALSE;
  std::free(buffer);
  return ok;
}

BOOL CClipboardRecordBlock::AppendTextTable(const CTextTable& table, const Values& values) {
  CSafeString text;
  if (!table.ToText(text)) return FALSE;
  const char* s = text;
  const size_t length = std::strlen(s);
  if (length == 0) return FALSE;
  // Two zero bytes follow the text: "abc" gives 5 data bytes and a 53-byte record, so the next
  // header may start at an odd offset, which GetLe and PutLe allow.
  std::vector<BYTE> data(length + 2, 0);
  std::memcpy(data.data(), s, length);
  return Append(eTextTable, data.data(), data.size(), values);
}

const BYTE* CClipboardRecordBlock::Data(int index, int32_t kind, size_t& bytes, Values* values) {
  if (index < 0) return nullptr;
  const BYTE* r = GetRecord(index);
  if (!r || GetLe<int32_t>(r + 4) != kind) return nullptr;
  // Offset has already shown that the record's size stays within the block, so testing the data
  // offset against it bounds the data too. An offset equal to the size gives zero bytes.
  const uint32_t size = GetLe<uint32_t>(r);
  const uint32_t offset = GetLe<uint32_t>(r + 28);
  if (offset < kHeaderSize || offset > size) return nullptr;
  if (values) {
    values->width = GetLe<int32_t>(r + 8);
    values->height = GetLe<int32_t>(r + 12);
    values->scaledWidth = GetLe<int32_t>(r + 16);
    values->scaledHeight = GetLe<int32_t>(r + 20);
    values->tag = GetLe<int32_t>(r + 24);
  }
  bytes = size - offset;
  return r + offset;
}

BOOL CClipboardRecordBlock::GetMetafile(int index, HENHMETAFILE* metafile, Values* values) {
  size_t bytes = 0;
  const BYTE* data = metafile ? Data(index, eMetafile, bytes, values) : nullptr;
  if (!data) return FALSE;
  *metafile = SetEnhMetaFileBits(static_cast<UINT>(bytes), data);
  return *metafile ? TRUE : FALSE;
}

BOOL CClipboardRecordBlock::GetArchive(int index, CParameterArchive& archive, Values* values) {
  size_t bytes = 0;
  const BYTE* data = Data(index, eArchive, bytes, values);
  return data && archive.SetBuffer(data, static_cast<DWORD>(bytes)) ? TRUE : FALSE;
}

BOOL CClipboardRecordBlock::GetTextTable(int index, CTextTable& table, Values* values) {
  size_t bytes = 0;
  const BYTE* data = Data(index, eTextTable, bytes, values);
  if (!data) return FALSE;
  // The text ends at its zero, or at the record's end.
  std::vector<char> text(data, data + bytes);
  text.push_back(0);
  return table.FromText(text.data()) ? TRUE : FALSE;
}
