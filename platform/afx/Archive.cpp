/*
 * Buffers typed reads and writes over a CFile and stores object graphs so that each object and
 * class is written out once. The same buffer and its two marks serve both directions: loading
 * consumes from m_begin to m_end, storing appends at m_end. Storing numbers classes and objects
 * from one shared counter kept in m_stored; loading appends to m_loaded in the same order, so a
 * number in the stream is a position in that list. Both sides must therefore register entries at
 * matching moments. Errors leave as archive exceptions, and an archive being stored writes its
 * remaining bytes on Close or destruction.
 */
#include "platform/afx/Archive.h"

#include <cstring>

namespace {
constexpr WORD kNullTag = 0;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigObjectTag = 0x7FFF;  // a 32-bit index follows
constexpr DWORD kBigClassTag = 0x80000000u;
// Stays below the top bit, so an index never runs into kBigClassTag.
constexpr DWORD kMaxMapCount = 0x3FFFFFFE;
}  // namespace

CArchive::CArchive(CFile* file, UINT mode, int bufferSize)
    : m_file(file), m_loading((mode & load) != 0), m_buffer(static_cast<size_t>(bufferSize < 128 ? 128 : bufferSize)) {
  // Slot 0 is taken up front: tag 0 means null, so real entries start at 1.
  m_loaded.emplace_back(nullptr, nullptr);
}

CArchive::~CArchive() {
  // What was stored reaches the file even without Close; errors can only be dropped here.
  if (m_file && !m_loading) {
    try {
      Flush();
    } catch (CException* e) {
      e->Delete();
    }
  }
  m_file = nullptr;
}

// Declared const yet always expected to throw; callers rely on it not returning.
void CArchive::Fail(int cause) const {
  AfxThrowArchiveException(cause, m_file ? m_file->GetFilePath().c_str() : nullptr);
}

void CArchive::FillBuffer() {
  m_begin = 0;
  m_end = m_file->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
}

// Returns fewer bytes than asked only when the file yields no more; ReadExactly turns that into an
// exception.
UINT CArchive::Read(void* buffer, UINT count) {
  if (!m_loading) Fail(CArchiveException::writeOnly);
  auto* out = static_cast<BYTE*>(buffer);
  UINT done = 0;
  while (done < count) {
    if (m_begin == m_end) {
      FillBuffer();
      if (m_end == 0) break;
    }
    size_t take = std::min<size_t>(count - done, m_end - m_begin);
    std::memcpy(out + done, m_buffer.data() + m_begin, take);
    m_begin += take;
    done += static_cast<UINT>(take);
  }
  return done;
}

void CArchive::ReadExactly(void* buffer, UINT count) {
  if (Read(buffer, count) != count) Fail(CArchiveException::endOfFile);
}

void CArchive::Write(const void* buffer, UINT count) {
  if (m_loading) Fail(CArchiveException::readOnly);
  const auto* in = static_cast<const BYTE*>(buffer);
  while (count > 0) {
    if (m_end == m_buffer.size()) Flush();
    size_t take = std::min<size_t>(count, m_buffer.size() - m_end);
    std::memcpy(m_buffer.data() + m_end, in, take);
    m_end += take;
    in += take;
    count -= static_cast<UINT>(take);
  }
}

void CArchive::Flush() {
  if (m_loading) {
    // The file stands again where the archive's reader stands.
    if (m_end > m_begin) m_file->Seek(-static_cast<LONGLONG>(m_end - m_begin), CFile::current);
    m_begin = m_end = 0;
    return;
  }
  if (m_end == 0) return;
  size_t waiting = m_end;
  // Emptied before the write, so if that throws, the destructor's Flush does not send the same
  // bytes again.
  m_end = 0;
  m_file->Write(m_buffer.data(), static_cast<UINT>(waiting));
}

// Flushes the CFile but does not close it; a second call does nothing.
void CArchive::Close() {
  if (!m_file) return;
  if (!m_loading) {
    Flush();
    m_file->Flush();
  }
  m_file = nullptr;
}

