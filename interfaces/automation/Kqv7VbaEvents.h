#pragma once
// The event numbers of the host's type library (tag_Events for ThrowEvent,
// tag_PropEvents for ThrowObjectPropertyChanged) with the type library's
// other enumerations: one declaration in Kqv7VbaEnums.h.
#include "interfaces/automation/Kqv7VbaEnums.h"
