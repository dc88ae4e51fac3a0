#pragma once
// The fluorescence database as macros see it: a read-only collection of the
// fluorophores one query selected, each with its excitation and emission
// ranges (nanometres). DISPIDs are a contract.
#include "platform/com/DispatchInterface.h"

#define IOLEFLURESCENCE_MEMBERS(M)                          \
  M(PROPGET, 1, Name, (RETVAL BSTR * value))                \
  M(PROPPUT, 1, Name, (BSTR value))                         \
  M(PROPGET, 2, Exitation1From, (RETVAL LONG * value))      \
  M(PROPPUT, 2, Exitation1From, (LONG value))               \
  M(PROPGET, 3, Exitation1To, (RETVAL LONG * value))        \
  M(PROPPUT, 3, Exitation1To, (LONG value))                 \
  M(PROPGET, 4, Exitation2From, (RETVAL LONG * value))      \
  M(PROPPUT, 4, Exitation2From, (LONG value))               \
  M(PROPGET, 5, Exitation2To, (RETVAL LONG * value))        \
  M(PROPPUT, 5, Exitation2To, (LONG value))                 \
  M(PROPGET, 6, Emission1From, (RETVAL LONG * value))       \
  M(PROPPUT, 6, Emission1From, (LONG value))                \
  M(PROPGET, 7, Emission1To, (RETVAL LONG * value))         \
  M(PROPPUT, 7, Emission1To, (LONG value))                  \
  M(PROPGET, 8, Emission2From, (RETVAL LONG * value))       \
  M(PROPPUT, 8, Emission2From, (LONG value))                \
  M(PROPGET, 9, Emission2To, (RETVAL LONG * value))         \
  M(PROPPUT, 9, Emission2To, (LONG value))
YREL_DISPINTERFACE(IOleFlurescence, IOLEFLURESCENCE_MEMBERS, 0x713D9BF7, 0xCC22, 0x443E, 0xAB, 0x01, 0xFB, 0xF0, 0x47,
                   0xE1, 0x1A, 0x9E);

#define IOLEFLURESCENCECOLLECTION_MEMBERS(M)                          \
  M(PROPGET, 1, Count, (RETVAL LONG * count))                         \
  M(METHOD, 2, Item, (VARIANT Index, RETVAL IDispatch * *item))       \
  M(METHOD, 3, AddNew, (RETVAL IDispatch * *item))                    \
  M(METHOD, 4, Remove, (LONG Index, RETVAL SHORT * removed))
YREL_DISPINTERFACE(IOleFlurescenceCollection, IOLEFLURESCENCECOLLECTION_MEMBERS, 0x95677F20, 0x57C8, 0x4442, 0xB7,
                   0xD1, 0x5E, 0x66, 0x54, 0x4C, 0xB9, 0x43);
