#pragma once
// SAFEARRAY: the automation array. The descriptor keeps the Windows layout
// (bounds stored last dimension first); element kinds that own resources
// (BSTR, VARIANT, interfaces) are copied and freed by the array. Created by
// SafeArrayCreate*, owned by one VARIANT or variable, ended by
// SafeArrayDestroy, which refuses while the array is locked. Distinct arrays
// may be used on any thread; one array is not guarded.
#include "platform/com/Guid.h"
#include "platform/com/VarType.h"

typedef struct tagSAFEARRAYBOUND {
  ULONG cElements;
  LONG lLbound;
} SAFEARRAYBOUND, *LPSAFEARRAYBOUND;

typedef struct tagSAFEARRAY {
  USHORT cDims;
  USHORT fFeatures;
  ULONG cbElements;
  ULONG cLocks;
  PVOID pvData;
  SAFEARRAYBOUND rgsabound[1];
} SAFEARRAY, *LPSAFEARRAY;

#define FADF_AUTO 0x0001
#define FADF_STATIC 0x0002
#define FADF_EMBEDDED 0x0004
#define FADF_FIXEDSIZE 0x0010
#define FADF_RECORD 0x0020
#define FADF_HAVEIID 0x0040
#define FADF_HAVEVARTYPE 0x0080
#define FADF_BSTR 0x0100
#define FADF_UNKNOWN 0x0200
#define FADF_DISPATCH 0x0400
#define FADF_VARIANT 0x0800

// bounds[0] is the first (leftmost) dimension, as callers write it.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds);
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements);
HRESULT SafeArrayAllocDescriptor(UINT dims, SAFEARRAY** out);
HRESULT SafeArrayAllocDescriptorEx(VARTYPE vt, UINT dims, SAFEARRAY** out);
HRESULT SafeArrayAllocData(SAFEARRAY* array);
HRESULT SafeArrayDestroy(SAFEARRAY* array);
HRESULT SafeArrayDestroyData(SAFEARRAY* array);
HRESULT SafeArrayDestroyDescriptor(SAFEARRAY* array);
UINT SafeArrayGetDim(SAFEARRAY* array);
UINT SafeArrayGetElemsize(SAFEARRAY* array);
// dim counts from 1 (leftmost).
HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* bound);
HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* bound);
HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt);
HRESULT SafeArrayLock(SAFEARRAY* array);
HRESULT SafeArrayUnlock(SAFEARRAY* array);
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
HRESULT SafeArrayUnaccessData(SAFEARRAY* array);
// indices[0] is the first (leftmost) dimension's index.
HRESULT SafeArrayPtrOfIndex(SAFEARRAY* array, LONG* indices, void** element);
// Copies the element out (a BSTR, VARIANT or interface as a new copy).
HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* indices, void* value);
// Copies the value in, freeing the element's previous content.
HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* indices, void* value);
HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** out);
HRESULT SafeArrayCopyData(SAFEARRAY* source, SAFEARRAY* target);
// Changes the count (and lower bound) of the last (rightmost) dimension.
HRESULT SafeArrayRedim(SAFEARRAY* array, SAFEARRAYBOUND* lastBound);
