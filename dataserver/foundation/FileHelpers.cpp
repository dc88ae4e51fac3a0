/*
 * Builds, splits and checks Windows paths, finds default folders and data files, and reads facts
 * about files, drives and this module. Most functions return FALSE, null or 0 on failure, and only
 * the directory creation reports a message to the user. Results come back in a CSafeString, in a
 * caller's buffer, or as a StrAllocate block that passes to the caller. Code that may touch an
 * absent drive holds a CQuietErrorMode while it does so, and the drive queries work from a drive
 * letter alone.
 */
#include "dataserver/foundation/FileHelpers.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "dataserver/foundation/FolderTree.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/PathName.h"
#include "dataserver/foundation/TextBuffer.h"
#include "platform/base/CrtPath.h"
#include "platform/base/Directory.h"
#include "platform/base/Drives.h"
#include "platform/base/Environment.h"
#include "platform/base/ErrorMode.h"
#include "platform/base/FileApi.h"
#include "platform/base/FindFile.h"
#include "platform/base/KernelObject.h"
#include "platform/base/PathLayer.h"
#include "platform/base/Module.h"
#include "platform/base/VersionInfo.h"

namespace {

// Room for 259 characters and the terminator; the Win32 calls below report a result that does not
// fit by a length of at least this size.
constexpr int kPathBuffer = 260;
constexpr DWORD kMsgCannotCreateFolder = 0x14000C99u;

// The parts of a default path: kRegionLists gives "C:\ROIS\*.rls", a pattern for a file dialog,
// while kGuidedModeDatabase names the single file "C:\GUIDED\Guided.mdb".
struct DefaultFile {
  const char* folder;
  const char* baseName;
  const char* extension;
};

// One entry per kind of parameter file; the getters below index it.
enum DefaultFileKind { kKernels, kPalettes, kRenderProperties, kRegionLists, kCameraConfigurations,
                       kDatabaseFilters, kGuidedModeDatabase, kFluorescenceDatabase, kDyeDatabase };
// The rows stand in the order of DefaultFileKind, which is used as the index unchecked; a new kind
// needs its row at the same position.
const DefaultFile kDefaultFiles[] = {
    {"FILTER", "*", ".krn"},       {"PALETTE", "*", ".lut"},    {"GLRENDER", "*", ".rnd"},
    {"ROIS", "*", ".rls"},         {"DEZIREV", "*", ".ziz"},    {"DBFILTER", "*", ".dfl"},
    {"GUIDED", "Guided", ".mdb"},  {"GUIDED", "Fluor", ".mdb"}, {"DyeDatabase", "dye", ".mdb"},
};

BOOL DefaultPath(CSafeString& out, DefaultFileKind kind) {
  const DefaultFile& file = kDefaultFiles[kind];
  return GetDefaultDataFilePath(out, file.folder, file.baseName, file.extension);
}

// The drive root of a path ("C:" -> "C:\"), empty without a drive letter.
std::string DriveRootOf(const char* path) {
  // Relative paths and network paths that start with two backslashes give an empty root, which the
  // callers treat as an unknown drive.
  if (!path || !((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) || path[1] != ':')
    return std::string();
  return std::string(path, 2) + "\\";
}

// Reads a directory entry without opening the file, so it also works on a file that another
// process holds locked. The search handle is closed at once because only the first match counts.
bool FindFirst(const char* path, WIN32_FIND_DATAA& data) {
  if (!path) return false;
  HANDLE find = FindFirstFileA(path, &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  return true;
}

}  // namespace

// Replaces the whole error mode and keeps the old one for the destructor. The mode belongs to the
// process, not the thread, so nested objects must end in reverse order to restore it properly.
CQuietErrorMode::CQuietErrorMode() : m_previous(SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX)) {}

CQuietErrorMode::~CQuietErrorMode() { SetErrorMode(m_previous); }

// The data folders ("DyeDatabase", "GUIDED" ...) lie in the program folder,
// which the path layer names drive C: so each installation, and each test
// process, has its own files.
BOOL GetFileKindPattern(CSafeString& out, const char* kindFolder, const char* name, const char* extension) {
  if (!kindFolder || !name || !extension) return FALSE;
  return out.Assign("C:\\") && out.Append(kindFolder) && out.Append("\\") && out.Append(name) && out.Append(extension);
}

BOOL GetDefaultDataFilePath(CSafeString& out, const char* folder, const char* baseName, const char* extension) {
  return GetFileKindPattern(out, folder, baseName, extension);
}

BOOL GetDefaultKernelPath(CSafeString& out) { return DefaultPath(out, kKernels); }
BOOL GetDefaultPalettePath(CSafeString& out) { return DefaultPath(out, kPalettes); }
BOOL GetDefaultRenderPropertiesPath(CSafeString& out) { return DefaultPath(out, kRenderProperties); }
BOOL GetDefaultRegionListPath(CSafeString& out) { return DefaultPath(out, kRegionLists); }
BOOL GetDefaultCameraConfigurationPath(CSafeString& out) { return DefaultPath(out, kCameraConfigurations); }
BOOL GetDefaultDatabaseFilterPath(CSafeString& out) { return DefaultPath(out, kDatabaseFilters); }
BOOL GetGuidedModeDatabasePath(CSafeString& out) { return DefaultPath(out, kGuidedModeDatabase); }
BOOL GetFluorescenceDatabasePath(CSafeString& out) { return DefaultPath(out, kFluorescenceDatabase); }
BOOL GetDyeDatabasePath(CSafeString& out) { return DefaultPath(out, kDyeDatabase); }

BOOL GetUserName(CSafeString& out) {
  out.Empty();
  char name[257];
  DWORD length = GetEnvironmentVariableA("USERNAME", name, sizeof(name));
  // The call returns the needed size when the buffer is too small, so this test also catches a
  // name that was never written. On failure out stays empty.
  if (length == 0 || length > 255) return FALSE;
  return out.Assign(name, static_cast<int>(length));
}

char* GetHomeFolder() {
  char drive[4], path[kPathBuffer + 1];
  DWORD driveLength = GetEnvironmentVariableA("HOMEDRIVE", drive, sizeof(drive));
  DWORD pathLength = GetEnvironmentVariableA("HOMEPATH", path, sizeof(path));
  // The drive must be at most two characters, such as "C:"; longer values and those that did not
  // fit their buffers are refused.
  if (!driveLength || driveLength > 2 || !pathLength || pathLength > 259) return nullptr;
  char* folder = nullptr;
  if (!StrAllocate(&folder, kPathBuffer)) return nullptr;
  // A path that had to be cut is discarded; the return then relies on StrFree having cleared the
  // pointer. A non-null result belongs to the caller.
  if (!MakePathName(folder, drive, path, nullptr, nullptr)) StrFree(&folder);
  return folder;
}

char* GetCurrentFolder() {
  char* folder = nullptr;
  if (!StrAllocate(&folder, kPathBuffer)) return nullptr;
  DWORD length = GetCurrentDirectoryA(kPathBuffer, folder);
  // A length of kPathBuffer or more means that the folder's name did not fit, and the caller gets
  // null instead of a part of it.
  if (length == 0 || length >= kPathBuffer) StrFree(&folder);
  return folder;
}

char* GetDefaultImageFolder() {
  // The current directory's IMAGES folder where the start-in folder has
  // one; otherwise the program folder's Data folder, else the program folder
  // itself, so a file dialog never starts in a folder that is not there.
  // The result is in the system's data form, with one kind of separator.
  std::string images;
  if (char* current = GetCurrentFolder()) {
    images = yrel::platform::ToDataPath(std::string(current) + "/IMAGES");
    StrFree(&current);
  } else {
    return nullptr;
  }
  // The first entry points into images, which therefore must not change until the chosen text is
  // copied.
  const char* candidates[] = {images.c_str(), "C:\\Data", "C:\\"};
  // Starting with the last candidate means that there is a result even when no folder can be
  // entered.
  const char* chosen = candidates[2];
  for (const char* candidate : candidates)
    if (CanEnterFolder(candidate)) {
      chosen = candidate;
      break;
    }
  char* folder = nullptr;
  if (!StrAllocate(&folder, kPathBuffer)) return nullptr;
  std::strncpy(folder, chosen, kPathBuffer - 1);
  // strncpy writes no terminator when the text fills the count.
  folder[kPathBuffer - 1] = 0;
  return folder;
}

// Joins the parts into out, which must hold kPathBuffer characters; null parts are skipped. FALSE
// with a non-null out means that the estimated length was over the limit, and out then holds the
// first 259 characters at most.
BOOL MakePathName(char* out, const char* drive, const char* dir, const char* name, const char* ext) {
  if (!out) return FALSE;
  // An upper bound that leaves room for the colon, separator, dot and terminator _makepath may
  // add: "C:" with "\Users\me" counts 5 + 3 + 10 = 18.
  size_t estimate = 5;
  for (const char* part : {drive, dir, name, ext})
    if (part) estimate += std::strlen(part) + 1;
  if (estimate <= kPathBuffer) {
    _makepath(out, drive, dir, name, ext);
    return TRUE;
  }
  std::vector<char> large(estimate);
  _makepath(large.data(), drive, dir, name, ext);
  std::strncpy(out, large.data(), kPathBuffer - 1);
  out[kPathBuffer - 1] = 0;
  return FALSE;
}

// Splits "C:\data\scan.tar.gz" into "C:", "\data\", "scan.tar" and ".gz". Null outputs are
// skipped; otherwise drive needs 3 characters and the other parts 256 each. All outputs are
// emptied first, so a null path leaves empty strings.
BOOL SplitPathName(const char* path, char* drive, char* dir, char* name, char* ext) {
  for (char* part : {drive, dir, name, ext})
    if (part) *part = 0;
  if (!path) return FALSE;
  // Split into buffers that hold any part whole, then cut.
  size_t size = std::strlen(path) + 1;
  std::vector<char> d(size > 3 ? size : 3), p(size), n(size), e(size);
  // The runtime splitter cuts at its own limits; split by hand for long paths.
  const char* rest = path;
  // Setting bit 0x20 turns an upper-case letter into lower case, so one range test covers both.
  if (((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') && path[1] == ':') {
    std::memcpy(d.data(), path, 2);
    d[2] = 0;
    rest = path + 2;
  }
  const char* lastSeparator = nullptr;
  for (const char* c = rest; *c; ++c)
    if (*c == '\\' || *c == '/') lastSeparator = c;
  const char* file = lastSeparator ? lastSeparator + 1 : rest;
  std::memcpy(p.data(), rest, static_cast<size_t>(file - rest));
  p[static_cast<size_t>(file - rest)] = 0;
  // The search starts after the last separator, so a dot in a folder name is not taken for an
  // extension. A name such as ".profile" is all extension.
  const char* dot = std::strrchr(file, '.');
  size_t nameLength = dot ? static_cast<size_t>(dot - file) : std::strlen(file);
  std::memcpy(n.data(), file, nameLength);
  n[nameLength] = 0;
  std::strcpy(e.data(), dot ? dot : "");
  bool cut = false;
  auto put = [&](char* out, const std::vector<char>& part, size_t limit) {
    size_t length = std::strlen(part.data());
    // Noted before the null test, so an overlong part makes the result FALSE even if the caller
    // did not ask for that part.
    if (length > limit) cut = true;
    if (!out) return;
    size_t count = length > limit ? limit : length;
    std::memcpy(out, part.data(), count);
    out[count] = 0;
  };
  put(drive, d, 2);
  put(dir, p, 255);
  put(name, n, 255);
  put(ext, e, 255);
  return !cut;
}

// Tests a name by creating the file: TRUE leaves an empty file at the path, which reserves the
// name, and a second call for it gives FALSE. FALSE can also mean that the folder is missing or
// not writable.
BOOL IsFileNameFree(const char* path) {
  CPathName parts;
  if (!parts.SetPath(path) || !parts.Split() || (parts.m_name.IsEmpty() && parts.m_ext.IsEmpty())) return FALSE;
  CQuietErrorMode quiet;
  // CREATE_NEW fails if the file exists, so the test and the creation are one step and two
  // processes cannot both get the same name.
  HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  CloseHandle(file);
  return TRUE;
}

// Takes the folder from pathInFolder and replaces its name and extension. On success the file
// already exists, empty, because IsFileNameFree created it.
BOOL MakeUniqueFileName(CSafeString& out, const char* pathInFolder, const char* extension, const char* baseName) {
  CPathName parts;
  CSafeString base;
  if (!parts.SetPath(pathInFolder) || !parts.Split() || !base.Assign(baseName ? baseName : "") ||
      !base.MakeValidFileName())
    return FALSE;
  if (!parts.m_ext.Assign(extension ? extension : "") || !parts.m_name.Assign(base) || !parts.MakePath())
    return FALSE;
  if (!CreateFolderTree(parts.m_path)) return FALSE;
  auto tryName = [&](const char* name) {
    // Leaves the path it tried in parts.m_path, where the final return picks up the one that
    // succeeded.
    return parts.m_name.Assign(name) && parts.MakePath() && IsFileNameFree(parts.m_path);
  };
  bool found = tryName(base);
  // For the base "Sample" the order is Sample, Sample1 to Sample32766, then Samp1 to Samp32766.
  for (int round = 0; !found && round < 2; ++round) {
    if (round == 1) {
      // A base of four characters or fewer would only repeat the names of the first round.
      if (base.GetLength() < 5) return FALSE;
      CSafeString shorter;
      if (!base.Left(shorter, 4)) return FALSE;
      base = shorter;
    }
    for (long number = 1; number <= 32766 && !found; ++number) {
      CSafeString name;
      if (!name.Format("%s%0ld", static_cast<const char*>(base), number)) return FALSE;
      found = tryName(name);
    }
  }
  return found && out.Assign(parts.m_path);
}

BOOL CreateDirectoryPath(const char* path, BOOL silent) {
  return CreateDirectoryPath(path, silent, {kMsgCannotCreateFolder, kMsgOutOfMemory});
}

BOOL CreateDirectoryPath(const char* path, BOOL silent, const DirectoryMessages& messages) {
  const DWORD quiet = silent ? kMessageSilent : 0;
  try {
    // Ends with the try block, so the former error mode is back before a message is reported.
    CQuietErrorMode noSystemBoxes;
    if (CreateFolderTree(path)) return TRUE;
  } catch (const std::bad_alloc&) {
    // Lack of memory has its own message and does not leave this function as an exception; silent
    // adds a flag to the message code, and ReportMessage is called either way.
    ReportMessage(messages.lowOnMemory | quiet);
    return FALSE;
  }
  ReportMessage(messages.cannotCreate | quiet, path ? path : "");
  return FALSE;
}

BOOL ChangeDirectoryPath(const char* path) {
  CQuietErrorMode quiet;
  return CanEnterFolder(path);
}

BOOL MakeFullPath(char** slot) {
  if (!slot || IsEmptyText(*slot)) return FALSE;
  // The result goes to a separate buffer because *slot is the input; if the path cannot be
  // resolved or does not fit, the caller's text stays as it was.
  char full[kPathBuffer];
  DWORD length = GetFullPathNameA(*slot, kPathBuffer, full, nullptr);
  if (length == 0 || length >= kPathBuffer) return FALSE;
  return StrAssign(slot, full);
}

BOOL IsFileReadOnly(const char* path) {
  WIN32_FIND_DATAA data;
  // A path without a match counts as not read-only, so FALSE does not prove that the file exists.
  return FindFirst(path, data) && (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
}

DWORD GetFileSizeLow(const char* path) {
  WIN32_FIND_DATAA data;
  // Only the low 32 bits of the size: a file of 5368709120 bytes gives 1073741824. A missing file
  // gives 0, as an empty one does.
  return FindFirst(path, data) ? data.nFileSizeLow : 0;
}

UINT GetPathDriveType(const char* path) {
  std::string root = DriveRootOf(path);
  // Without a drive letter the answer is DRIVE_UNKNOWN, so MakeTempNameIn refuses such a folder
  // and CFileBackedBlock::Close skips its flush.
  return root.empty() ? DRIVE_UNKNOWN : GetDriveTypeA(root.c_str());
}

// A return of 0 stands both for a full drive and for one that could not be asked.
ULONGLONG GetDiskFreeBytes(const char* path) {
  std::string root = DriveRootOf(path);
  DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
  if (root.empty() || !GetDiskFreeSpaceA(root.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters))
    return 0;
  // The cast comes first so that the whole product is 64-bit: 8 sectors of 512 bytes and 2000000
  // free clusters make 8192000000, beyond a DWORD.
  return static_cast<ULONGLONG>(sectorsPerCluster) * bytesPerSector * freeClusters;
}

void GetProductModelName(CSafeString& out) { out.Assign("KQV 770"); }

BOOL GetOwnModulePath(CSafeString& out) {
  char path[kPathBuffer];
  DWORD length = GetModuleFileNameA(YREL_THIS_MODULE(), path, kPathBuffer);
  // A path that is too long is cut and reported with the buffer's size, hence the test for
  // equality as well.
  if (length == 0 || length >= kPathBuffer) return FALSE;
  return out.Assign(path, static_cast<int>(length));
}

namespace {

// One value of the string block "040904b0" of this module's version block.
BOOL ReadOwnVersionValue(const char* name, CSafeString& out) {
  CSafeString module;
  if (!GetOwnModulePath(module)) return FALSE;
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA(module, &handle);
  if (!size) return FALSE;
  // VerQueryValueA returns a pointer into this block, so the text must be taken before the block
  // goes out of scope.
  std::vector<char> block(size);
  if (!GetFileVersionInfoA(module, handle, size, block.data())) return FALSE;
  std::string path = std::string("\\StringFileInfo\\040904b0\\") + name;
  LPVOID data = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), path.c_str(), &data, &length) || !data) return FALSE;
  return out.Assign(static_cast<const char*>(data));
}

}  // namespace

// Gives the file version alone, or description, separator and version joined. The pieces are read
// into locals first, so out is untouched when one of them cannot be read.
BOOL GetVersionText(CSafeString& out, BOOL withDescription) {
  CSafeString version, description, separator;
  if (!ReadOwnVersionValue("FileVersion", version)) return FALSE;
  if (!withDescription) return out.Assign(version);
  if (!ReadOwnVersionValue("FileDescription", description) || !separator.LoadString(4239)) return FALSE;
  return out.Assign(description) && out.Append(separator) && out.Append(version);
}

BOOL GetLegalNoticeText(CSafeString& out) { return ReadOwnVersionValue("LegalCopyright", out); }
