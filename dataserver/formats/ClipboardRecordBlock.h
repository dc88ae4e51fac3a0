#pragma once
// The private clipboard format "KQV770 Image Data" of printing and views:
// a movable global memory block holding a chain of records, each one
// enhanced metafile, parameter archive or table of texts with the item's
// size, scale and tag. The object owns a block it built and only reads a
// block it borrows (from the clipboard or a drop). One thread at a time.
//
// Record: a 48-byte header (size with the header, kind 2 metafile, 4
// archive, 5 table, 0 end of chain; width, height, scaled width and height,
// negative for no scale; tag; data offset 48; 16 zero bytes), then the data.
// A record whose size is below 48 or runs past the block ends the chain.
#include <cstdint>

#include "platform/base/WinTypes.h"
#include "platform/win/gdi/GdiTypes.h"

class CParameterArchive;
class CTextTable;

class CClipboardRecordBlock {
 public:
  static constexpr int kHeaderSize = 48;
  enum Kind : int32_t { eEnd = 0, eMetafile = 2, eArchive = 4, eTextTable = 5 };
  struct Values {
    int32_t width = 0, height = 0, scaledWidth = -1, scaledHeight = -1, tag = 0;
  };

  CClipboardRecordBlock();
  ~CClipboardRecordBlock();
  CClipboardRecordBlock(const CClipboardRecordBlock&) = delete;
  CClipboardRecordBlock& operator=(const CClipboardRecordBlock&) = delete;

  // Borrows a block (not freed here), dropping the current one.
  void Attach(HGLOBAL block);
  // Hands the block over (to the clipboard); the object is empty after.
  HGLOBAL Detach();
  UINT GetFormat() const { return m_format; }
  BOOL IsEmpty();
  BOOL IsMissing(int index);
  // The header of record `index`, or of the end of the chain for a
  // negative index; null when the chain ends before it.
  BYTE* GetRecord(int index);
  // Room for a record of `bytes` data bytes behind the chain.
  BOOL Reserve(size_t bytes);

  BOOL AppendMetafile(HENHMETAFILE metafile, const Values& values);
  BOOL AppendArchive(const CParameterArchive& archive, const Values& values);
  BOOL AppendTextTable(const CTextTable& table, const Values& values);
  // The caller deletes the metafile.
  BOOL GetMetafile(int index, HENHMETAFILE* metafile, Values* values);
  BOOL GetArchive(int index, CParameterArchive& archive, Values* values);
  BOOL GetTextTable(int index, CTextTable& table, Values* values);

 private:
  bool Lock();
  void Unlock();
  void Release();
  // Offset of record `index` (or of the end for a negative index); -1 when missing.
  int64_t Offset(int index);
  // The data of record `index` of `kind`, with its values.
  const BYTE* Data(int index, int32_t kind, size_t& bytes, Values* values);
  BOOL Append(int32_t kind, const BYTE* data, size_t bytes, const Values& values);

  HGLOBAL m_block = nullptr;
  BYTE* m_data = nullptr;
  UINT m_format = 0;
  bool m_owned = false;
};
