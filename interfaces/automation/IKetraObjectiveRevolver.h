/*
 * Declares the COM interface for turning an objective revolver and reading the data of the
 * objectives mounted on it. Select sets the revolver, and the members with an Index then describe
 * one of its positions. The position, name and magnification properties are three ways to address
 * the same turn, so writing one can change what the other two read.
 */
#pragma once
// The objective revolver object (coclass KetraObjectiveRevolver): the
// revolvers, one selected at a time, turned by position, objective name or
// magnification, and the objectives on its positions (Index: the position
// number, from 1). DISPIDs and slot order are a contract; BOOL results are
// VARIANT_BOOL.
#include "platform/com/DispatchInterface.h"

// Count and Exist concern revolvers, CountObjectives and ExistObjectives the objectives; likewise
// Summary takes an Index while RevolverSummary covers the revolver. Index starts at 1, so a loop
// copied from a zero-based list would begin at an invalid 0. Position leads from an index to a
// position and PositionIndex back. Magnification need not be unique on a revolver; use the
// position where two objectives could share it.
#define IKETRAOBJECTIVEREVOLVER_MEMBERS(M)                                            \
  YREL_DISP_RW(M, 1, RevolverPosition, LONG)                                          \
  YREL_DISP_RW(M, 2, RevolverPositionName, BSTR)                                      \
  YREL_DISP_RW(M, 3, RevolverPositionMagnification, DOUBLE)                           \
  M(METHOD, 4, Count, (RETVAL LONG * count))                                          \
  M(METHOD, 5, Name, (LONG Index, RETVAL BSTR * name))                                \
  M(METHOD, 6, Position, (LONG Index, RETVAL LONG * position))                        \
  M(METHOD, 7, Aperture, (LONG Index, RETVAL DOUBLE * aperture))                      \
  M(METHOD, 8, Magnification, (LONG Index, RETVAL DOUBLE * magnification))            \
  M(METHOD, 9, FreeWorkingDistance, (LONG Index, RETVAL DOUBLE * distance))           \
  M(METHOD, 10, Select, (VARIANT revolver, RETVAL VARIANT_BOOL * selected))           \
  M(METHOD, 11, Reboot, (RETVAL VARIANT_BOOL * done))                                 \
  M(METHOD, 12, Summary, (LONG Index, RETVAL BSTR * summary))                         \
  M(METHOD, 13, RevolverSummary, (RETVAL BSTR * summary))                             \
  M(METHOD, 14, Exist, (BSTR revolver, RETVAL VARIANT_BOOL * exists))                 \
  M(METHOD, 15, CountObjectives, (RETVAL LONG * count))                               \
  M(METHOD, 16, ExistObjectives, (BSTR Objective, RETVAL VARIANT_BOOL * exists))      \
  M(METHOD, 17, PositionIndex, (LONG Position, RETVAL LONG * index))                  \
  M(METHOD, 18, RevolverKind, (RETVAL LONG * kind))                                   \
  M(METHOD, 19, IsSelected, (RETVAL VARIANT_BOOL * selected))
YREL_DUAL_INTERFACE(IKetraObjectiveRevolver, IDispatch, IKETRAOBJECTIVEREVOLVER_MEMBERS, 0x8412F420, 0x95F0, 0x11D3,
                    0xA6, 0x42, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
DEFINE_GUID(CLSID_KetraObjectiveRevolver, 0x8412F421, 0x95F0, 0x11D3, 0xA6, 0x42, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
