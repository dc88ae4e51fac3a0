#pragma once
// Stores values and objects into a file, or loads them back, in the
// framework's byte layout: numbers little-endian at their size, strings
// with a length prefix (one byte below 255, else 0xFF and a 16-bit length,
// else 0xFF 0xFFFF and a 32-bit length), objects by run-time class: a
// class's first object brings a new-class tag (0xFFFF), the schema, the
// name's length and the name; later ones the class's index with 0x8000;
// an object met again is written as its index, null as 0. Indexes count
// classes and objects together from 1.
//
// Reading past the end, an unknown class, a class of another schema or a
// bad index throw CArchiveException; file errors throw CFileException.
//
// Ownership: the archive does not own its file; Close (or the destructor,
// dropping errors) writes what is buffered.
// Threads: one thread at a time.
#include <map>
#include <string>
#include <vector>

#include "platform/afx/File.h"
#include "platform/afx/String.h"

class CDocument;

class CArchive {
 public:
  enum Mode : UINT { store = 0, load = 1 };

  CArchive(CFile* file, UINT mode, int bufferSize = 4096);
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  BOOL IsLoading() const { return m_loading; }
  BOOL IsStoring() const { return !m_loading; }
  CFile* GetFile() const { return m_file; }

  // Reads up to count bytes (fewer only at the end of the file).
  UINT Read(void* buffer, UINT count);
  void Write(const void* buffer, UINT count);
  // Storing: writes what is buffered. Loading: sets the file back to the
  // archive's reading position and empties the buffer.
  void Flush();
  void Close();
  // Closes without writing what is buffered.
  void Abort();

  void WriteString(LPCSTR text);
  void WriteObject(const CObject* object);
  // The next object, which must be of `expected` (or derived) when given.
  CObject* ReadObject(const CRuntimeClass* expected);
  void WriteClass(const CRuntimeClass* runtimeClass);
  CRuntimeClass* ReadClass(const CRuntimeClass* expected = nullptr, UINT* schema = nullptr);

  CArchive& operator<<(BYTE value) { return Put(value); }
  CArchive& operator<<(char value) { return Put(value); }
  CArchive& operator<<(bool value) { return Put(static_cast<BYTE>(value)); }
  CArchive& operator<<(WORD value) { return Put(value); }
  CArchive& operator<<(short value) { return Put(value); }
  CArchive& operator<<(int value) { return Put(static_cast<LONG>(value)); }
  CArchive& operator<<(UINT value) { return Put(static_cast<DWORD>(value)); }
  CArchive& operator<<(long value) { return Put(static_cast<LONG>(value)); }
  CArchive& operator<<(unsigned long value) { return Put(static_cast<DWORD>(value)); }
  CArchive& operator<<(long long value) { return Put(value); }
  CArchive& operator<<(unsigned long long value) { return Put(value); }
  CArchive& operator<<(float value) { return Put(value); }
  CArchive& operator<<(double value) { return Put(value); }
  CArchive& operator<<(const CString& value) { return WriteString(value), *this; }
  CArchive& operator<<(const CObject* object) { return WriteObject(object), *this; }

  CArchive& operator>>(BYTE& value) { return Get(value); }
  CArchive& operator>>(char& value) { return Get(value); }
  CArchive& operator>>(bool& value);
  CArchive& operator>>(WORD& value) { return Get(value); }
  CArchive& operator>>(short& value) { return Get(value); }
  CArchive& operator>>(int& value) { return GetAs<LONG>(value); }
  CArchive& operator>>(UINT& value) { return GetAs<DWORD>(value); }
  CArchive& operator>>(long& value) { return GetAs<LONG>(value); }
  CArchive& operator>>(unsigned long& value) { return GetAs<DWORD>(value); }
  CArchive& operator>>(long long& value) { return Get(value); }
  CArchive& operator>>(unsigned long long& value) { return Get(value); }
  CArchive& operator>>(float& value) { return Get(value); }
  CArchive& operator>>(double& value) { return Get(value); }
  CArchive& operator>>(CString& value);
  CArchive& operator>>(CObject*& object) { return object = ReadObject(nullptr), *this; }

  // The schema of the class being loaded, for its Serialize.
  UINT GetObjectSchema() const { return m_schema; }

  // A count: 16 bits below 0xFFFF, else 0xFFFF and 32 bits.
  void WriteCount(DWORD_PTR count);
  DWORD_PTR ReadCount();

  // The document being stored or loaded (its objects' Serialize reads it).
  CDocument* m_pDocument = nullptr;

 private:
  template <class T>
  CArchive& Put(T value) {
    Write(&value, sizeof value);  // the layout is little-endian, as the host
    return *this;
  }
  template <class T>
  CArchive& Get(T& value) {
    ReadExactly(&value, sizeof value);
    return *this;
  }
  template <class Stored, class T>
  CArchive& GetAs(T& value) {
    Stored stored;
    ReadExactly(&stored, sizeof stored);
    value = static_cast<T>(stored);
    return *this;
  }
  void ReadExactly(void* buffer, UINT count);
  // The class named by a tag already read (big: the 32-bit index after 0x7FFF).
  CRuntimeClass* LoadClass(WORD tag, DWORD big, const CRuntimeClass* expected, UINT* schema);
  [[noreturn]] void Fail(int cause) const;
  void FillBuffer();

  CFile* m_file;
  bool m_loading;
  std::vector<BYTE> m_buffer;
  size_t m_begin = 0;  // loading: next unread byte; storing: unused
  size_t m_end = 0;    // loading: end of the read bytes; storing: bytes waiting
  UINT m_schema = static_cast<UINT>(-1);
  // Storing: index of each class and object written; loading: what each index names.
  std::map<const void*, DWORD> m_stored;
  std::vector<std::pair<CRuntimeClass*, CObject*>> m_loaded;  // [0] is null
  DWORD m_count = 1;
};
