/*
 * Declares the IStorage object that pairs a shared file with one node of its tree, so several
 * objects can work on the same tree under the file's lock. Access and root status are fixed when
 * the object is made.
 */
#pragma once
// One open storage of a compound file (the root or a storage inside it). The
// root, opened for writing in direct mode, saves the file when it is released.
#include <memory>

#include "platform/com/CompoundFile.h"
#include "platform/com/UnknownImpl.h"

namespace yrel::com {

class StorageObject final : public UnknownImpl<IStorage> {
 public:
  StorageObject(std::shared_ptr<CompoundFile> file, std::shared_ptr<StorageNode> node, bool writable, DWORD mode,
                bool root);

  STDMETHODIMP CreateStream(const OLECHAR* name, DWORD mode, DWORD, DWORD, IStream** stream) override;
  STDMETHODIMP OpenStream(const OLECHAR* name, void*, DWORD mode, DWORD, IStream** stream) override;
  STDMETHODIMP CreateStorage(const OLECHAR* name, DWORD mode, DWORD, DWORD, IStorage** storage) override;
  STDMETHODIMP OpenStorage(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude, DWORD,
                           IStorage** storage) override;
  STDMETHODIMP CopyTo(DWORD excludeCount, const IID* exclude, SNB excludeNames, IStorage* target) override;
  STDMETHODIMP MoveElementTo(const OLECHAR* name, IStorage* target, const OLECHAR* newName, DWORD flags) override;
  STDMETHODIMP Commit(DWORD flags) override;
  STDMETHODIMP Revert() override;
  STDMETHODIMP EnumElements(DWORD, void*, DWORD, IEnumSTATSTG** elements) override;
  STDMETHODIMP DestroyElement(const OLECHAR* name) override;
  STDMETHODIMP RenameElement(const OLECHAR* oldName, const OLECHAR* newName) override;
  STDMETHODIMP SetElementTimes(const OLECHAR* name, const FILETIME* created, const FILETIME* accessed,
                               const FILETIME* modified) override;
  STDMETHODIMP SetClass(REFCLSID clsid) override;
  STDMETHODIMP SetStateBits(DWORD stateBits, DWORD mask) override;
  STDMETHODIMP Stat(STATSTG* stat, DWORD flags) override;

 private:
  // Private, so code outside cannot delete the object or put it on the stack; its life is governed
  // by its reference count.
  ~StorageObject();
  HRESULT CheckNewName(const OLECHAR* name, DWORD mode);
  std::shared_ptr<CompoundFile> file_;
  // Shared with the tree, so the node outlives its removal from the parent while this object is
  // open.
  std::shared_ptr<StorageNode> node_;
  // Decides access instead of mode_, since a newly created child is writable whatever its mode.
  bool writable_;
  // Reported by Stat, and tested for STGM_TRANSACTED by Revert and the destructor.
  DWORD mode_;
  bool root_;
};

// Moving is 0, so flags must be compared for equality, not tested as a bit.
#define STGMOVE_MOVE 0
#define STGMOVE_COPY 1

}  // namespace yrel::com
