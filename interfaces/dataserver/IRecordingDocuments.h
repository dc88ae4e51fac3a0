#pragma once
// The collection of the open recording documents. DISPIDs and identity are
// a contract.
#include "platform/com/DispatchInterface.h"

DEFINE_GUID(CLSID_RecordingDocuments, 0xCD030581, 0x38B6, 0x11D0, 0x80, 0x5C, 0x00, 0x60, 0x8C, 0x50, 0xBA, 0x41);

#define IRECORDINGDOCUMENTS_MEMBERS(M)                                \
  M(METHOD, 1, Count, (RETVAL LONG * count))                          \
  M(METHOD, 2, Item, (VARIANT Selector, RETVAL IDispatch * *document))
YREL_DISPINTERFACE(IRecordingDocuments, IRECORDINGDOCUMENTS_MEMBERS, 0xCD030580, 0x38B6, 0x11D0, 0x80, 0x5C, 0x00, 0x60,
                   0x8C, 0x50, 0xBA, 0x41);
