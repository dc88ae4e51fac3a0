#pragma once
// Files: CreateFile and the calls on file handles, plus the calls that work
// on file names (delete, copy, move, attributes). Paths go through
// PathLayer.h. Sizes and offsets are 64-bit throughout.
//
// Share modes hold between processes as they do within one (ShareModeLock.h):
// an open that the share modes of another open handle do not allow fails
// with ERROR_SHARING_VIOLATION, and so do DeleteFile and MoveFile on a file
// that some handle opened without FILE_SHARE_DELETE.
//
// A file is read-only when its owner may not write it (FILE_ATTRIBUTE_READONLY
// clears the write bits); writing or deleting it is refused with
// ERROR_ACCESS_DENIED even for a user whom the file system would let through.
#include "platform/base/WinTypes.h"

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define GENERIC_EXECUTE 0x20000000u
#define GENERIC_ALL 0x10000000u
#define DELETE 0x00010000u
#define FILE_READ_DATA 0x0001u
#define FILE_WRITE_DATA 0x0002u
#define FILE_APPEND_DATA 0x0004u
#define FILE_READ_ATTRIBUTES 0x0080u
#define FILE_WRITE_ATTRIBUTES 0x0100u

#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u

#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_OVERLAPPED 0x40000000u
#define FILE_FLAG_NO_BUFFERING 0x20000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000u
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu

#define FILE_TYPE_UNKNOWN 0x0000
#define FILE_TYPE_DISK 0x0001
#define FILE_TYPE_CHAR 0x0002

#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_COPY_ALLOWED 0x00000002u
#define MOVEFILE_DELAY_UNTIL_REBOOT 0x00000004u
#define MOVEFILE_WRITE_THROUGH 0x00000008u

// Only the offset fields are used: every handle is synchronous, and an
// OVERLAPPED passed to ReadFile or WriteFile positions that one transfer
// (the file pointer then stands after it, as on Windows).
typedef struct _OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;
  DWORD Offset;
  DWORD OffsetHigh;
  HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;

// Opens or creates a file; INVALID_HANDLE_VALUE on failure. Success after
// CREATE_ALWAYS or OPEN_ALWAYS on an existing file sets ERROR_ALREADY_EXISTS,
// otherwise ERROR_SUCCESS. FILE_FLAG_DELETE_ON_CLOSE removes the file when
// the last handle to this open (and the last mapping over it) closes.
// A folder opens only with FILE_FLAG_BACKUP_SEMANTICS.
HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
#define CreateFile CreateFileA

// Reading at or past the end succeeds with 0 bytes, except a positioned read
// (overlapped) that starts past the end: FALSE with ERROR_HANDLE_EOF.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped);

// Moves the file pointer; the low 32 bits are returned and the high ones
// stored in *distanceHigh (when given). Without distanceHigh a result that
// does not fit 32 bits fails (INVALID_SET_FILE_POINTER, ERROR_INVALID_PARAMETER).
// A position before the start fails with ERROR_NEGATIVE_SEEK.
DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod);
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER newPosition, DWORD moveMethod);
// Cuts or extends the file to the file pointer. A file with a live mapping
// is not cut (ERROR_USER_MAPPED_FILE).
BOOL SetEndOfFile(HANDLE file);
BOOL FlushFileBuffers(HANDLE file);
// The file's times (any may be null). There is no creation time: it reads
// as the last status change and is not set.
BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite);
BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess, const FILETIME* lastWrite);
DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh);
BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER fileSize);
DWORD GetFileType(HANDLE file);

BOOL DeleteFileA(LPCSTR fileName);
#define DeleteFile DeleteFileA
// Copies contents and the read-only attribute; the copy appears whole under
// the new name or not at all.
BOOL CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists);
#define CopyFile CopyFileA
BOOL MoveFileA(LPCSTR existingFileName, LPCSTR newFileName);
#define MoveFile MoveFileA
// MOVEFILE_DELAY_UNTIL_REBOOT with a null new name deletes the file the next
// time the system starts after this one (PendingDeletions.h); with a new name
// it is not offered (ERROR_NOT_SUPPORTED).
BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags);
#define MoveFileEx MoveFileExA

DWORD GetFileAttributesA(LPCSTR fileName);
#define GetFileAttributes GetFileAttributesA
// FILE_ATTRIBUTE_READONLY is kept (as the owner's write permission) and
// FILE_ATTRIBUTE_HIDDEN as an extended attribute of the file (dropped where
// the file system keeps none; a copy does not carry it; CreateFile gives it
// to a new file); the other
// attributes have no place on this file system and are accepted and dropped.
BOOL SetFileAttributesA(LPCSTR fileName, DWORD fileAttributes);
#define SetFileAttributes SetFileAttributesA
