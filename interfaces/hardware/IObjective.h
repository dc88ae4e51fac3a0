#pragma once
// One objective of a revolver. Dispatch only: clients
// call by DISPID, so DISPIDs are a contract; the list holds the members the
// clients of this build call. Yes/no answers are I2.
#include "platform/com/DispatchInterface.h"

#define IOBJECTIVE_MEMBERS(M) \
  M(METHOD, 1, strName, (RETVAL BSTR * name))                                            \
  M(METHOD, 10, bArcToLength, (DOUBLE dArc, DOUBLE * pdMicrons, RETVAL SHORT * result))  \
  M(METHOD, 13, bGetFieldCorr, (DOUBLE * pdFieldCorr, RETVAL SHORT * result))           
YREL_DISPINTERFACE(IObjective, IOBJECTIVE_MEMBERS, 0x8853DCBB, 0x800E, 0x40E5, 0xA8, 0x46, 0xAF, 0xF8, 0x3E, 0x2C, 0x7E, 0xCD);
