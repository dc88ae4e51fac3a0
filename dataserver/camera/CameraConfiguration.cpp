/*
 * Moves camera settings between CCameraConfiguration objects and files made of a fixed header
 * followed by one archive block. Exchange defines the block for both directions: Read and
 * ReadBytes run it on an archive that reads, Serialize on one that writes. Write puts the
 * serialized bytes on disk under a new or an existing name, and ListConfigurations reads back
 * every file that matches the default pattern. Failures inside ReadBytes and Write are thrown as
 * exceptions, caught in the same method and turned into FALSE.
 */
#include "dataserver/camera/CameraConfiguration.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/foundation/PathName.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/FileApi.h"
#include "platform/base/FindFile.h"
#include "platform/base/KernelObject.h"
#include "platform/base/PathLayer.h"
#include "platform/win/MessageBox.h"

namespace {

constexpr DWORD kMsgInvalidReadParameters = 3314;
constexpr DWORD kMsgNotAConfiguration = 3368;
constexpr DWORD kMsgCannotWrite = 3246;
constexpr DWORD kMsgOverwrite = 3259;
constexpr DWORD kYesNoQuestion = 0x65000000u;  // Yes / No box, user input

// Ten values of each kind that keep their place at the end of the block. Exchange uses a local
// instance, so whatever is read into them is dropped.
struct Reserved {
  CSafeString texts[10];
  int integers[10] = {};
  double doubles[10] = {};
};

// The ok flag carries the result, because an empty string is also what an empty file gives. An
// empty file counts as read here and is turned down later by the length check in ReadBytes.
std::string ReadWholeFile(const char* fileName, bool& ok) {
  ok = false;
  HANDLE file = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  DWORD high = 0;
  const DWORD size = GetFileSize(file, &high);
  std::string bytes;
  // Accepts sizes below 64 << 20, that is 67,108,864 bytes; a file of exactly that size is
  // refused. The high word must be zero, or a file over 4 GB would pass with only the low part of
  // its size.
  if (size != INVALID_FILE_SIZE && high == 0 && size < (64u << 20)) {
    bytes.resize(size);
    DWORD read = 0;
    // A short read counts as a failure, so a truncated buffer is never reported as good.
    ok = bytes.empty() || (ReadFile(file, bytes.data(), size, &read, nullptr) && read == size);
  }
  CloseHandle(file);
  return bytes;
}

}  // namespace

// The order of the calls is the file format: moving, adding or removing one makes existing files
// unreadable or puts values in the wrong fields. After the first failure the remaining exchanges
// are skipped, so a failed read can leave the object partly filled.
BOOL CCameraConfiguration::Exchange(CParameterArchive& archive) {
  LONG version = kVersion;
  Reserved scratch;
  BOOL ok = archive.BeginBlock(nullptr, version);
  // The path is stored in the file too, so reading replaces the object's path with the one held at
  // the time of writing. ListConfigurations sets it again for that reason.
  for (CSafeString* text : {&name, &path, &reservedText, &camera, &channel})
    ok = ok && archive.ExchangeBinaryString(*text);
  ok = ok && archive.ExchangeBinaryDouble(exposureTime);
  for (int* value : {&offsetX, &offsetY, &frameWidth, &frameHeight, &binning, &autoGain, &simMode})
    ok = ok && archive.ExchangeBinaryInt(*value);
  for (double* value : {&minimumLevel, &maximumLevel, &redContrast, &redBrightness, &greenContrast,
                        &greenBrightness, &blueContrast, &blueBrightness, &hue, &saturation, &contrast,
                        &brightness, &inputGain})
    ok = ok && archive.ExchangeBinaryDouble(*value);
  for (CSafeString& text : scratch.texts) ok = ok && archive.ExchangeBinaryString(text);
  for (int& value : scratch.integers) ok = ok && archive.ExchangeBinaryInt(value);
  for (double& value : scratch.doubles) ok = ok && archive.ExchangeBinaryDouble(value);
  return ok && archive.EndBlock();
}

