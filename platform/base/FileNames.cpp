// The calls of FileApi.h that work on file names rather than handles.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/base/FileApi.h"
#include "platform/base/FileObject.h"
#include "platform/base/LastError.h"
#include "platform/base/PathLayer.h"
#include "platform/base/PendingDeletions.h"

using namespace yrel::platform;

namespace {

// Always returns FALSE, so callers can set the error and leave in one statement; the functions
// here that return bool use it the same way.
BOOL FailNamed(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// The POSIX path of an existing entry (lstat into info); else the Windows error.
bool ExistingPath(LPCSTR name, std::string& posix, struct stat& info) {
  if (!name) return FailNamed(ERROR_INVALID_PARAMETER);
  if (!ToPosixPath(name, posix)) return false;
  // lstat describes a symbolic link itself rather than what it points to, so deleting or moving
  // acts on the link.
  if (lstat(posix.c_str(), &info) != 0) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? NotFoundError(posix) : ErrorFromErrno(errno));
    return false;
  }
  return true;
}

// The POSIX path for a name to be created: the folders in the case found on
// disk, the last name as given unless an entry of that name exists.
bool TargetPath(LPCSTR name, std::string& posix, bool& exists, struct stat& info) {
  if (!name) return FailNamed(ERROR_INVALID_PARAMETER);
  if (!ToPosixPath(name, posix)) return false;
  // Any lstat failure counts as "does not exist", and info is then not filled in, so callers read
  // it only when exists is true. A missing parent folder is not reported here; it shows up later,
  // when the file is created or renamed.
  exists = lstat(posix.c_str(), &info) == 0;
  return true;
}

// Copies until end of file and leaves the cause of a failure in errno for the caller. A short
// write is continued: if 40000 of 65536 bytes are taken, the next write sends the other 25536.
bool CopyContents(int from, int to) {
  char buffer[1 << 16];
  for (;;) {
    ssize_t got = read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    for (ssize_t done = 0; done < got;) {
      ssize_t put = write(to, buffer + done, got - done);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        // A write that takes nothing sets no errno, so one is supplied, which the caller reports
        // as ERROR_DISK_FULL.
        if (put == 0) errno = ENOSPC;
        return false;
      }
      done += put;
    }
  }
}

