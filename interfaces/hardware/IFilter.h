#pragma once
// One filter of a filter set. Dispatch only: clients
// call by DISPID, so DISPIDs are a contract; the list holds the members the
// clients of this build call. Yes/no answers are I2.
#include "platform/com/DispatchInterface.h"

#define IFILTER_MEMBERS(M) \
  M(METHOD, 1, strName, (RETVAL BSTR * name))                  \
  M(METHOD, 9, dTransmission, (RETVAL DOUBLE * transmission)) 
YREL_DISPINTERFACE(IFilter, IFILTER_MEMBERS, 0x4BFC32B8, 0x3788, 0x4588, 0xA3, 0xC0, 0x18, 0xB0, 0xC2, 0x9E, 0x12, 0x96);
