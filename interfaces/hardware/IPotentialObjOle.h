#pragma once
// The objective catalogue and each of its entries (IPotentialObjOle): the
// property members act on the entry asked, the collection members on the
// whole catalogue from any object. DISPIDs and slot order are a contract;
// yes/no answers are I2 holding 0 or 1. Late-bound callers know member 14
// by its singular name too.
#include "platform/com/DispatchInterface.h"

#define IPOTENTIALOBJOLE_MEMBERS(M)                                                         \
  YREL_DISP_RW(M, 1, dMagnification, DOUBLE)                                                \
  YREL_DISP_RW(M, 2, dAperture, DOUBLE)                                                     \
  YREL_DISP_RW(M, 3, dImmersionRefraction, DOUBLE)                                          \
  YREL_DISP_RW(M, 4, dMaximumFreeWorkingDistance, DOUBLE)                                   \
  YREL_DISP_RW(M, 5, lUVFitness, LONG)                                                      \
  YREL_DISP_RW(M, 6, lScanFitness, LONG)                                                    \
  YREL_DISP_RW(M, 7, bCustomerAdded, SHORT)                                                 \
  YREL_DISP_RW(M, 8, strProducer, BSTR)                                                     \
  YREL_DISP_RW(M, 9, strSummary, BSTR)                                                      \
  M(METHOD, 10, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))                  \
  M(METHOD, 11, strName, (RETVAL BSTR * name))                                              \
  M(METHOD, 12, strStatus, (RETVAL BSTR * status))                                          \
  M(METHOD, 13, lCount, (RETVAL LONG * count))                                              \
  M(METHOD, 14, HideErrorMessages, (SHORT bHide))                                           \
  M(NAME, 14, HideErrorMessage, ())                                                         \
  M(METHOD, 15, bExists, (BSTR strName, RETVAL SHORT * exists))                             \
  M(METHOD, 16, lStatus, (RETVAL LONG * status))                                            \
  M(METHOD, 17, lGetLastErrorCode, (RETVAL LONG * code))                                    \
  M(METHOD, 18, pObjectiveByID, (BSTR strObjectiveName, RETVAL IDispatch * *entry))         \
  M(METHOD, 19, pObjectiveByPotentialID, (BSTR strObjectiveNr, RETVAL IDispatch * *entry))  \
  M(METHOD, 20, bAddObjective, (BSTR strObjectiveName, RETVAL SHORT * result))              \
  M(METHOD, 21, bDeleteObjective, (BSTR strObjectiveName, RETVAL SHORT * result))           \
  M(METHOD, 22, bReboot, (RETVAL SHORT * result))
YREL_DISPINTERFACE(IPotentialObjOle, IPOTENTIALOBJOLE_MEMBERS, 0x5B1E63A4, 0x2C44, 0x4F0A, 0x9B, 0x71, 0x3E, 0x0D,
                   0x64, 0x12, 0xA8, 0x01);
