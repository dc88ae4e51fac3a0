#pragma once
// DyeStore: the contents of one dye database file, reached through the DAO
// classes. Texts are UTF-8. Every operation returns an HRESULT (only a
// negative one is a failure) and, on failure, leaves a description in
// LastError(). A write is one transaction: it happens whole or not at all.
// Owned by the dye database object; used by one thread at a time.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/HResult.h"

class CDaoDatabase;
class CDaoWorkspace;

namespace yrel::dyedb {

// An emission point (wavelength in nanometres, intensity) or an excitation
// entry (lower and upper wavelength in nanometres).
struct SpectrumPair {
  double first = 0;
  double second = 0;
  bool operator==(const SpectrumPair&) const = default;
};

enum class DyeText { kComment, kMbs, kObjective };

class DyeStore {
 public:
  DyeStore();
  ~DyeStore();
  DyeStore(const DyeStore&) = delete;
  DyeStore& operator=(const DyeStore&) = delete;

  // Opens an existing dye database file for reading and writing, closing the
  // one open before.
  HRESULT Open(const std::string& path);
  bool IsOpen() const;

  // Creates the folder and the folders above it that are missing; S_FALSE
  // when it exists.
  HRESULT CreateFolder(const std::string& folder);
  // Deletes the folder, the folders below it and their dyes.
  HRESULT DeleteFolder(const std::string& folder);
  // Renames the folder and with it the folders below it; the folders above
  // the new path are made when missing.
  HRESULT RenameFolder(const std::string& oldFolder, const std::string& newFolder);
  // Every folder by full path, in path order.
  HRESULT FolderNames(std::vector<std::string>& folders);
  HRESULT FolderExists(const std::string& folder, bool& exists);

  // Creates the dye (and its folder) when missing, else replaces its spectra
  // and comment; its other texts stay.
  HRESULT WriteDye(const std::string& folder, const std::string& name, const std::vector<SpectrumPair>& emission,
                   const std::vector<SpectrumPair>& excitation, const std::string& comment);
  HRESULT DeleteDye(const std::string& folder, const std::string& name);
  HRESULT RenameDye(const std::string& folder, const std::string& oldName, const std::string& newName);
  // The dyes of one folder (not of the folders below it), in name order.
  HRESULT DyeNames(const std::string& folder, std::vector<std::string>& names);

  HRESULT Emission(const std::string& folder, const std::string& name, std::vector<SpectrumPair>& points);
  HRESULT Excitation(const std::string& folder, const std::string& name, std::vector<SpectrumPair>& entries);
  HRESULT SetExcitation(const std::string& folder, const std::string& name,
                        const std::vector<SpectrumPair>& entries);
  HRESULT Text(const std::string& folder, const std::string& name, DyeText which, std::string& text);
  HRESULT SetText(const std::string& folder, const std::string& name, DyeText which, const std::string& text);

  // Whether the folder holds the dye; a folder or dye that is missing is no failure.
  HRESULT DyeExists(const std::string& folder, const std::string& name, bool& exists);
  // The chosen (folder, dye) pairs, the latest first, each once; none in a
  // file that has no favourites table yet.
  HRESULT Favorites(std::vector<std::pair<std::string, std::string>>& pairs);
  // Puts the pair first among the favourites (an earlier entry of it goes);
  // a file without the favourites table gets one.
  HRESULT RecordChoice(const std::string& folder, const std::string& name);

  const std::string& LastError() const { return lastError_; }

 private:
  class Failure;
  template <class Body>
  HRESULT Run(bool write, Body body);
  long FolderId(const std::string& folder);  // 0 when missing
  long RequireFolder(const std::string& folder);
  long RequireDye(const std::string& folder, const std::string& name);
  long MakeFolders(const std::string& folder);
  void ReadPairs(const char* table, const char* first, const char* second, long dye, std::vector<SpectrumPair>& out);
  void WritePairs(const char* table, long dye, const std::vector<SpectrumPair>& pairs);
  void DeleteDyeRows(long dye);
  bool HasFavorites();

  std::unique_ptr<CDaoWorkspace> workspace_;
  std::unique_ptr<CDaoDatabase> database_;
  std::string lastError_;
};

}  // namespace yrel::dyedb
