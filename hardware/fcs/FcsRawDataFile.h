#pragma once
// CFcsRawDataFile: the raw photon data files of an FCS run. Each repeat's
// measurement phase goes into Directory\BaseFileName.001, .002, ... up to
// the file count, reused in turn (format: interfaces/hardware/FcsRawDataFormat.h).
// A file of that name that is not a raw data file is never changed. Failures
// are reported and the measurement goes on without the file.
// Owned by the controller and used under its main lock: opened and closed
// on the measurement thread, appended to on the acquisition thread.
#include <functional>
#include <string>

#include "platform/base/WinTypes.h"

namespace yrel::hardware {

class CFcsRawDataFile {
 public:
  explicit CFcsRawDataFile(std::function<void(const std::string&)> report) : report_(std::move(report)) {}
  ~CFcsRawDataFile() { Close(); }
  CFcsRawDataFile(const CFcsRawDataFile&) = delete;
  CFcsRawDataFile& operator=(const CFcsRawDataFile&) = delete;

  // The file count, base name and directory of the next files; files > 0
  // with an empty directory or a base name that is empty or holds a path
  // separator or ".." is refused (reported): no files are then written.
  bool SetParameters(long files, const std::string& baseFileName, const std::string& directory);
  // Opens the next file of the ring for a repeat (nothing with no files).
  void Open();
  // Appends the bytes to the open file; a failed write is reported and the
  // file closed, so the rest of the repeat is not kept.
  void Append(const void* bytes, size_t length);
  void Close();

  bool IsOpen() const { return file_ != nullptr; }
  long RingIndex() const { return ring_; }
  // The path the next Open writes, empty when none.
  std::string NextName() const;

  // Test seam: the next Open runs out of memory building its name at step
  // 1 (directory), 2 (separator), 3 (base name) or 4 (number); 0 never.
  static void RefuseNameStep(int step);

 private:
  // Builds the next name piece by piece; a piece that cannot be had is
  // reported with its number when `report` is set.
  bool ComposeName(std::string* name, bool report) const;

  std::function<void(const std::string&)> report_;
  long files_ = 0;
  std::string base_, directory_;
  long ring_ = 0;
  HANDLE file_ = nullptr;
};

}  // namespace yrel::hardware
