#pragma once
// The tree of one compound file in memory, read from and written to the file
// with libgsf. Shared by the storage and stream objects opened from it; its
// lock guards the tree and every stream's bytes.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/com/StreamObject.h"

namespace yrel::com {

struct StorageNode {
  std::u16string name;
  bool isStorage = false;
  CLSID clsid = GUID_NULL;
  DWORD stateBits = 0;
  FILETIME created{};
  FILETIME modified{};
  std::shared_ptr<StreamBytes> data;                  // a stream's bytes
  std::vector<std::shared_ptr<StorageNode>> children;  // a storage's elements

  // Case-insensitive, as compound files compare names.
  std::shared_ptr<StorageNode> Find(std::u16string_view wanted) const;
  void Remove(const StorageNode* child);
};

class CompoundFile {
 public:
  // path empty: kept in memory only.
  CompoundFile(std::string path, bool writable, bool deleteOnRelease);
  ~CompoundFile();

  // Reads the file; STG_E_FILENOTFOUND, or STG_E_FILEALREADYEXISTS when it
  // is no compound file.
  HRESULT Load();
  // Writes the tree beside the file and renames it over the file.
  HRESULT Save();

  const std::string& Path() const { return path_; }
  bool Writable() const { return writable_; }
  std::shared_ptr<StorageNode> Root() const { return root_; }
  void ReplaceRoot(std::shared_ptr<StorageNode> root) { root_ = std::move(root); }
  const std::shared_ptr<std::recursive_mutex>& Lock() const { return lock_; }

 private:
  std::string path_;
  bool writable_;
  bool deleteOnRelease_;
  std::shared_ptr<StorageNode> root_;
  std::shared_ptr<std::recursive_mutex> lock_ = std::make_shared<std::recursive_mutex>();
};

// True when the bytes begin with the compound-file signature.
bool HasCompoundSignature(const std::string& path);
// The element-name rule: 1 to 31 characters, none of / \ : !
bool IsValidElementName(std::u16string_view name);

}  // namespace yrel::com
