#pragma once
// CParameterArchive: reads and writes a parameter set in a memory buffer, in
// a binary form (tagged items, nested blocks with version and length, so a
// reader skips what it does not know) or a text form ("name = value" lines in
// tab-indented "BEGIN"/"END" blocks, looked up by name in any order). The same
// sequence of exchange calls writes a set (writing mode) and reads it back
// (reading mode). The archive never touches files.
//
// Owner: the caller that reads or writes one parameter set; it frees its
// buffer when destroyed. Threads: one thread at a time.
// Failures: every call returns FALSE and reports nothing; the position stays
// where the failing call found it.
#include <string>
#include <string_view>
#include <unordered_map>

#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/SafeString.h"
#include "platform/base/WinTypes.h"

class CParameterArchive {
 public:
  CParameterArchive();
  CParameterArchive(const CParameterArchive&) = delete;
  CParameterArchive& operator=(const CParameterArchive&) = delete;
  ~CParameterArchive();

  void SetTextForm(BOOL text) { m_textForm = text ? TRUE : FALSE; }
  BOOL IsTextForm() const { return m_textForm; }
  BOOL IsWriting() const { return m_writing; }
  void StartReading();
  void StartWriting();

  // A copy of the bytes to read (text form: a NUL is added behind them).
  BOOL SetBuffer(const void* bytes, DWORD length);
  // The bytes are read where they stand, without a copy: they stay unchanged
  // and alive while the archive reads them, and (text form) a NUL follows
  // them.
  BOOL SetBufferInPlace(const void* bytes, DWORD length);
  // A new block from malloc holding what was written (text form: with a NUL
  // that the length includes); null when nothing was written.
  BYTE* CopyBuffer(DWORD* length) const;
  // The same bytes and length where they stand, valid until the next write;
  // null when nothing was written.
  const BYTE* GetWrittenBytes(DWORD* length) const;
  // The same through movable global memory blocks (the clipboard's): a
  // reader takes the whole block; a writer gets a new zero-filled block, or
  // null when nothing was written. The caller frees it (or hands it over).
  BOOL SetBufferFromGlobal(HGLOBAL block);
  HGLOBAL CopyBufferToGlobal() const;
  DWORD GetSize() const;
  // While reading: the bytes behind the read position.
  DWORD GetUnreadSize() const { return m_position < m_size ? m_size - m_position : 0; }
  BOOL GetData(void* destination, DWORD* length) const;

  BOOL ExchangeLong(const char* name, LONG& value);
  BOOL ExchangeULong(const char* name, ULONG& value);
  BOOL ExchangeDouble(const char* name, double& value, int decimals, double factor, const char* unit);
  BOOL ExchangeString(const char* name, CSafeString& value);
  // After rows: one column description per column, each a double* to the
  // column's rows values, an int precision (negative: -p significant digits)
  // and a double factor.
  BOOL ExchangeTable(const char* name, int columns, int rows, ...);
  // The same with 32-bit integer columns (each column a LONG*; only the
  // pointer is given).
  BOOL ExchangeLongTable(const char* name, int columns, int rows, ...);
  // A date and time (days since 30 December 1899); text form
  // "hour:minute:second month/day/year", an impossible date reads as 0.
  BOOL ExchangeDateTime(const char* name, double& date);
  BOOL BeginBlock(const char* name, LONG& version);
  BOOL EndBlock();
  // Pushes n empty block entries, so that a new writer continues the
  // indentation of an earlier archive and can end the blocks it opened.
  BOOL SetBlockDepth(int n);
  int GetBlockDepth() const { return m_blocks.GetSize(); }

  // Binary form only.
  BOOL ExchangeBinaryLong(LONG& value);
  BOOL ExchangeBinaryInt(int& value);
  BOOL ExchangeBinaryDouble(double& value);
  BOOL ExchangeBinaryString(CSafeString& value);
  BOOL ExchangeBinaryBytes(void* bytes, DWORD count);
  // Reading frees *block and allocates one (malloc) of the item's size.
  BOOL ExchangeBinaryBlob(void** block, DWORD* count);

  static constexpr DWORD kGrowthStep = 256;
  static constexpr DWORD kMaxBlob = 4194304;
  enum Tag : DWORD {
    kTagString = 2,
    kTagLong = 4,
    kTagDouble = 5,
    kTagBytes = 16,
    kTagTable = 17,
    kTagLongTable = 18,
    kTagBlock = 32
  };

 private:
  struct Column {
    double* values;
    int precision;
    double factor;
  };
  // The table item of both forms: double columns, or long columns when
  // longs is set (then values holds LONG*).
  BOOL ExchangeColumns(const char* name, int columns, int rows, Column* table, bool longs);

  void ReleaseBuffer();
  BOOL Reserve(DWORD extra);
  // A block for `allocate` bytes (and one more) under the buffer, keeping
  // the first `capacity` + 1 bytes; false when memory runs out.
  bool GrowBlock(DWORD allocate, DWORD capacity);
  // Frees the block under the buffer when the archive owns it.
  void FreeBlock();
  BOOL Write(const void* bytes, DWORD count);
  BOOL WriteWord(DWORD word) { return Write(&word, 4); }
  BOOL ReadWords(DWORD offset, DWORD* words, int count) const;
  // Binary item header check: tag and (when size is not null) size.
  BOOL ReadItemHeader(DWORD tag, DWORD* size, DWORD* payload) const;
  BOOL ExchangeBinaryItem(DWORD tag, void* bytes, DWORD size);

  BOOL WriteLine(const char* format, ...);
  // Offset of the first line at or after from whose first word is keyword
  // at the current nesting (nested BEGIN/END pairs are skipped when nested is
  // set); -1 when absent or when an END closes the level first.
  long FindLine(DWORD from, const char* keyword, bool nested) const;
  bool LineStartsWith(DWORD line, const char* keyword, DWORD* after) const;
  DWORD NextLine(DWORD offset) const;
  // The value text of a named item of the current block, or false.
  bool FindValue(const char* name, CSafeString& value) const;
  static bool IsReserved(const char* name);
  // The line of the first item of the current block whose first word is
  // name, through an index of the block's items built as lookups need it
  // (reading is linear instead of one scan of the block per item).
  long FindItemLine(const char* name) const;

  BYTE* m_buffer = nullptr;
  bool m_inPlace = false;  // m_buffer is the caller's (read only, not freed)
  bool m_large = false;    // m_buffer is a region in large pages (VirtualAlloc)
  DWORD m_position = 0;    // bytes from the start
  DWORD m_size = 0;        // capacity while writing, data length while reading
  DWORD m_allocated = 0;   // bytes of the block under the buffer (one more is kept)
  DWORD m_blockStart = 0;  // text form: where the next BEGIN/END search starts
  BOOL m_writing = FALSE;
  BOOL m_textForm = FALSE;
  CDynArray<DWORD> m_blocks;  // one offset per open block
  mutable long m_indexStart = -1;  // content start the index was built for
  mutable DWORD m_indexNext = 0;   // the first line not indexed yet
  mutable int m_indexDepth = 0;    // nesting there
  mutable bool m_indexDone = false;  // the block's END was met
  // First words of the block's lines, as views into the buffer.
  mutable std::unordered_map<std::string_view, DWORD> m_index;
};
