#pragma once
// File mappings and their views. A mapping is backed by an open file or, for
// INVALID_HANDLE_VALUE, by anonymous memory ("the page file"). A named
// mapping is shared with every process that uses the same program folder
// (SharedMappingRecord.h): CreateFileMapping of a name that another process
// holds opens that mapping (ERROR_ALREADY_EXISTS), whatever file and size the
// caller passes, and OpenFileMapping finds it. Views start at multiples of the
// allocation granularity (SystemInfo.h); a view keeps its mapping, and the
// mapping its file, alive after their handles are closed.
#include "platform/base/WinTypes.h"

#define PAGE_NOACCESS 0x01
#define PAGE_READONLY 0x02
#define PAGE_READWRITE 0x04
#define PAGE_WRITECOPY 0x08
#define PAGE_EXECUTE 0x10
#define PAGE_EXECUTE_READ 0x20
#define PAGE_EXECUTE_READWRITE 0x40
#define SEC_COMMIT 0x08000000
#define SEC_RESERVE 0x04000000

#define FILE_MAP_COPY 0x0001
#define FILE_MAP_WRITE 0x0002
#define FILE_MAP_READ 0x0004
#define FILE_MAP_EXECUTE 0x0020
#define FILE_MAP_ALL_ACCESS 0x000F001F

// A size of 0 maps the whole file (ERROR_FILE_INVALID for an empty one); a
// read-write mapping larger than its file extends the file to that size.
HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCSTR name);
#define CreateFileMapping CreateFileMappingA
// Null with ERROR_FILE_NOT_FOUND when no process has a mapping of that name.
HANDLE OpenFileMappingA(DWORD desiredAccess, BOOL inheritHandle, LPCSTR name);
#define OpenFileMapping OpenFileMappingA

// The offset must be a multiple of the allocation granularity
// (ERROR_MAPPED_ALIGNMENT); 0 bytes maps to the end of the mapping.
LPVOID MapViewOfFile(HANDLE fileMappingObject, DWORD desiredAccess, DWORD fileOffsetHigh, DWORD fileOffsetLow,
                     SIZE_T numberOfBytesToMap);
// As MapViewOfFile at a chosen address (null: anywhere); fails with
// ERROR_INVALID_ADDRESS when the range there is in use.
LPVOID MapViewOfFileEx(HANDLE fileMappingObject, DWORD desiredAccess, DWORD fileOffsetHigh, DWORD fileOffsetLow,
                       SIZE_T numberOfBytesToMap, LPVOID baseAddress);
// Takes the address MapViewOfFile returned.
BOOL UnmapViewOfFile(LPCVOID baseAddress);
// Writes the pages of [address, address + bytes) in a view to the file; 0
// bytes flushes to the end of the view.
BOOL FlushViewOfFile(LPCVOID baseAddress, SIZE_T numberOfBytesToFlush);

typedef struct _WIN32_MEMORY_RANGE_ENTRY {
  PVOID VirtualAddress;
  SIZE_T NumberOfBytes;
} WIN32_MEMORY_RANGE_ENTRY, *PWIN32_MEMORY_RANGE_ENTRY;
// Brings the pages of the ranges (of this process's views) into memory ahead
// of use, in one call rather than one fault per page; pages of a writable
// shared view are made writable too, so that the first store into each does
// not fault. Such a view's file takes large pages where the system has them
// (GetLargePageMinimum, VirtualMemory.h): for a whole view of its whole
// mapping all of it, else the large pages the range covers entirely. Only
// GetCurrentProcess() is accepted; flags must be 0. A range the system
// cannot prefetch is left to fault as usual (still TRUE).
BOOL PrefetchVirtualMemory(HANDLE process, ULONG_PTR numberOfEntries, PWIN32_MEMORY_RANGE_ENTRY virtualAddresses,
                           ULONG flags);
