#pragma once
// OLE 1 object streams: the embedded-object records older programs kept
// (version, format, class, topic and item names, native data), read through
// the caller's Get callback and turned into a storage whose "\1Ole10Native"
// stream holds the native data's 4-byte size and the data.
#include "platform/com/Storage.h"

#define CONVERT10_E_OLESTREAM_GET HR_(0x800401C0L)
#define CONVERT10_E_OLESTREAM_PUT HR_(0x800401C1L)
#define CONVERT10_E_OLESTREAM_FMT HR_(0x800401C2L)

typedef struct _OLESTREAM* LPOLESTREAM;
typedef struct _OLESTREAMVTBL {
  // Reads (Put: writes) count bytes; returns the bytes moved.
  DWORD(CALLBACK* Get)(LPOLESTREAM stream, void* buffer, DWORD count);
  DWORD(CALLBACK* Put)(LPOLESTREAM stream, const void* buffer, DWORD count);
} OLESTREAMVTBL;
typedef struct _OLESTREAM {
  OLESTREAMVTBL* lpstbl;
} OLESTREAM;

struct tagDVTARGETDEVICE;

// CONVERT10_E_OLESTREAM_GET when the stream ends early,
// CONVERT10_E_OLESTREAM_FMT when it holds no embedded object.
HRESULT OleConvertOLESTREAMToIStorage(LPOLESTREAM stream, LPSTORAGE storage, const tagDVTARGETDEVICE* device);
