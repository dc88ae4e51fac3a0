#pragma once
// CEventRecord: one event on its way through message 1025 to the host's
// main frame: the event number, for property events the object name (ANSI
// text, at most 512 characters and a terminating zero) and the property
// number, and a heap VARIANT holding a copy of the parameter. The record and
// its VARIANT are allocated when the event is posted and freed by the main
// frame after delivery. wParam of the message: 0 plain, 1 property event.
#include "platform/com/Variant.h"

constexpr UINT kEventRecordMessage = 1025;
constexpr WPARAM kPlainEventRecord = 0;
constexpr WPARAM kPropertyEventRecord = 1;
constexpr size_t kEventObjectNameLength = 512;

struct CEventRecord {
  LONG eventNumber = 0;
  char objectName[kEventObjectNameLength + 4] = {};
  LONG propertyNumber = 0;
  VARIANT* parameter = nullptr;
};

// Frees a record and its VARIANT.
void FreeEventRecord(CEventRecord* record);
