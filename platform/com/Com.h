#pragma once
// The COM and OLE Automation stand-in: include this one header.
#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/OleDate.h"
#include "platform/com/SafeArray.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"