// Drops whatever is still buffered: without a file, neither Close nor the destructor writes.
void CArchive::Abort() { m_file = nullptr; }

// The length takes the shortest form that fits: 254 is one byte, 255 is 0xFF and a word, 65534
// already needs the 32-bit form because the word 0xFFFE marks wide strings. Null text is stored as
// an empty string.
void CArchive::WriteString(LPCSTR text) {
  size_t length = text ? std::strlen(text) : 0;
  if (length < 0xFF) {
    *this << static_cast<BYTE>(length);
  } else if (length < 0xFFFE) {
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(length);
  } else {
    if (length > 0xFFFFFFFEu) Fail(CArchiveException::genericException);
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(length);
  }
  Write(text, static_cast<UINT>(length));
}

CArchive& CArchive::operator>>(CString& value) {
  BYTE small = 0;
  *this >> small;
  DWORD length = small;
  if (small == 0xFF) {
    WORD middle = 0;
    *this >> middle;
    length = middle;
    if (middle == 0xFFFE) Fail(CArchiveException::badSchema);  // wide strings are not read
    if (middle == 0xFFFF) *this >> length;
  }
  std::string text;
  // Grow as the bytes arrive, so a corrupt length cannot claim memory up front.
  while (text.size() < length) {
    char chunk[4096];
    UINT want = static_cast<UINT>(std::min<size_t>(sizeof chunk, length - text.size()));
    ReadExactly(chunk, want);
    text.append(chunk, want);
  }
  // Assigned only once all bytes have arrived, so a failed read leaves value as it was.
  value = CString(text);
  return *this;
}

CArchive& CArchive::operator>>(bool& value) {
  BYTE stored = 0;
  *this >> stored;
  value = stored != 0;
  return *this;
}

void CArchive::WriteClass(const CRuntimeClass* runtimeClass) {
  auto known = m_stored.find(runtimeClass);
  if (known != m_stored.end()) {
    // The strict limit keeps the largest short class tag at 0xFFFE, clear of kNewClassTag, and the
    // largest short object tag at 0x7FFE, clear of kBigObjectTag.
    if (known->second < kBigObjectTag) {
      *this << static_cast<WORD>(kClassTag | known->second);
    } else {
      *this << kBigObjectTag << (kBigClassTag | known->second);
    }
    return;
  }
  if (m_count >= kMaxMapCount) Fail(CArchiveException::badIndex);
  m_stored[runtimeClass] = m_count++;
  size_t length = std::strlen(runtimeClass->m_lpszClassName);
  *this << kNewClassTag << static_cast<WORD>(runtimeClass->m_wSchema) << static_cast<WORD>(length);
  Write(runtimeClass->m_lpszClassName, static_cast<UINT>(length));
}

void CArchive::WriteCount(DWORD_PTR count) {
  // 0xFFFF itself takes the long form, since as a word it announces the 32-bit count.
  if (count < 0xFFFF) {
    *this << static_cast<WORD>(count);
    return;
  }
  *this << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(count);
}

DWORD_PTR CArchive::ReadCount() {
  WORD small = 0;
  *this >> small;
  if (small != 0xFFFF) return small;
  DWORD big = 0;
  *this >> big;
  return big;
}

void CArchive::WriteObject(const CObject* object) {
  if (!object) {
    *this << kNullTag;
    return;
  }
  // Objects are recognised by address, so each must stay alive until storing ends.
  auto known = m_stored.find(object);
  if (known != m_stored.end()) {
    if (known->second < kBigObjectTag) {
      *this << static_cast<WORD>(known->second);
    } else {
      *this << kBigObjectTag << known->second;
    }
    return;
  }
  CRuntimeClass* runtimeClass = object->GetRuntimeClass();
  if (!runtimeClass->m_pfnCreateObject || runtimeClass->m_wSchema == 0xFFFF) Fail(CArchiveException::badClass);
  WriteClass(runtimeClass);
  if (m_count >= kMaxMapCount) Fail(CArchiveException::badIndex);
  // Numbered before its contents are stored, so a reference back to it from inside Serialize
  // becomes an index instead of endless recursion.
  m_stored[object] = m_count++;
  const_cast<CObject*>(object)->Serialize(*this);
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* expected, UINT* schema) {
  WORD tag = 0;
  *this >> tag;
  DWORD big = 0;
  if (tag == kBigObjectTag) *this >> big;
  return LoadClass(tag, big, expected, schema);
}

