/*
 * Implements IStorage as a view of one StorageNode in a CompoundFile's tree. Calls find or change
 * child nodes under the file's lock and wrap them in StreamObject or further StorageObject
 * instances that share the same file. Changes stay in the tree in memory until the root object
 * saves it, through Commit or its destructor. Copying and moving write to the target through its
 * public interface, while enumeration works on a list of STATSTG taken beforehand.
 */
#include "platform/com/StorageObject.h"

#include <cstring>

#include "platform/com/SnapshotEnum.h"
#include "platform/com/TaskMemory.h"

namespace yrel::com {
namespace {

bool WantsWrite(DWORD mode) { return (mode & (STGM_WRITE | STGM_READWRITE)) != 0; }

void StatOf(const StorageNode& node, DWORD mode, DWORD flags, STATSTG* stat) {
  // Zeroing first leaves pwcsName null when no name is wanted, cbSize 0 for a storage, and the
  // fields not set below at 0.
  std::memset(stat, 0, sizeof *stat);
  stat->type = node.isStorage ? STGTY_STORAGE : STGTY_STREAM;
  if (!node.isStorage) stat->cbSize.QuadPart = node.data->bytes.size();
  stat->grfMode = mode;
  stat->clsid = node.clsid;
  stat->grfStateBits = node.stateBits;
  stat->ctime = node.created;
  stat->mtime = node.modified;
  // The name is task memory that passes to whoever receives the STATSTG, to be freed with
  // CoTaskMemFree.
  if (!(flags & STATFLAG_NONAME)) stat->pwcsName = TaskString(node.name);
}

// Gives each receiver its own copy of the name, so the receiver and the snapshot can both free
// theirs without freeing one block twice.
struct StatTraits {
  static STATSTG Copy(const STATSTG& item) {
    STATSTG out = item;
    out.pwcsName = item.pwcsName ? TaskString(item.pwcsName) : nullptr;
    return out;
  }
  static void Free(STATSTG& item) { CoTaskMemFree(item.pwcsName); }
};

bool Excluded(SNB names, const std::u16string& name) {
  // The list ends with a null pointer; a null list excludes nothing.
  for (SNB n = names; n && *n; ++n)
    if (name == *n) return true;
  return false;
}

// Copies one element into target through its interface, so any storage can
// receive it.
HRESULT CopyElement(const StorageNode& node, const std::u16string& name, IStorage* target) {
  // STGM_CREATE makes an element of the same name in target give way instead of failing the copy.
  const DWORD mode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
  if (!node.isStorage) {
    IStream* stream = nullptr;
    HRESULT hr = target->CreateStream(name.c_str(), mode, 0, 0, &stream);
    if (FAILED(hr)) return hr;
    ULONG written = 0;
    hr = stream->Write(node.data->bytes.data(), static_cast<ULONG>(node.data->bytes.size()), &written);
    stream->Release();
    return hr;
  }
  IStorage* storage = nullptr;
  HRESULT hr = target->CreateStorage(name.c_str(), mode, 0, 0, &storage);
  if (FAILED(hr)) return hr;
  hr = storage->SetClass(node.clsid);
  // Children are copied depth first, and the first failure ends the loop at every level. What was
  // already copied stays in the target.
  for (const std::shared_ptr<StorageNode>& child : node.children) {
    if (FAILED(hr)) break;
    hr = CopyElement(*child, child->name, storage);
  }
  storage->Release();
  return hr;
}

}  // namespace

StorageObject::StorageObject(std::shared_ptr<CompoundFile> file, std::shared_ptr<StorageNode> node, bool writable,
                             DWORD mode, bool root)
    : file_(std::move(file)), node_(std::move(node)), writable_(writable), mode_(mode), root_(root) {}

// Saves a direct-mode root; a transacted one drops what was not committed. A destructor cannot
// return the HRESULT of Save, so a caller that must know whether the write worked has to call
// Commit before the last Release. The guard ends inside the block, before file_ is released, so
// the mutex outlives it.
StorageObject::~StorageObject() {
  if (root_ && writable_ && !(mode_ & STGM_TRANSACTED)) {
    std::lock_guard<std::recursive_mutex> guard(*file_->Lock());
    file_->Save();
  }
}

// Clears the way for a new child and must be called with the file's lock held, so that nobody adds
// the same name before the caller does. The name and the access are checked before anything is
// removed. With STGM_CREATE an existing element goes, whether stream or storage; a stream still
// open on it keeps its bytes through its own reference.
HRESULT StorageObject::CheckNewName(const OLECHAR* name, DWORD mode) {
  if (!name) return STG_E_INVALIDPOINTER;
  if (!IsValidElementName(name)) return STG_E_INVALIDNAME;
  if (!writable_) return STG_E_ACCESSDENIED;
  std::shared_ptr<StorageNode> existing = node_->Find(name);
  if (existing) {
    if (!(mode & STGM_CREATE)) return STG_E_FILEALREADYEXISTS;
    node_->Remove(existing.get());
  }
  return S_OK;
}

STDMETHODIMP StorageObject::CreateStream(const OLECHAR* name, DWORD mode, DWORD, DWORD, IStream** stream) {
  if (!stream) return STG_E_INVALIDPOINTER;
  *stream = nullptr;
  std::lock_guard<std::recursive_mutex> guard(*file_->Lock());
  HRESULT hr = CheckNewName(name, mode);
  if (FAILED(hr)) return hr;
  auto node = std::make_shared<StorageNode>();
  node->name = name;
  // The node and the stream object share these bytes, so a write to the stream is part of the tree
  // at once.
  node->data = std::make_shared<StreamBytes>();
  node_->children.push_back(node);
  *stream = new StreamObject(node->data, file_->Lock(), file_, true, node->name, mode);
  return S_OK;
}

STDMETHODIMP StorageObject::OpenStream(const OLECHAR* name, void*, DWORD mode, DWORD, IStream** stream) {
  if (!stream || !name) return STG_E_INVALIDPOINTER;
  *stream = nullptr;
  std::lock_guard<std::recursive_mutex> guard(*file_->Lock());
  std::shared_ptr<StorageNode> node = node_->Find(name);
  // An element of the wrong kind is reported as not found, just like a missing one.
  if (!node || node->isStorage) return STG_E_FILENOTFOUND;
  // A child never gets more access than the storage it is opened from.
  if (WantsWrite(mode) && !writable_) return STG_E_ACCESSDENIED;
  *stream = new StreamObject(node->data, file_->Lock(), file_, WantsWrite(mode), node->name, mode);
  return S_OK;
}

STDMETHODIMP StorageObject::CreateStorage(const OLECHAR* name, DWORD mode, DWORD, DWORD, IStorage** storage) {
  if (!storage) return STG_E_INVALIDPOINTER;
  *storage = nullptr;
  std::lock_guard<std::recursive_mutex> guard(*file_->Lock());
  HRESULT hr = CheckNewName(name, mode);
  if (FAILED(hr)) return hr;
  auto node = std::make_shared<StorageNode>();
  node->name = name;
  node->isStorage = true;
  // CheckNewName has already refused a read-only parent, so the new storage is opened writable
  // whatever mode says. It is not a root, so releasing it saves nothing.
  node_->children.push_back(node);
  *storage = new StorageObject(file_, node, true, mode, false);
  return S_OK;
}

STDMETHODIMP StorageObject::OpenStorage(const OLECHAR* name, IStorage*, DWORD mode, SNB, DWORD, IStorage** storage) {
  if (!storage || !name) return STG_E_INVALIDPOINTER;
  *storage = nullptr;
  std::lock_guard<std::recursive_mutex> guard(*file_->Lock());
  std::shared_ptr<StorageNode> node = node_->Find(name);
  if (!node || !node->isStorage) return STG_E_FILENOTFOUND;
  if (WantsWrite(mode) && !writable_) return STG_E_ACCESSDENIED;
  *storage = new StorageObject(file_, node, WantsWrite(mode), mode, false);
  return S_OK;
}

STDMETHODIMP StorageObject::CopyTo(DWORD excludeCount, const IID* exclude, SNB excludeNames, IStorage* target) {
  if (!target) return STG_E_INVALIDPOINTER;
  bool skipStreams = false, skipStorages = false;
  // Only the stream and storage IIDs have an effect; a null array skips nothing even if
  // excludeCount is not 0.
  for (DWORD i = 0; exclude && i < excludeCount; ++i) {
    skipStreams = skipStreams || exclude[i] == IID_IStream;
    skipStorages = skipStorages || exclude[i] == IID_IStorage;
  }
  // The target may belong to the same file, and its methods then take this mutex again on the same
  // thread. That works only because the mutex is recursive.
  std::lock_guard<std::recursive_mutex> guard(*file_->Lock());
  HRESULT hr = target->SetClass(node_->clsid);
  for (const std::shared_ptr<StorageNode>& child : node_->children) {
    if (FAILED(hr)) break;
    if ((child->isStorage && skipStorages) || (!child->isStorage && skipStreams)) continue;
    if (Excluded(excludeNames, child->name)) continue;
    hr = CopyElement(*child, child->name, target);
  }
  return hr;
}

STDMETHODIMP StorageObject::MoveElementTo(const OLECHAR* name, IStorage* target, const OLECHAR* newName,
                                          DWORD flags) {
  if (!name || !target || !newName) return STG_E_INVALIDPOINTER;
  std::lock_guard<std::recursive_mutex> guard(*file_->Lock());
  std::shared_ptr<StorageNode> node = node_->Find(name);
  if (!node) return STG_E_FILENOTFOUND;
  // Checked before the copy, so a refused move leaves the target untouched. Any flags value other
  // than STGMOVE_MOVE acts as a copy.
  if (flags == STGMOVE_MOVE && !writable_) return STG_E_ACCESSDENIED;
  // node holds a reference, so the source stays readable even when the target is this storage and
  // replaces the element of that name. The original is removed only after the whole copy has
  // succeeded.
  HRESULT hr = CopyElement(*node, newName, target);
  if (SUCCEEDED(hr) && flags == STGMOVE_MOVE) node_->Remove(node.get());
  return hr;
}

STDMETHODIMP StorageObject::Commit(DWORD) {
  if (!root_) return S_OK;  // changes are the root's to write
  if (!writable_) return STG_E_ACCESSDENIED;
  std::lock_guard<std::recursive_mutex> guard(*file_->Lock());
  return file_->Save();
}

STDMETHODIMP StorageObject::Revert() {
  // Only a transacted root with a file behind it has a saved state to go back to; for the others
  // this succeeds and does nothing.
  if (!root_ || !(mode_ & STGM_TRANSACTED) || file_->Path().empty()) return S_OK;
  std::lock_guard<std::recursive_mutex> guard(*file_->Lock());
  HRESULT hr = file_->Load();
  // node_ still points at the root from before Load, so it is fetched again for later calls to
  // work on the file's current tree.
  if (SUCCEEDED(hr)) node_ = file_->Root();
  return hr;
}

STDMETHODIMP StorageObject::EnumElements(DWORD, void*, DWORD, IEnumSTATSTG** elements) {
  if (!elements) return STG_E_INVALIDPOINTER;
  std::vector<STATSTG> items;
  {
    // The lock is needed only while the list is built; the enumerator works on its own items and
    // never touches the tree. It also takes over the name strings and frees them through
    // StatTraits.
    std::lock_guard<std::recursive_mutex> guard(*file_->Lock());
    for (const std::shared_ptr<StorageNode>& child : node_->children) {
      STATSTG stat;
      StatOf(*child, 0, STATFLAG_DEFAULT, &stat);
      items.push_back(stat);
    }
  }
  *elements = new SnapshotEnum<IEnumSTATSTG, STATSTG, StatTraits>(std::move(items));
  return S_OK;
}

STDMETHODIMP StorageObject::DestroyElement(const OLECHAR* name) {
  if (!name) return STG_E_INVALIDPOINTER;
  if (!writable_) return STG_E_ACCESSDENIED;
  std::lock_guard<std::recursive_mutex> guard(*file_->Lock());
  std::shared_ptr<StorageNode> node = node_->Find(name);
  if (!node) return STG_E_FILENOTFOUND;
  node_->Remove(node.get());
  return S_OK;
}

STDMETHODIMP StorageObject::RenameElement(const OLECHAR* oldName, const OLECHAR* newName) {
  if (!oldName || !newName) return STG_E_INVALIDPOINTER;
  if (!IsValidElementName(newName)) return STG_E_INVALIDNAME;
  if (!writable_) return STG_E_ACCESSDENIED;
  std::lock_guard<std::recursive_mutex> guard(*file_->Lock());
  std::shared_ptr<StorageNode> node = node_->Find(oldName);
  if (!node) return STG_E_FILENOTFOUND;
  std::shared_ptr<StorageNode> clash = node_->Find(newName);
  // The lookup can find the element itself, as when only the case of its name changes, say "data"
  // to "DATA". That is allowed; only a different element is a clash.
  if (clash && clash != node) return STG_E_FILEALREADYEXISTS;
  node->name = newName;
  return S_OK;
}

STDMETHODIMP StorageObject::SetElementTimes(const OLECHAR* name, const FILETIME* created, const FILETIME*,
                                            const FILETIME* modified) {
  if (!writable_) return STG_E_ACCESSDENIED;
  std::lock_guard<std::recursive_mutex> guard(*file_->Lock());
  // A null name means this storage itself. The access time passed in is ignored.
  std::shared_ptr<StorageNode> node = name ? node_->Find(name) : node_;
  if (!node) return STG_E_FILENOTFOUND;
  if (created) node->created = *created;
  if (modified) node->modified = *modified;
  return S_OK;
}

STDMETHODIMP StorageObject::SetClass(REFCLSID clsid) {
  if (!writable_) return STG_E_ACCESSDENIED;
  std::lock_guard<std::recursive_mutex> guard(*file_->Lock());
  node_->clsid = clsid;
  return S_OK;
}

STDMETHODIMP StorageObject::SetStateBits(DWORD stateBits, DWORD mask) {
  if (!writable_) return STG_E_ACCESSDENIED;
  std::lock_guard<std::recursive_mutex> guard(*file_->Lock());
  // Only bits set in mask change: with old bits 0x0F, mask 0x3C and stateBits 0x30, 0x03 is kept
  // and 0x30 added, giving 0x33.
  node_->stateBits = (node_->stateBits & ~mask) | (stateBits & mask);
  return S_OK;
}

STDMETHODIMP StorageObject::Stat(STATSTG* stat, DWORD flags) {
  if (!stat) return STG_E_INVALIDPOINTER;
  std::lock_guard<std::recursive_mutex> guard(*file_->Lock());
  StatOf(*node_, mode_, flags, stat);
  return S_OK;
}

}  // namespace yrel::com
