/*
 * Turns Windows file names and STGM mode bits into the first object a caller holds: a memory
 * stream or the root storage of a compound file. A root goes through PosixPathOf, then a
 * CompoundFile, then NewRoot, which wraps the file's root node. Out pointers are set to null
 * before the work starts, so a failed call leaves no stale pointer behind.
 */
#include "platform/com/Storage.h"

#include <cstring>
#include <filesystem>

#include "platform/base/PathLayer.h"
#include "platform/com/StorageObject.h"
#include "platform/com/Utf16.h"

using namespace yrel::com;

namespace {

// STGM_READ is 0 and cannot be tested as a bit, so reading is the lack of both write bits: 0x12
// gives true, 0x10 gives false.
bool WantsWrite(DWORD mode) { return (mode & (STGM_WRITE | STGM_READWRITE)) != 0; }

// The POSIX path of a file name the system keeps in Windows form.
bool PosixPathOf(const OLECHAR* name, std::string* path) {
  return yrel::platform::ToPosixPath(Utf16ToUtf8(std::u16string_view(name)).c_str(), *path);
}

IStorage* NewRoot(std::shared_ptr<CompoundFile> file, DWORD mode) {
  // The root is fetched on its own line because the next one moves file away, and the order in
  // which arguments are evaluated is not fixed.
  std::shared_ptr<StorageNode> root = file->Root();
  return new StorageObject(std::move(file), std::move(root), WantsWrite(mode), mode, true);
}

}  // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL global, BOOL, LPSTREAM* stream) {
  if (!stream) return E_INVALIDARG;
  *stream = nullptr;
  if (global) return E_INVALIDARG;
  *stream = new StreamObject(std::make_shared<StreamBytes>(), std::make_shared<std::recursive_mutex>(), nullptr, true,
                             std::u16string(), STGM_READWRITE);
  return S_OK;
}

IStream* SHCreateMemStream(const BYTE* data, UINT size) {
  auto bytes = std::make_shared<StreamBytes>();
  if (data && size) bytes->bytes.assign(data, data + size);
  return new StreamObject(std::move(bytes), std::make_shared<std::recursive_mutex>(), nullptr, true, std::u16string(),
                          STGM_READWRITE);
}

HRESULT StgCreateDocfile(const OLECHAR* name, DWORD mode, DWORD, IStorage** storage) {
  if (!storage) return STG_E_INVALIDPOINTER;
  *storage = nullptr;
  if (!WantsWrite(mode)) return STG_E_INVALIDFLAG;
  std::string path;
  bool existed = false;
  if (name) {
    if (!PosixPathOf(name, &path)) return STG_E_PATHNOTFOUND;
    std::error_code error;
    // The error_code overload does not throw; a failed query counts as not existing.
    existed = std::filesystem::exists(path, error);
    if (existed && !(mode & STGM_CREATE)) return STG_E_FILEALREADYEXISTS;
    if (!std::filesystem::is_directory(yrel::platform::PosixParent(path), error)) return STG_E_PATHNOTFOUND;
  }
  // With a null name path is still empty here, which marks a file in memory only: the save below
  // is skipped for it.
  auto file = std::make_shared<CompoundFile>(path, true, (mode & STGM_DELETEONRELEASE) != 0);
  // A new file exists at once; an existing one is replaced only when saved.
  if (!path.empty() && !existed) {
    HRESULT hr = file->Save();
    if (FAILED(hr)) return hr;
  }
  *storage = NewRoot(std::move(file), mode);
  return S_OK;
}

HRESULT StgOpenStorage(const OLECHAR* name, IStorage*, DWORD mode, SNB, DWORD, IStorage** storage) {
  if (!storage || !name) return STG_E_INVALIDPOINTER;
  *storage = nullptr;
  std::string path;
  if (!PosixPathOf(name, &path)) return STG_E_PATHNOTFOUND;
  auto file = std::make_shared<CompoundFile>(path, WantsWrite(mode), (mode & STGM_DELETEONRELEASE) != 0);
  HRESULT hr = file->Load();
  if (FAILED(hr)) return hr;
  *storage = NewRoot(std::move(file), mode);
  return S_OK;
}

HRESULT StgIsStorageFile(const OLECHAR* name) {
  if (!name) return STG_E_INVALIDNAME;
  std::string path;
  std::error_code error;
  if (!PosixPathOf(name, &path) || !std::filesystem::is_regular_file(path, error)) return STG_E_FILENOTFOUND;
  return HasCompoundSignature(path) ? S_OK : S_FALSE;
}

HRESULT ReadClassStg(IStorage* storage, CLSID* clsid) {
  if (!storage || !clsid) return E_INVALIDARG;
  STATSTG stat;
  // STATFLAG_NONAME keeps Stat from allocating a name that would have to be freed here.
  HRESULT hr = storage->Stat(&stat, STATFLAG_NONAME);
  if (FAILED(hr)) return hr;
  *clsid = stat.clsid;
  return S_OK;
}

HRESULT WriteClassStg(IStorage* storage, REFCLSID clsid) {
  if (!storage) return E_INVALIDARG;
  return storage->SetClass(clsid);
}
