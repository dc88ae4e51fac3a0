/*
 * Defines the interfaces for choosing an objective on a revolver and for handling the sold
 * objectives. A client gets a revolver from the collection through pItem, then selects by
 * position, name, potential ID or magnification, or fetches an objective object to read its data.
 * Sold objectives are reached from the same revolver interface by index, and one of them can be
 * set on a position through its own object. All objects come back as plain IDispatch, so the
 * caller has to know which interface's DISPIDs apply.
 */
#pragma once
// The objective revolvers (collection and each revolver answer IObjRev), the
// objectives on a revolver's positions (IObjective) and the objectives sold
// with the instrument (ISalesObjectivOle). DISPIDs and slot order are a
// contract; yes/no answers are I2 holding 0 or 1; positions count from 1.
#include "interfaces/hardware/IObjective.h"
#include "platform/com/DispatchInterface.h"

// Two string keys exist side by side. The members ending in ObjectiveID, and pObjectiveByID, work
// with the objective's name (strObjectiveName), while the PotentialID members take strObjectiveNr;
// both are BSTRs, so a mix-up is not caught by type. The getters for focus steps and parfocal
// correction return the value through a pointer and success as the result, which keeps a stored 0
// apart from a failed read: look at the result before the value. GetFocusStepRange has no such
// result. bUseLoadPosition fills two entries, so lCount is the third entry but DISPID 2.
#define IOBJREV_MEMBERS(M)                                                                           \
  M(PROPGET, 1, bUseLoadPosition, (RETVAL SHORT * use))                                              \
  M(PROPPUT, 1, bUseLoadPosition, (SHORT use))                                                       \
  M(METHOD, 2, lCount, (RETVAL LONG * count))                                                        \
  M(METHOD, 3, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))                            \
  M(METHOD, 4, bRebootAll, (RETVAL SHORT * result))                                                  \
  M(METHOD, 5, lGetLastErrorCode, (RETVAL LONG * code))                                              \
  M(METHOD, 6, HideErrorMessages, (SHORT bHide))                                                     \
  M(METHOD, 7, strName, (RETVAL BSTR * name))                                                        \
  M(METHOD, 8, strStatus, (RETVAL BSTR * status))                                                    \
  M(METHOD, 9, strSummary, (RETVAL BSTR * summary))                                                  \
  M(METHOD, 10, bReboot, (RETVAL SHORT * result))                                                    \
  M(METHOD, 11, lPositionCount, (RETVAL LONG * count))                                               \
  M(METHOD, 12, lGetPosition, (RETVAL LONG * position))                                              \
  M(METHOD, 13, bSetByPosition, (LONG lPosition, RETVAL SHORT * result))                             \
  M(METHOD, 14, bSetByObjectiveID, (BSTR strObjectiveName, RETVAL SHORT * result))                   \
  M(METHOD, 15, bSetByMagnification, (DOUBLE dMagnification, RETVAL SHORT * result))                 \
  M(METHOD, 16, strGetCurrentObjectiveID, (RETVAL BSTR * name))                                      \
  M(METHOD, 17, bExistsObjective, (BSTR strObjectiveName, RETVAL SHORT * exists))                    \
  M(METHOD, 18, pObjectiveByID, (BSTR strObjectiveName, RETVAL IDispatch * *objective))              \
  M(METHOD, 19, pObjectiveByPosition, (LONG lPosition, RETVAL IDispatch * *objective))               \
  M(METHOD, 20, pCurrentObjective, (RETVAL IDispatch * *objective))                                  \
  M(METHOD, 21, lKind, (RETVAL LONG * kind))                                                         \
  M(METHOD, 22, bIsBusy, (RETVAL SHORT * busy))                                                      \
  M(METHOD, 23, bExists, (BSTR strName, RETVAL SHORT * exists))                                      \
  M(METHOD, 24, lStatus, (RETVAL LONG * status))                                                     \
  M(METHOD, 25, bSetByPotentialID, (BSTR strObjectiveNr, RETVAL SHORT * result))                     \
  M(METHOD, 26, pObjectiveByPotentialID, (BSTR strObjectiveNr, RETVAL IDispatch * *objective))       \
  M(METHOD, 27, strGetCurrentIDPotential, (RETVAL BSTR * id))                                        \
  M(METHOD, 28, bGetFocusStepsByPosition, (LONG lPosition, LONG * plValue, RETVAL SHORT * result))   \
  M(METHOD, 29, bSetFocusStepsByPosition, (LONG lPosition, LONG lValue, RETVAL SHORT * result))      \
  M(METHOD, 30, bGetParfocalCorrByPosition, (LONG lPosition, LONG * plValue, RETVAL SHORT * result)) \
  M(METHOD, 31, bSetParfocalCorrByPosition, (LONG lPosition, LONG lValue, RETVAL SHORT * result))    \
  M(METHOD, 32, bSetParfocalActivation, (SHORT bEnable, RETVAL SHORT * result))                      \
  M(METHOD, 33, bGetParfocalActivation, (SHORT * pbEnable, RETVAL SHORT * result))                   \
  M(METHOD, 34, GetFocusStepRange, (LONG * plMin, LONG * plMax))                                     \
  M(METHOD, 35, lGetSoldObjectivesCount, (RETVAL LONG * count))                                      \
  M(METHOD, 36, pSoldObjectiveByIndex, (LONG lIndex, RETVAL IDispatch * *objective))                 \
  M(METHOD, 37, bAddSoldObjectiveByPotentialID, (BSTR strObjectiveNr, RETVAL SHORT * result))        \
  M(METHOD, 38, bDelSoldObjectiveByPotentialID, (BSTR strObjectiveNr, RETVAL SHORT * result))        \
  M(METHOD, 39, strKind, (RETVAL BSTR * kind))
// The three GUIDs of this family differ only in the first part: A1 here, A2 for IObjective, A3 for
// ISalesObjectivOle. A fourth interface must not reuse any of them.
YREL_DISPINTERFACE(IObjRev, IOBJREV_MEMBERS, 0x5B1E63A1, 0x2C44, 0x4F0A, 0x9B, 0x71, 0x3E, 0x0D, 0x64, 0x12, 0xA8,
                   0x01);

// Close to IObjective but not interchangeable with it: only DISPIDs 1 and 2 mean the same in both.
// DISPID 3 is strIDPotential here and dMagnification there, and 7 moves an objective onto a
// position here while it reads the working distance there. A call with the wrong interface in mind
// can therefore succeed and act on the wrong member.
#define ISALESOBJECTIVOLE_MEMBERS(M)                            \
  M(METHOD, 1, strName, (RETVAL BSTR * name))                   \
  M(METHOD, 2, strSummary, (RETVAL BSTR * summary))             \
  M(METHOD, 3, strIDPotential, (RETVAL BSTR * id))              \
  M(METHOD, 4, dMagnification, (RETVAL DOUBLE * magnification)) \
  M(METHOD, 5, dAperture, (RETVAL DOUBLE * aperture))           \
  M(METHOD, 6, lFocusSteps, (RETVAL LONG * steps))              \
  M(METHOD, 7, bSetOnPosition, (LONG lPosition, RETVAL SHORT * result))
YREL_DISPINTERFACE(ISalesObjectivOle, ISALESOBJECTIVOLE_MEMBERS, 0x5B1E63A3, 0x2C44, 0x4F0A, 0x9B, 0x71, 0x3E, 0x0D,
                   0x64, 0x12, 0xA8, 0x01);
