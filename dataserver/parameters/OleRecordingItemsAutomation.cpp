// The automation faces of a recording's lasers, markers and timers.
#include "dataserver/parameters/OleLaser.h"
#include "dataserver/parameters/OleMarker.h"
#include "dataserver/parameters/OleTimer.h"

// A block opens by tying a class to its base and its automation interface, then lists the
// properties it exposes. Strings are entered as text, while numbers and flags name the automation
// type they travel as. The property names match accessor pairs in the class, as TimeInterval
// matches GetTimeInterval and SetTimeInterval in COleTimer.
YREL_IMPLEMENT_PARAMETER_AUTOMATION(COleLaser, COleAndDatabaseCommandTarget, IOleLaser)
YREL_AUTOMATION_TEXT(COleLaser, IdAvailableLaser)
YREL_AUTOMATION_VALUE(COleLaser, Power, DOUBLE)
YREL_AUTOMATION_VALUE(COleLaser, Acquire, VARIANT_BOOL)

YREL_IMPLEMENT_PARAMETER_AUTOMATION(COleMarker, COleAndDatabaseCommandTarget, IOleMarker)
YREL_AUTOMATION_TEXT(COleMarker, Name)
YREL_AUTOMATION_TEXT(COleMarker, Description)
YREL_AUTOMATION_TEXT(COleMarker, TriggerIn)
YREL_AUTOMATION_TEXT(COleMarker, TriggerOut)

YREL_IMPLEMENT_PARAMETER_AUTOMATION(COleTimer, COleAndDatabaseCommandTarget, IOleTimer)
YREL_AUTOMATION_TEXT(COleTimer, Name)
YREL_AUTOMATION_TEXT(COleTimer, Description)
YREL_AUTOMATION_VALUE(COleTimer, TimeInterval, DOUBLE)
YREL_AUTOMATION_TEXT(COleTimer, TriggerIn)
YREL_AUTOMATION_TEXT(COleTimer, TriggerOut)
YREL_AUTOMATION_VALUE(COleTimer, ActivationTime, DOUBLE)
YREL_AUTOMATION_VALUE(COleTimer, ActivationNumber, LONG)
