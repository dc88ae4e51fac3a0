/*
 * Moves a control's properties between a client's stream and a memory archive that lives for one
 * call. Saving runs the serialise routine first and writes length and data only once it has
 * succeeded, so a failing routine leaves the stream untouched. Loading copies the framed bytes
 * into the archive and then runs the same routine, so the routine never reads the stream itself.
 */
#include "diagram/module/ArchiveStream.h"

#include <new>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/MemoryArchive.h"
#include "diagram/module/PlotwerkErrors.h"

namespace {
// The bytes from the stream's position to its end; -1 when unknown.
long long Remaining(IStream* stream) {
  LARGE_INTEGER zero{};
  ULARGE_INTEGER here{}, end{};
  if (FAILED(stream->Seek(zero, STREAM_SEEK_CUR, &here))) return -1;
  // Measuring the end moves the stream's own position, so the start is kept in here and restored
  // before the caller reads the data.
  if (FAILED(stream->Seek(zero, STREAM_SEEK_END, &end))) return -1;
  LARGE_INTEGER back{};
  back.QuadPart = static_cast<LONGLONG>(here.QuadPart);
  if (FAILED(stream->Seek(back, STREAM_SEEK_SET, nullptr))) return -1;
  return static_cast<long long>(end.QuadPart - here.QuadPart);
}
}  // namespace

HRESULT SaveArchiveToStream(IStream* stream, const ArchiveSerializer& serialize) {
  if (!stream) return RecordError(E_INVALIDARG);
  CMemoryArchive archive;
  archive.SetTagged();
  archive.SetStoring();
  if (HRESULT hr = serialize(archive); FAILED(hr)) return hr;
  const LONG size = archive.GetSize();
  if (HRESULT hr = stream->Write(&size, 4, nullptr); FAILED(hr)) return RecordError(hr);
  if (size > 0)
    if (HRESULT hr = stream->Write(archive.GetData(), static_cast<ULONG>(size), nullptr); FAILED(hr))
      return RecordError(hr);
  return S_OK;
}

HRESULT LoadArchiveFromStream(IStream* stream, const ArchiveSerializer& serialize) {
  if (!stream) return RecordError(E_FAIL);
  LONG stated = 0;
  ULONG read = 0;
  if (FAILED(stream->Read(&stated, 4, &read)) || read != 4) return RecordError(E_FAIL);
  // No data to load is refused as the archive refuses it.
  if (stated < 1) return RecordError(E_INVALIDARG);
  long long length = stated;
  const long long remaining = Remaining(stream);
  // A stated length of 500 with 120 bytes left loads 120; items beyond them then fail in the
  // archive's own end check. An unknown remainder of -1 leaves the stated length as it is.
  if (remaining >= 0 && length > remaining) length = remaining;
  // Nothing left to read behind the length: the read of the data fails.
  if (length < 1) return RecordError(E_FAIL);
  std::vector<BYTE> bytes;
  try {
    bytes.resize(static_cast<size_t>(length));
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
  // A stream may report success with fewer bytes than asked for, so the count is compared as well.
  if (FAILED(stream->Read(bytes.data(), static_cast<ULONG>(length), &read)) || read != length)
    return RecordError(E_FAIL);
  CMemoryArchive archive;
  if (HRESULT hr = archive.SetData(bytes.data(), static_cast<LONG>(length)); FAILED(hr)) return hr;
  // The mode calls only rewind and drop open blocks; the data set before them stays.
  archive.SetTagged();
  archive.SetLoading();
  return serialize(archive);
}
