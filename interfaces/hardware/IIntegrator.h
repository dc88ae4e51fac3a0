#pragma once
// An integrator and its collection. Dispatch only: clients
// call by DISPID, so DISPIDs are a contract; the list holds the members the
// clients of this build call. Yes/no answers are I2.
#include "platform/com/DispatchInterface.h"

#define IINTEGRATOR_MEMBERS(M) \
  M(PROPGET, 1, lModeBits, (RETVAL LONG * value))                                                                    \
  M(PROPPUT, 1, lModeBits, (LONG value))                                                                             \
  M(PROPGET, 2, dIntegrationTime, (RETVAL DOUBLE * value))                                                           \
  M(PROPPUT, 2, dIntegrationTime, (DOUBLE value))                                                                    \
  M(METHOD, 4, lCount, (RETVAL LONG * count))                                                                        \
  M(METHOD, 5, bExists, (BSTR strName, RETVAL SHORT * exists))                                                       \
  M(METHOD, 6, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))                                            \
  M(METHOD, 10, strName, (RETVAL BSTR * name))                                                                       \
  M(METHOD, 18, dCalcObservationPerc, (DOUBLE dPixelTime, RETVAL DOUBLE * percent))                                  \
  M(METHOD, 19, dCalcGainCorrection, (DOUBLE dPixelTime, DOUBLE dPixelObservationPerc, RETVAL DOUBLE * correction))  \
  M(METHOD, 22, dMaxPixelTime, (RETVAL DOUBLE * seconds))                                                            \
  M(METHOD, 23, dMinPixelTime, (RETVAL DOUBLE * seconds))                                                           
YREL_DISPINTERFACE(IIntegrator, IINTEGRATOR_MEMBERS, 0x158F1FB5, 0x34EF, 0x47BA, 0x99, 0xE8, 0x96, 0xC0, 0xA8, 0x4F, 0x6B, 0x28);
