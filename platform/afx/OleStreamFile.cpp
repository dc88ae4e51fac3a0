/*
 * Carries out CFile's operations on an IStream held by one counted reference. Opening or creating
 * a stream reports failure by FALSE and a filled-in exception object, while the other operations
 * throw. Without a stream, reading, writing, seeking and the length calls throw E_POINTER, but
 * Flush and Close do nothing. Close commits before it releases; Abort and the destructor release
 * without a commit.
 */
#include "platform/afx/OleStreamFile.h"

IMPLEMENT_DYNAMIC(COleStreamFile, CFile)

namespace {

// Codes without a case of their own, E_POINTER among them, become genericException; callers pass
// the HRESULT along beside the cause, so the detail is kept.
int CauseOf(HRESULT hr) {
  switch (hr) {
    case STG_E_FILENOTFOUND:
      return CFileException::fileNotFound;
    case STG_E_PATHNOTFOUND:
    case STG_E_INVALIDNAME:
      return CFileException::badPath;
    case STG_E_ACCESSDENIED:
      return CFileException::accessDenied;
    case STG_E_MEDIUMFULL:
      return CFileException::diskFull;
    default:
      return CFileException::genericException;
  }
}

}  // namespace

COleStreamFile::COleStreamFile(IStream* stream) { Attach(stream); }

COleStreamFile::~COleStreamFile() { Abort(); }

void COleStreamFile::Attach(IStream* stream) {
  // AddRef comes first so that attaching the stream already held cannot destroy it between the two
  // calls.
  if (stream) stream->AddRef();
  if (m_lpStream) m_lpStream->Release();
  m_lpStream = stream;
}

IStream* COleStreamFile::Detach() {
  // No Release here: the reference passes to the caller.
  IStream* stream = m_lpStream;
  m_lpStream = nullptr;
  return stream;
}

BOOL COleStreamFile::OpenStream(IStorage* storage, const OLECHAR* name, DWORD mode, CFileException* error) {
  IStream* stream = nullptr;
  const HRESULT hr = storage ? storage->OpenStream(name, nullptr, mode, 0, &stream) : E_POINTER;
  if (FAILED(hr) || !stream) {
    if (error) *error = CFileException(CauseOf(hr), hr);
    return FALSE;
  }
  Attach(stream);
  // Attach took its own reference, so the one from opening is given back (1, 2, then 1 again). On
  // failure above, a stream attached earlier stays attached.
  stream->Release();
  return TRUE;
}

BOOL COleStreamFile::CreateStream(IStorage* storage, const OLECHAR* name, DWORD mode, CFileException* error) {
  IStream* stream = nullptr;
  const HRESULT hr = storage ? storage->CreateStream(name, mode, 0, 0, &stream) : E_POINTER;
  if (FAILED(hr) || !stream) {
    if (error) *error = CFileException(CauseOf(hr), hr);
    return FALSE;
  }
  Attach(stream);
  stream->Release();
  return TRUE;
}

void COleStreamFile::Throw(HRESULT hr) { throw new CFileException(CauseOf(hr), hr); }

UINT COleStreamFile::Read(void* buffer, UINT count) {
  if (!m_lpStream) Throw(E_POINTER);
  ULONG read = 0;
  const HRESULT hr = m_lpStream->Read(buffer, count, &read);
  if (FAILED(hr)) Throw(hr);
  // Fewer bytes than asked for is no error; the caller sees the end of the stream by the count.
  return read;
}

void COleStreamFile::Write(const void* buffer, UINT count) {
  if (!m_lpStream) Throw(E_POINTER);
  ULONG written = 0;
  const HRESULT hr = m_lpStream->Write(buffer, count, &written);
  if (FAILED(hr)) Throw(hr);
  // A short write that the stream calls a success still throws: 60 of 100 bytes written ends as
  // diskFull.
  if (written != count) Throw(STG_E_MEDIUMFULL);
}

ULONGLONG COleStreamFile::Seek(LONGLONG offset, UINT from) {
  if (!m_lpStream) Throw(E_POINTER);
  LARGE_INTEGER move;
  move.QuadPart = offset;
  ULARGE_INTEGER position{};
  // `from` goes through unchanged, so it must hold the STREAM_SEEK values: 0 start, 1 current, 2
  // end.
  const HRESULT hr = m_lpStream->Seek(move, from, &position);
  if (FAILED(hr)) Throw(hr);
  return position.QuadPart;
}

ULONGLONG COleStreamFile::GetPosition() const {
  if (!m_lpStream) Throw(E_POINTER);
  LARGE_INTEGER none;
  none.QuadPart = 0;
  ULARGE_INTEGER position{};
  // A move of zero bytes from the current place reports the position without changing it.
  const HRESULT hr = m_lpStream->Seek(none, STREAM_SEEK_CUR, &position);
  if (FAILED(hr)) Throw(hr);
  return position.QuadPart;
}

ULONGLONG COleStreamFile::GetLength() const {
  if (!m_lpStream) Throw(E_POINTER);
  STATSTG stat{};
  // STATFLAG_NONAME keeps the stream from allocating a name that would have to be freed here.
  const HRESULT hr = m_lpStream->Stat(&stat, STATFLAG_NONAME);
  if (FAILED(hr)) Throw(hr);
  return stat.cbSize.QuadPart;
}

void COleStreamFile::SetLength(ULONGLONG length) {
  if (!m_lpStream) Throw(E_POINTER);
  ULARGE_INTEGER size;
  size.QuadPart = length;
  const HRESULT hr = m_lpStream->SetSize(size);
  if (FAILED(hr)) Throw(hr);
}

void COleStreamFile::Flush() {
  if (!m_lpStream) return;
  const HRESULT hr = m_lpStream->Commit(STGC_DEFAULT);
  if (FAILED(hr)) Throw(hr);
}

void COleStreamFile::Close() {
  // If the commit throws, Abort is not reached and the stream stays attached until Abort or the
  // destructor.
  if (m_lpStream) Flush();
  Abort();
}

void COleStreamFile::Abort() {
  if (m_lpStream) m_lpStream->Release();
  m_lpStream = nullptr;
}
