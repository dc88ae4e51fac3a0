#pragma once
// The part of a named file mapping that other processes see: a record file in
// the shared-object folder (NamedObjects.h) that names the backing file and
// the mapping's size and protection. An anonymous named mapping's backing
// file lies beside the record. Every process with the name open holds a read
// lock on the record's existence byte; the last one to let go removes the
// record (and an anonymous backing file). Opens and closes take the record's
// guard byte, so a close never removes a record that an open just found.
//
// Ownership: one per named MappingObject, for its whole life.
#include <memory>
#include <string>

#include "platform/base/WinTypes.h"

namespace yrel::platform {

struct MappingDescription {
  std::string backingPath;  // POSIX path; empty for a new anonymous mapping
  ULONGLONG size = 0;       // bytes
  DWORD protect = 0;        // PAGE_READONLY or PAGE_READWRITE
};

class SharedMappingRecord {
 public:
  // With create, makes the record when no process holds the name and stores
  // mine in it (creating the backing file of an anonymous one, whose path is
  // then written back into mine); when another process holds it, found
  // receives its description and existedElsewhere is set. Without create,
  // fails (ERROR_FILE_NOT_FOUND) unless another process holds it. Null with
  // *error set on failure.
  static std::unique_ptr<SharedMappingRecord> Open(const std::string& key, bool create, MappingDescription* mine,
                                                   MappingDescription* found, bool* existedElsewhere, DWORD* error);
  ~SharedMappingRecord();
  SharedMappingRecord(const SharedMappingRecord&) = delete;
  SharedMappingRecord& operator=(const SharedMappingRecord&) = delete;

 private:
  SharedMappingRecord(int fd, std::string path, std::string anonymousBacking)
      : fd_(fd), path_(std::move(path)), anonymousBacking_(std::move(anonymousBacking)) {}
  int fd_;
  std::string path_;
  std::string anonymousBacking_;  // removed with the record when set
};

}  // namespace yrel::platform