// Copies a regular file to a new file beside the target and renames it over
// the target, so a failure leaves the target as it was.
BOOL CopyRegularFile(const std::string& from, const std::string& to, mode_t mode) {
  // Opening through CreateFileA makes the copy obey the share modes of other handles.
  // FILE_SHARE_DELETE is left out, so the source cannot be deleted or moved through this API while
  // it is being read.
  HANDLE source = CreateFileA(from.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  if (source == INVALID_HANDLE_VALUE) return FALSE;
  auto sourceFile = LookupHandleAs<FileObject>(source);
  CloseHandle(source);  // sourceFile keeps the open (and its share modes) until the copy is done
  const int in = sourceFile->Fd();
  // The temporary file lies in the target's own folder because rename cannot cross file systems.
  // mkostemp replaces the six X characters in place, so the string afterwards holds the real name.
  std::string temporary = PosixParent(to) + "/.copy-XXXXXX";
  int out = mkostemp(temporary.data(), O_CLOEXEC);
  if (out < 0) return FailNamed(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
  // The source's permissions are set only after the contents are written; the mask drops the file
  // type bits from the mode. This carries the read-only state over to the copy.
  bool copied = CopyContents(in, out) && fchmod(out, mode & 07777) == 0;
  DWORD error = copied ? ERROR_SUCCESS : (errno == ENOSPC ? ERROR_DISK_FULL : ErrorFromErrno(errno));
  // The file is closed whether or not the copy worked. A close can report a write error that was
  // held back, so the rename waits for it; an earlier error is kept.
  if (close(out) != 0 && copied) {
    copied = false;
    error = ErrorFromErrno(errno);
  }
  if (copied && rename(temporary.c_str(), to.c_str()) != 0) {
    copied = false;
    error = ErrorFromErrno(errno);
  }
  if (!copied) {
    unlink(temporary.c_str());
    return FailNamed(error);
  }
  return TRUE;
}

// Whether a target that exists may be replaced; else the error is set.
bool MayReplace(const std::string& posix, const struct stat& info) {
  // These checks have to be made here: rename asks for write permission on the folder only, and
  // would replace a read-only or open file without complaint.
  if (S_ISDIR(info.st_mode) || IsReadOnlyMode(info.st_mode)) return FailNamed(ERROR_ACCESS_DENIED);
  if (ShareModeLock::DeleteDenied(posix)) return FailNamed(ERROR_SHARING_VIOLATION);
  return true;
}

}  // namespace

BOOL DeleteFileA(LPCSTR fileName) {
  std::string posix;
  struct stat info {};
  if (!ExistingPath(fileName, posix, info)) return FALSE;
  // unlink likewise looks at the folder's permissions, not the file's, and removes files that are
  // open, so both Windows refusals are made before it.
  if (S_ISDIR(info.st_mode) || IsReadOnlyMode(info.st_mode)) return FailNamed(ERROR_ACCESS_DENIED);
  if (ShareModeLock::DeleteDenied(posix)) return FailNamed(ERROR_SHARING_VIOLATION);
  if (unlink(posix.c_str()) != 0) return FailNamed(ErrorFromErrno(errno));
  return TRUE;
}

BOOL CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists) {
  std::string from, to;
  struct stat source {}, target {};
  bool targetExists = false;
  if (!ExistingPath(existingFileName, from, source) || !TargetPath(newFileName, to, targetExists, target))
    return FALSE;
  if (S_ISDIR(source.st_mode)) return FailNamed(ERROR_ACCESS_DENIED);
  if (targetExists) {
    if (failIfExists) return FailNamed(ERROR_FILE_EXISTS);
    // The same device and inode mean both names lead to one file, whether through another spelling
    // or a hard link, so there is nothing to copy.
    if (source.st_dev == target.st_dev && source.st_ino == target.st_ino) return FailNamed(ERROR_SHARING_VIOLATION);
    if (S_ISDIR(target.st_mode) || IsReadOnlyMode(target.st_mode)) return FailNamed(ERROR_ACCESS_DENIED);
    // An open that does not share writing keeps the target as it is.
    HANDLE probe = CreateFileA(newFileName, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
    // The error that CreateFileA set, such as a sharing violation, is passed on unchanged.
    if (probe == INVALID_HANDLE_VALUE) return FALSE;
    CloseHandle(probe);
  }
  return CopyRegularFile(from, to, source.st_mode);
}

BOOL MoveFileA(LPCSTR existingFileName, LPCSTR newFileName) {
  // Without MOVEFILE_REPLACE_EXISTING a target that exists makes the move fail; a file bound for
  // another file system is copied and then removed.
  return MoveFileExA(existingFileName, newFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags) {
  std::string from;
  struct stat source {};
  if (!ExistingPath(existingFileName, from, source)) return FALSE;
  // Handled before the new name is looked at, because that name is null here and TargetPath
  // refuses null.
  if (flags & MOVEFILE_DELAY_UNTIL_REBOOT) {
    if (newFileName) return FailNamed(ERROR_NOT_SUPPORTED);
    return AddPendingDeletion(from) ? TRUE : FALSE;
  }
  std::string to;
  struct stat target {};
  bool targetExists = false;
  if (!TargetPath(newFileName, to, targetExists, target)) return FALSE;
  // Moving takes the old name away, so it needs the same consent from open handles as deleting.
  if (ShareModeLock::DeleteDenied(from)) return FailNamed(ERROR_SHARING_VIOLATION);
  // Must be decided before the test for an existing target. When "Report.txt" is renamed to
  // "report.txt", the lookup finds the file itself, and the move would otherwise fail with
  // ERROR_ALREADY_EXISTS.
  const bool sameEntry = targetExists && source.st_dev == target.st_dev && source.st_ino == target.st_ino;
  if (sameEntry) {
    // Only the case of the name changes: give the last name as the caller wrote it.
    std::string given;
    if (!TranslatePath(newFileName, given)) return FALSE;
    // The substring begins with the slash: folder "/data" and "/report.txt" give
    // "/data/report.txt".
    to = PosixParent(to) + given.substr(given.find_last_of('/'));
    if (rename(from.c_str(), to.c_str()) != 0) return FailNamed(ErrorFromErrno(errno));
    return TRUE;
  }
  if (targetExists) {
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) return FailNamed(ERROR_ALREADY_EXISTS);
    if (!MayReplace(to, target)) return FALSE;
  }
  // A target may appear after the lookup above. RENAME_NOREPLACE makes the kernel refuse it with
  // EEXIST rather than overwrite it.
  int result = targetExists ? rename(from.c_str(), to.c_str())
                            : renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  if (result == 0) return TRUE;
  if (errno == EEXIST) return FailNamed(ERROR_ALREADY_EXISTS);
  if (errno == ENOENT || errno == ENOTDIR) return FailNamed(ERROR_PATH_NOT_FOUND);
  // Only a move between file systems goes on from here, to a copy followed by removing the source.
  // Folders are not copied, so they fail with ERROR_NOT_SAME_DEVICE.
  if (errno != EXDEV) return FailNamed(ErrorFromErrno(errno));
  if (!(flags & MOVEFILE_COPY_ALLOWED) || S_ISDIR(source.st_mode)) return FailNamed(ERROR_NOT_SAME_DEVICE);
  if (!CopyFileA(existingFileName, newFileName, !(flags & MOVEFILE_REPLACE_EXISTING))) return FALSE;
  // The source is removed only after the copy stands complete under its new name.
  if (unlink(from.c_str()) != 0) return FailNamed(ErrorFromErrno(errno));
  return TRUE;
}

DWORD GetFileAttributesA(LPCSTR fileName) {
  std::string posix;
  if (!fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  if (!ToPosixPath(fileName, posix)) return INVALID_FILE_ATTRIBUTES;
  struct stat info {};
  // Unlike the calls that delete or move, this follows a symbolic link and reports on its target.
  if (stat(posix.c_str(), &info) != 0) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? NotFoundError(posix) : ErrorFromErrno(errno));
    return INVALID_FILE_ATTRIBUTES;
  }
  if (S_ISDIR(info.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  DWORD attributes = IsReadOnlyMode(info.st_mode) ? FILE_ATTRIBUTE_READONLY : 0;
  if (IsHiddenFile(posix)) attributes |= FILE_ATTRIBUTE_HIDDEN;
  // FILE_ATTRIBUTE_NORMAL is returned only when no other attribute applies: a hidden read-only
  // file gives 0x3, a plain one 0x80.
  return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

BOOL SetFileAttributesA(LPCSTR fileName, DWORD fileAttributes) {
  std::string posix;
  struct stat info {};
  if (!ExistingPath(fileName, posix, info)) return FALSE;
  // lstat gave the link's own mode, but chmod follows links, so the target's mode is fetched; a
  // link that leads nowhere fails here.
  if (S_ISLNK(info.st_mode) && stat(posix.c_str(), &info) != 0) return FailNamed(ErrorFromErrno(errno));
  // Folders accept the call and stay unchanged.
  if (S_ISDIR(info.st_mode)) return TRUE;
  mode_t mode = info.st_mode & 07777;
  const bool hide = fileAttributes & FILE_ATTRIBUTE_HIDDEN;
  if (hide != IsHiddenFile(posix)) {
    // A read-only file takes no attribute change: write it while writable.
    if (!(mode & S_IWUSR) && chmod(posix.c_str(), mode | S_IWUSR) != 0) return FailNamed(ErrorFromErrno(errno));
    if (!SetHiddenFile(posix, hide)) {
      // The error is saved first, because the chmod that restores the old mode may overwrite
      // errno.
      const int error = errno;
      chmod(posix.c_str(), mode);
      return FailNamed(ErrorFromErrno(error));
    }
  }
  // Setting read-only clears write permission for everyone, while clearing it gives back only the
  // owner's: 0664 becomes 0444 and then 0644. Since mode still holds the original bits, this also
  // ends the temporary write permission given above.
  mode = (fileAttributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~0222) : (mode | S_IWUSR);
  if (chmod(posix.c_str(), mode) != 0) return FailNamed(ErrorFromErrno(errno));
  return TRUE;
}
