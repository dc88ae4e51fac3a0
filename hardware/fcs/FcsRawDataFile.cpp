/*
 * Writes each repeat's raw data to the next file of a numbered ring. SetParameters stores the
 * ring, Open claims a file and writes its identification, Append adds data and Close ends it. An
 * open handle is the only sign that data is wanted, so after a failed Open each Append returns at
 * once. The ring index moves on only after a successful open, so a failed number is tried again
 * next time.
 */
#include "hardware/fcs/FcsRawDataFile.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>

#include "interfaces/hardware/FcsRawDataFormat.h"
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"

namespace yrel::hardware {

bool CFcsRawDataFile::SetParameters(long files, const std::string& base, const std::string& directory) {
  const bool unsafe = base.empty() || base.find_first_of("\\/") != std::string::npos ||
                      base.find("..") != std::string::npos || directory.empty();
  // With no files wanted the names are not judged, so writing can be switched off with empty
  // strings.
  if (files > 0 && unsafe) {
    report_("Raw data files need a directory and a base file name without a path");
    files_ = 0;
    return false;
  }
  files_ = files;
  base_ = base;
  directory_ = directory;
  return true;
}

namespace {
std::atomic<int> g_refusedStep{0};
}

void CFcsRawDataFile::RefuseNameStep(int step) { g_refusedStep.store(step); }

bool CFcsRawDataFile::ComposeName(std::string* name, bool report) const {
  static const char* const kLowOnMemory[4] = {
      "Open raw data file: Low on memory 41", "Open raw data file: Low on memory 42",
      "Open raw data file: Low on memory 43", "Open raw data file: Low on memory 44"};
  int step = 1;
  try {
    // Only a reported build, the one Open makes, can meet the forced failure; the preview in
    // NextName neither fails nor uses it up. Clearing the step before the throw makes it fail
    // once.
    auto piece = [&step, report]() {
      if (report && g_refusedStep.load() == step) {
        g_refusedStep.store(0);
        throw std::bad_alloc();
      }
    };
    piece();
    *name = directory_;
    ++step, piece();
    if (name->empty() || (name->back() != '\\' && name->back() != '/')) *name += '\\';
    ++step, piece();
    *name += base_;
    ++step, piece();
    char number[32];
    // The ring index counts from 0, the names from 1: index 2 of 3 files gives ".003". An index
    // left over from a longer ring starts again at ".001".
    std::snprintf(number, sizeof number, ".%03ld", (ring_ >= files_ ? 0 : ring_) + 1);
    *name += number;
  } catch (const std::bad_alloc&) {
    name->clear();
    if (report) report_(kLowOnMemory[step - 1]);
    return false;
  }
  return true;
}

std::string CFcsRawDataFile::NextName() const {
  std::string name;
  if (files_ <= 0 || !ComposeName(&name, false)) return {};
  return name;
}

void CFcsRawDataFile::Open() {
  if (files_ <= 0) return;
  Close();
  if (ring_ >= files_) ring_ = 0;
  std::string name;
  if (!ComposeName(&name, true)) return;  // this repeat runs without a file
  // Opening without truncation comes first, so that the content can be checked before anything is
  // changed.
  HANDLE file = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // CREATE_NEW fails on an existing name, so a file that is there but could not be opened is not
    // overwritten.
    file = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      report_("Can not open the raw data file");
      return;
    }
  } else {
    char head[kFcsRawDataIdentificationBytes] = {};
    DWORD read = 0;
    // A file shorter than the identification, even an empty one, counts as foreign.
    const bool ours = ReadFile(file, head, DWORD(sizeof head), &read, nullptr) && read == sizeof head &&
                      std::memcmp(head, kFcsRawDataIdentification, sizeof head) == 0;
    CloseHandle(file);
    if (!ours) {
      report_("Open raw data file exists but has wrong ID");
      return;
    }
    file = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      report_("Can not open the raw data file");
      return;
    }
  }
  DWORD written = 0;
  if (!WriteFile(file, kFcsRawDataIdentification, DWORD(kFcsRawDataIdentificationBytes), &written, nullptr) ||
      written != kFcsRawDataIdentificationBytes) {
    CloseHandle(file);
    // Left in place, a file with a partial identification would be refused as foreign when the
    // ring comes round to it.
    DeleteFileA(name.c_str());
    report_("Can not write to raw data file");
    return;
  }
  file_ = file;
  ring_ = ring_ + 1 >= files_ ? 0 : ring_ + 1;
}

void CFcsRawDataFile::Append(const void* bytes, size_t length) {
  if (!file_ || length == 0) return;
  DWORD written = 0;
  // A short write counts as a failure too.
  if (!WriteFile(file_, bytes, DWORD(length), &written, nullptr) || written != length) {
    Close();
    report_("Can not write to raw data file");
  }
}

void CFcsRawDataFile::Close() {
  if (!file_) return;
  CloseHandle(file_);
  file_ = nullptr;
}

}  // namespace yrel::hardware
