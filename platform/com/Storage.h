#pragma once
// Streams and structured storage: IStream over memory (CreateStreamOnHGlobal)
// and compound files ("docfiles") of storages and streams (StgCreateDocfile,
// StgOpenStorage). A compound file is read whole when it is opened; with
// write access its changes go to the file on Commit, and in direct mode also
// when the root storage is released. The file is replaced atomically (written
// beside it, then renamed), so a failed save keeps the previous file.
// Element names are compared without regard to case; objects opened from one
// file share it and are guarded, so they may be used from any thread.
#include "platform/com/Unknown.h"

typedef OLECHAR** SNB;

typedef struct tagSTATSTG {
  LPOLESTR pwcsName;
  DWORD type;
  ULARGE_INTEGER cbSize;
  FILETIME mtime;
  FILETIME ctime;
  FILETIME atime;
  DWORD grfMode;
  DWORD grfLocksSupported;
  CLSID clsid;
  DWORD grfStateBits;
  DWORD reserved;
} STATSTG;

typedef enum tagSTGTY { STGTY_STORAGE = 1, STGTY_STREAM = 2, STGTY_LOCKBYTES = 3, STGTY_PROPERTY = 4 } STGTY;
typedef enum tagSTREAM_SEEK { STREAM_SEEK_SET = 0, STREAM_SEEK_CUR = 1, STREAM_SEEK_END = 2 } STREAM_SEEK;
typedef enum tagSTATFLAG { STATFLAG_DEFAULT = 0, STATFLAG_NONAME = 1, STATFLAG_NOOPEN = 2 } STATFLAG;
typedef enum tagSTGC { STGC_DEFAULT = 0, STGC_OVERWRITE = 1, STGC_ONLYIFCURRENT = 2 } STGC;

#define STGM_DIRECT 0x00000000L
#define STGM_TRANSACTED 0x00010000L
#define STGM_SIMPLE 0x08000000L
#define STGM_READ 0x00000000L
#define STGM_WRITE 0x00000001L
#define STGM_READWRITE 0x00000002L
#define STGM_SHARE_DENY_NONE 0x00000040L
#define STGM_SHARE_DENY_READ 0x00000030L
#define STGM_SHARE_DENY_WRITE 0x00000020L
#define STGM_SHARE_EXCLUSIVE 0x00000010L
#define STGM_PRIORITY 0x00040000L
#define STGM_DELETEONRELEASE 0x04000000L
#define STGM_CREATE 0x00001000L
#define STGM_CONVERT 0x00020000L
#define STGM_FAILIFTHERE 0x00000000L
#define STGM_NOSCRATCH 0x00100000L

struct ISequentialStream : IUnknown {
  STDMETHOD(Read)(void* buffer, ULONG count, ULONG* read) PURE;
  STDMETHOD(Write)(const void* buffer, ULONG count, ULONG* written) PURE;

 protected:
  ~ISequentialStream() = default;
};
YREL_DECLARE_IID(ISequentialStream, 0x0C733A30, 0x2A1C, 0x11CE, 0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D);

struct IStream : ISequentialStream {
  STDMETHOD(Seek)(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) PURE;
  STDMETHOD(SetSize)(ULARGE_INTEGER size) PURE;
  STDMETHOD(CopyTo)(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read, ULARGE_INTEGER* written) PURE;
  STDMETHOD(Commit)(DWORD flags) PURE;
  STDMETHOD(Revert)() PURE;
  STDMETHOD(LockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) PURE;
  STDMETHOD(UnlockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) PURE;
  STDMETHOD(Stat)(STATSTG* stat, DWORD flags) PURE;
  STDMETHOD(Clone)(IStream** copy) PURE;

 protected:
  ~IStream() = default;
};
typedef IStream* LPSTREAM;
YREL_DECLARE_IID(IStream, 0x0000000C, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

struct IEnumSTATSTG : IUnknown {
  STDMETHOD(Next)(ULONG count, STATSTG* items, ULONG* fetched) PURE;
  STDMETHOD(Skip)(ULONG count) PURE;
  STDMETHOD(Reset)() PURE;
  STDMETHOD(Clone)(IEnumSTATSTG** copy) PURE;

 protected:
  ~IEnumSTATSTG() = default;
};
YREL_DECLARE_IID(IEnumSTATSTG, 0x0000000D, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

struct IStorage : IUnknown {
  STDMETHOD(CreateStream)(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2, IStream** stream) PURE;
  STDMETHOD(OpenStream)(const OLECHAR* name, void* reserved1, DWORD mode, DWORD reserved2, IStream** stream) PURE;
  STDMETHOD(CreateStorage)(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                           IStorage** storage) PURE;
  STDMETHOD(OpenStorage)(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
                         IStorage** storage) PURE;
  STDMETHOD(CopyTo)(DWORD excludeCount, const IID* exclude, SNB excludeNames, IStorage* target) PURE;
  STDMETHOD(MoveElementTo)(const OLECHAR* name, IStorage* target, const OLECHAR* newName, DWORD flags) PURE;
  STDMETHOD(Commit)(DWORD flags) PURE;
  STDMETHOD(Revert)() PURE;
  STDMETHOD(EnumElements)(DWORD reserved1, void* reserved2, DWORD reserved3, IEnumSTATSTG** elements) PURE;
  STDMETHOD(DestroyElement)(const OLECHAR* name) PURE;
  STDMETHOD(RenameElement)(const OLECHAR* oldName, const OLECHAR* newName) PURE;
  STDMETHOD(SetElementTimes)(const OLECHAR* name, const FILETIME* created, const FILETIME* accessed,
                             const FILETIME* modified) PURE;
  STDMETHOD(SetClass)(REFCLSID clsid) PURE;
  STDMETHOD(SetStateBits)(DWORD stateBits, DWORD mask) PURE;
  STDMETHOD(Stat)(STATSTG* stat, DWORD flags) PURE;

 protected:
  ~IStorage() = default;
};
typedef IStorage* LPSTORAGE;
YREL_DECLARE_IID(IStorage, 0x0000000B, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

// A stream over memory that grows as it is written. Only a null HGLOBAL is
// accepted (there is no global heap here): E_INVALIDARG otherwise.
HRESULT CreateStreamOnHGlobal(HGLOBAL global, BOOL deleteOnRelease, LPSTREAM* stream);
// A memory stream holding a copy of the bytes (null: empty); null on failure.
IStream* SHCreateMemStream(const BYTE* data, UINT size);

// A new compound file (name null: in memory only). STG_E_FILEALREADYEXISTS
// without STGM_CREATE when the file exists.
HRESULT StgCreateDocfile(const OLECHAR* name, DWORD mode, DWORD reserved, IStorage** storage);
// Opens a compound file; STG_E_FILENOTFOUND, or STG_E_FILEALREADYEXISTS for a
// file that is no compound file (as on Windows).
HRESULT StgOpenStorage(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
                       IStorage** storage);
// S_OK for a compound file, S_FALSE for another file, STG_E_FILENOTFOUND.
HRESULT StgIsStorageFile(const OLECHAR* name);
HRESULT ReadClassStg(IStorage* storage, CLSID* clsid);
HRESULT WriteClassStg(IStorage* storage, REFCLSID clsid);
