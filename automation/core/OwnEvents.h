#pragma once
// The host's own events: automation objects raise them when a macro or the
// user interface changes something others must hear about. Property events
// carry event number 33 (ePropertyEventKqv7Vba), the raising object's name
// and a property number; they travel the same way as the servers' events.
// While own events are switched off (one flag per library, on at start)
// nothing is raised.
//
// Threads: the host's main thread.
#include "platform/base/WinTypes.h"

void SetOwnEventsEnabled(BOOL enabled);
BOOL AreOwnEventsEnabled();

// Each posts when own events are on and the library has an application object.
void ThrowOwnPropertyEvent(const char* objectName, LONG propertyNumber, SHORT value);
void ThrowOwnPropertyEvent(const char* objectName, LONG propertyNumber, LONG value);
void ThrowOwnPropertyEvent(const char* objectName, LONG propertyNumber, double value);
void ThrowOwnPropertyEvent(const char* objectName, LONG propertyNumber, const char* value);
// A plain event with an empty parameter.
void ThrowOwnEvent(LONG eventNumber);
