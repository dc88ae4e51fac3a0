#pragma once
// The guided-mode database, or an image database opened for reading
// (coclass DarvoGuidedModeDatabase): its stored recordings one current
// record at a time, and the guided mode's two lists of method identifiers
// (its list and its buttons, zero-based). BOOL results are VARIANT_BOOL.
// DISPIDs and identities are a contract.
#include "interfaces/automation/IDarvoRecording.h"
#include "platform/com/DispatchInterface.h"

#define IDARVOGUIDEDMODEDATABASE_MEMBERS(M)                                   \
  M(PROPGET, 1, DarvoRecordingObject, (RETVAL IDarvoRecording * *recording))  \
  YREL_DISP_RO(M, 2, IDRecording, LONG)                                       \
  YREL_DISP_RO(M, 3, RecordingName, BSTR)                                     \
  YREL_DISP_RO(M, 4, RecordingDescription, BSTR)                              \
  YREL_DISP_RO(M, 5, RecordingNotes, BSTR)                                    \
  YREL_DISP_RO(M, 6, DatabaseName, BSTR)                                      \
  M(METHOD, 7, MoveIndex, (LONG Index, RETVAL VARIANT_BOOL * moved))          \
  M(METHOD, 8, MoveID, (LONG IDRecording, RETVAL VARIANT_BOOL * moved))       \
  M(METHOD, 9, DeleteRecording, (RETVAL VARIANT_BOOL * deleted))              \
  M(METHOD, 10, Picture, (RETVAL IDispatch * *picture))                       \
  YREL_DISP_RW(M, 11, ListMethods, LONG)                                      \
  M(PROPGET, 12, ListMethodId, (LONG Index, RETVAL LONG * id))                \
  M(PROPPUT, 12, ListMethodId, (LONG Index, LONG id))                         \
  M(PROPGET, 13, ButtonMethodId, (LONG Index, RETVAL LONG * id))              \
  M(PROPPUT, 13, ButtonMethodId, (LONG Index, LONG id))
YREL_DUAL_INTERFACE(IDarvoGuidedModeDatabase, IDispatch, IDARVOGUIDEDMODEDATABASE_MEMBERS, 0x6CD7E770, 0xA638, 0x11D3,
                    0xA6, 0x53, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
DEFINE_GUID(CLSID_DarvoGuidedModeDatabase, 0x6CD7E771, 0xA638, 0x11D3, 0xA6, 0x53, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
