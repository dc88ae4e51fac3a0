#pragma once
// The guided-mode database, or a recording database opened for reading,
// browsed one recording of its table "Recordings" at a time. DISPIDs and
// identity are a contract.
#include "platform/com/DispatchInterface.h"

#define IGUIDEDMODEDATABASE_MEMBERS(M)                         \
  M(METHOD, 1, Recording, (RETVAL IDispatch * *recording))     \
  M(METHOD, 2, MoveIndex, (LONG Index, RETVAL SHORT * moved))  \
  M(METHOD, 3, MoveID, (LONG IdRecording, RETVAL SHORT * moved)) \
  M(METHOD, 4, GetIDRecording, (RETVAL LONG * id))             \
  M(METHOD, 5, GetRecordingName, (RETVAL BSTR * name))         \
  M(METHOD, 6, GetRecordingDescription, (RETVAL BSTR * text))  \
  M(METHOD, 7, GetDatabaseName, (RETVAL BSTR * path))          \
  M(METHOD, 8, DeleteRecording, (RETVAL SHORT * deleted))      \
  M(METHOD, 9, Picture, (RETVAL IDispatch * *picture))
YREL_DISPINTERFACE(IGuidedModeDatabase, IGUIDEDMODEDATABASE_MEMBERS, 0x19BE6F2E, 0xEF0F, 0x4474, 0xB6, 0x22, 0x9E,
                   0xF5, 0xB2, 0x9C, 0xED, 0x02);