BOOL CCameraConfiguration::ReadBytes(const BYTE* bytes, size_t size, const char* fileName, BOOL silent) {
  try {
    if (!bytes || size < kHeaderLength + 1) throw new CUserInputError(kMsgNotAConfiguration, fileName);
    CParameterArchive archive;
    // The block starts after the same kHeaderLength + 1 bytes that Serialize puts in front of it.
    // The size check above keeps this subtraction from wrapping around.
    if (!archive.SetBuffer(bytes + kHeaderLength + 1, static_cast<DWORD>(size - kHeaderLength - 1)))
      throw new CLowOnMemoryError();
    archive.StartReading();
    if (!Exchange(archive)) throw new CUserInputError(kMsgNotAConfiguration, fileName);
  } catch (CDarvoException* e) {
    if (!silent) e->ShowMessage();
    // The exceptions are thrown as pointers, so the handler has to release them itself.
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

BOOL CCameraConfiguration::Read(const char* fileName, BOOL silent) {
  if (!fileName) {
    ReportInternalError(SilentIf(kMsgInvalidReadParameters, silent));
    return FALSE;
  }
  bool ok = false;
  const std::string bytes = ReadWholeFile(fileName, ok);
  if (!ok) {
    ReportUserInputError(SilentIf(kMsgNotAConfiguration, silent), fileName);
    return FALSE;
  }
  return ReadBytes(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), fileName, silent);
}

// An empty vector means failure; a successful result holds at least the header. Not const, because
// Exchange takes the fields by reference for reading and writing alike.
std::vector<BYTE> CCameraConfiguration::Serialize() {
  std::vector<BYTE> bytes;
  CParameterArchive archive;
  archive.StartWriting();
  if (!Exchange(archive)) return bytes;
  DWORD length = 0;
  BYTE* contents = archive.CopyBuffer(&length);
  if (!contents) return bytes;
  try {
    bytes.assign(reinterpret_cast<const BYTE*>(kHeader), reinterpret_cast<const BYTE*>(kHeader) + kHeaderLength + 1);
    bytes.insert(bytes.end(), contents, contents + length);
  } catch (const std::bad_alloc&) {
    // Drops a header that was copied before the second allocation failed, so callers can test for
    // empty alone. Catching here also lets the buffer from CopyBuffer be freed on both paths.
    bytes.clear();
  }
  std::free(contents);
  return bytes;
}

// The name becomes part of a file name, so path separators, colons and double dots are refused.
// "Day 1.5" passes; "a..b" and "x/y" do not.
BOOL IsStorableConfigurationName(const char* name) {
  if (!name || !*name) return FALSE;
  if (std::strpbrk(name, "\\/:")) return FALSE;
  if (std::strstr(name, "..")) return FALSE;
  return TRUE;
}

// With asNew, writes to a fresh file and takes on newName; otherwise newName is ignored and the
// file at path is replaced after a question.
BOOL CCameraConfiguration::Write(const char* newName, BOOL asNew, BOOL silent) {
  try {
    CSafeString target;
    if (asNew) {
      if (!IsStorableConfigurationName(newName)) throw new CUserInputError(kMsgCannotWrite);
      CSafeString pattern;
      if (!GetDefaultCameraConfigurationPath(pattern)) throw new CLowOnMemoryError();
      CSafeString unique;
      if (!MakeUniqueFileName(unique, pattern, ".ziz", newName)) throw new CSystemResourcesError(kMsgCannotWrite);
      // Name and path are themselves serialized, so they must change before Serialize runs. The
      // old values are kept to undo this if the write fails.
      CSafeString oldName = name, oldPath = path;
      name.Assign(newName);
      path = unique;
      target = unique;
      std::vector<BYTE> bytes = Serialize();
      std::string posix;
      const bool written = !bytes.empty() && yrel::platform::ToPosixPath(target, posix) &&
                           yrel::platform::WriteFileAtomically(posix, bytes.data(), bytes.size());
      if (!written) {
        DeleteFileA(target);  // the claimed empty name
        name = oldName;
        path = oldPath;
        throw new CSystemResourcesError(kMsgCannotWrite);
      }
      return TRUE;
    }
    if (path.IsEmpty()) throw new CSystemResourcesError(kMsgCannotWrite);
    // Answering No returns TRUE with nothing written: TRUE means that no error occurred, not that
    // the file changed.
    if (ReportMessage(kMsgOverwrite | kYesNoQuestion, static_cast<const char*>(name)) != IDYES) return TRUE;
    std::vector<BYTE> bytes = Serialize();
    std::string posix;
    if (bytes.empty()) throw new CLowOnMemoryError();
    if (!yrel::platform::ToPosixPath(path, posix) ||
        !yrel::platform::WriteFileAtomically(posix, bytes.data(), bytes.size()))
      throw new CSystemResourcesError(kMsgCannotWrite);
  } catch (CDarvoException* e) {
    if (!silent) e->ShowMessage();
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

// Replaces the list with one record per readable file. FALSE means memory ran out, and the records
// gathered until then may remain in the list.
BOOL ListConfigurations(std::vector<std::unique_ptr<CCameraConfiguration>>& list) {
  list.clear();
  CSafeString pattern;
  if (!GetDefaultCameraConfigurationPath(pattern)) return ReportOutOfMemory();
  CPathName parts;
  if (!parts.SetPath(pattern) || !parts.Split()) return ReportOutOfMemory();
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA(pattern, &found);
  // No matching file is a normal case and gives an empty list.
  if (find == INVALID_HANDLE_VALUE) return TRUE;
  BOOL ok = TRUE;
  do {
    // Here continue jumps to the loop condition, so FindNextFileA still advances.
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    CSafeString file;
    // The search returns bare file names, so the drive and directory of the pattern are put back
    // in front.
    if (!file.Format("%s%s%s", static_cast<const char*>(parts.m_drive), static_cast<const char*>(parts.m_dir),
                     found.cFileName)) {
      ok = ReportOutOfMemory();
      break;
    }
    auto record = std::make_unique<CCameraConfiguration>();
    // Read silently, so one damaged file is passed over without a message and the rest are still
    // listed.
    if (!record->Read(file, TRUE)) continue;
    // Store and Delete work on the file that was listed.
    record->path = file;
    list.push_back(std::move(record));
  } while (FindNextFileA(find, &found));
  FindClose(find);
  return ok;
}
