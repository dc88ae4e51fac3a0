#pragma once
// The error registry: HRESULT-style failures recorded for the failing thread
// with their message text at the moment of failure, and shown later by a
// thread that may show boxes, once the operation has been abandoned. A
// worker forwards its error to the main thread's queue before it ends.
//
// One registry per process. Every operation may be called from any thread;
// each thread sees only its own entry, the main thread also the forwarded
// queue and the registry's own out-of-memory notice. Texts are looked up
// and built outside the registry's lock; the lock is taken only to store.
#include <cstdarg>

#include "dataserver/foundation/ErrorMessageTable.h"
#include "dataserver/foundation/SafeString.h"
#include "platform/com/Bstr.h"
#include "platform/com/Guid.h"

struct IUnknown;

// Recording replaces what the calling thread had recorded before.
HRESULT RecordError(HRESULT code);
HRESULT RecordErrorFormat(HRESULT code, const char* specifiers, ...);
HRESULT RecordErrorFormatV(HRESULT code, const char* specifiers, va_list args);
// Appends "\n" and the system's text for the thread's last error.
HRESULT RecordOsError(HRESULT code);
HRESULT RecordOsErrorFormat(HRESULT code, const char* specifiers, ...);
HRESULT RecordOutOfMemory();
HRESULT RecordErrorFromObject(IUnknown* object);
HRESULT RecordErrorInfo(IUnknown* object, REFIID iid, HRESULT code);

HRESULT GetRecordedError();
BOOL TakeRecordedError(HRESULT* code, CSafeString* text);
// As TakeRecordedError, leaving the error recorded.
BOOL GetRecordedErrorAndText(HRESULT* code, CSafeString* text);
void ClearRecordedError();
void ForwardRecordedError(DWORD threadId);
void ShowRecordedErrors();
void ShowRecordedErrorsOnce();
void SetErrorMainThread(DWORD threadId);
BOOL RegisterErrorMessageTable(const ErrorMessageEntry* table);

// How this copy of the registry behaves; each shared library that links the
// foundation has its own copy. The diagram library's registry: a code's text
// falls through a missing module string to the registered tables, the
// system's text stands alone after an empty text, an object's error is read
// through IErrorSource, nothing is ever shown, the out-of-memory notice is
// handed out as E_OUTOFMEMORY, and a thread's entry goes when it ends.
enum class ErrorRegistryFlavour { DataServer, Diagram };
void SetErrorRegistryFlavour(ErrorRegistryFlavour flavour);
ErrorRegistryFlavour GetErrorRegistryFlavour();

// The members of ILastErrorSource over this registry, for the objects that
// implement it: the calling thread's code, and its error with code and text
// (either pointer may be null; E_OUTOFMEMORY when the text cannot be made),
// taken from the registry or left recorded (the 3D library's objects).
HRESULT LastErrorSourceGetCode();
HRESULT LastErrorSourceTake(HRESULT* code, BSTR* text);
HRESULT LastErrorSourceGet(HRESULT* code, BSTR* text);

// The error objects: constructing one records; they carry nothing and are
// thrown as heap pointers that the catcher deletes.
class CYrelError {
 public:
  CYrelError() = default;
  explicit CYrelError(HRESULT code) { RecordError(code); }
  CYrelError(HRESULT code, const char* specifiers, ...);
  explicit CYrelError(IUnknown* object) { RecordErrorFromObject(object); }
  CYrelError(IUnknown* object, REFIID iid, HRESULT code) { RecordErrorInfo(object, iid, code); }
  virtual ~CYrelError() = default;
};

class CYrelLastOsError : public CYrelError {
 public:
  CYrelLastOsError() { RecordOsError(kErrOsError); }
  explicit CYrelLastOsError(HRESULT code) { RecordOsError(code); }
};

class CYrelMemoryError {
 public:
  CYrelMemoryError() { RecordOutOfMemory(); }
};