// Takes a tag already read, because ReadObject must look at it first to tell a class from an
// object. big counts only when tag is kBigObjectTag.
CRuntimeClass* CArchive::LoadClass(WORD tag, DWORD big, const CRuntimeClass* expected, UINT* schema) {
  DWORD index = 0;
  if (tag == kBigObjectTag) {
    if (!(big & kBigClassTag)) Fail(CArchiveException::badIndex);
    index = big & ~kBigClassTag;
  } else if (tag != kNewClassTag) {
    if (!(tag & kClassTag)) Fail(CArchiveException::badIndex);
    index = tag & ~kClassTag;
  }
  CRuntimeClass* runtimeClass = nullptr;
  UINT storedSchema = 0;
  if (tag == kNewClassTag) {
    WORD wSchema = 0;
    WORD length = 0;
    *this >> wSchema >> length;
    std::string name(length, '\0');
    ReadExactly(name.data(), length);
    runtimeClass = CRuntimeClass::FromName(name.c_str());
    if (!runtimeClass || !runtimeClass->m_pfnCreateObject) Fail(CArchiveException::badClass);
    if (runtimeClass->m_wSchema != wSchema) Fail(CArchiveException::badSchema);
    storedSchema = wSchema;
    m_loaded.emplace_back(runtimeClass, nullptr);
  } else {
    // A slot holds either a class or an object; an index naming an object, or a slot cleared after
    // a failed read, is refused here.
    if (index == 0 || index >= m_loaded.size() || !m_loaded[index].first || m_loaded[index].second)
      Fail(CArchiveException::badIndex);
    runtimeClass = m_loaded[index].first;
    storedSchema = runtimeClass->m_wSchema;
  }
  if (expected && !runtimeClass->IsDerivedFrom(expected)) Fail(CArchiveException::badClass);
  if (schema) *schema = storedSchema;
  return runtimeClass;
}

// For a first object, the tag 0xFFFF brings the class into slot 1 and the object into slot 2. A
// later 0x8001 creates another object of that class, while 0x0002 returns the same pointer again.
CObject* CArchive::ReadObject(const CRuntimeClass* expected) {
  WORD tag = 0;
  *this >> tag;
  if (tag == kNullTag) return nullptr;
  bool isClass = tag == kNewClassTag || (tag & kClassTag);
  DWORD index = tag;
  if (tag == kBigObjectTag) {
    index = 0;
    *this >> index;
    isClass = (index & kBigClassTag) != 0;
  }
  if (!isClass) {
    // An object met before.
    if (index == 0 || index >= m_loaded.size() || !m_loaded[index].second) Fail(CArchiveException::badIndex);
    CObject* object = m_loaded[index].second;
    if (expected && !object->IsKindOf(expected)) Fail(CArchiveException::badClass);
    return object;
  }
  UINT schema = 0;
  CRuntimeClass* runtimeClass = LoadClass(static_cast<WORD>(tag), index, expected, &schema);
  CObject* object = runtimeClass->CreateObject();
  if (!object) AfxThrowMemoryException();
  // Kept as an index, not a reference, because nested reads can grow m_loaded and move its
  // entries.
  size_t slot = m_loaded.size();
  // Registered before Serialize, matching the order in WriteObject; otherwise later indices would
  // shift and cyclic references would not resolve.
  m_loaded.emplace_back(nullptr, object);
  // Nested objects set their own schema, so the enclosing object's is put back on both ways out.
  UINT outer = m_schema;
  m_schema = schema;
  try {
    object->Serialize(*this);
  } catch (...) {
    // A half-read object is not handed out.
    m_schema = outer;
    // Cleared so that later references to this index fail instead of yielding a deleted object.
    m_loaded[slot].second = nullptr;
    delete object;
    throw;
  }
  m_schema = outer;
  return object;
}
