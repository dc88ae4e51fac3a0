#pragma once
// CPropertyArchive: the tagged binary archive of the controls' saved
// properties. One serialise routine serves both directions: storing writes
// each item from its variable, loading reads it into the variable.
//
// Tagged form (32-bit little-endian numbers): an item is its tag, the
// payload's byte count and the payload (integer 4/4, double 5/8, string 2/n
// with the Windows-1252 text and two zero bytes); a block is the caller's
// block value, the whole block's size with this 8-byte header, and its
// items. A reader skips the items of a block it does not read, so a newer
// writer may extend blocks at their end.
//
// Owner: the one Load or Save call that made it; no locks. Failures are
// recorded for the calling thread (0x80100006 invalid format, 0x80100005
// unexpected end, E_OUTOFMEMORY); after one the archive is abandoned.
#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/SafeString.h"
#include "platform/com/HResult.h"

class CPropertyArchive {
 public:
  static constexpr LONG kTagString = 2, kTagInteger = 4, kTagDouble = 5;

  CPropertyArchive() = default;
  virtual ~CPropertyArchive() = default;
  CPropertyArchive(const CPropertyArchive&) = delete;
  CPropertyArchive& operator=(const CPropertyArchive&) = delete;

  // Each sets its mode and resets the archive (position 0, no open block).
  void SetLoading();
  void SetStoring();
  void SetTagged();
  bool IsLoading() const { return m_loading; }

  HRESULT SerializeLong(LONG* value);
  HRESULT SerializeDouble(double* value);
  HRESULT SerializeString(CSafeString* text);
  // Storing writes a header with *value; loading reads the next header's
  // value into *value.
  HRESULT BeginBlock(LONG* value);
  // Closes the innermost block; loading moves to its end.
  HRESULT EndBlock();

  virtual HRESULT Read(void* buffer, LONG count) = 0;
  virtual HRESULT Write(const void* buffer, LONG count) = 0;
  virtual LONG GetPosition() const = 0;
  virtual HRESULT Seek(LONG position) = 0;
  virtual LONG GetSize() const = 0;

 private:
  void Reset();
  HRESULT ReadHeader(LONG tag, LONG size);
  HRESULT WriteLong(LONG value) { return Write(&value, 4); }

  bool m_loading = true;
  CDynArray<LONG> m_blocks;  // storing: header positions; loading: block ends
};
