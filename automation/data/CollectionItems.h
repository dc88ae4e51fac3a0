#pragma once
// The helpers the wrappers share on the data server's collections (Count,
// Item by zero-based index or by name, AddNew, Remove) and on their texts.
// A returned dispatch is a reference for the caller.
//
// Threads: the host's main thread.
#include <cstring>

#include "automation/VobrinResource.h"
#include "automation/core/KqvBase.h"
#include "automation/core/KqvStrings.h"
#include "platform/atl/AtlBase.h"

namespace kqv {

// Binds a collection below its parent; a refused binding lets the reference go.
template <class Proxy>
BOOL BindCollection(CKqvBase& wrapper, Proxy& driver, COleDispatchDriver& parent, IDispatch* collection,
                    LPCSTR name) {
  if (wrapper.AttachItem(&driver, &parent, collection, name)) return TRUE;
  if (collection) collection->Release();
  return FALSE;
}

inline VARIANT IndexSelector(LONG index) {
  VARIANT which;
  VariantInit(&which);
  which.vt = VT_I4;
  which.lVal = index;
  return which;
}

// Null when not connected or the index lies outside the collection.
template <class Proxy>
IDispatch* ItemAt(BOOL connected, Proxy& collection, LONG index) {
  if (!connected || index < 0 || index > collection.get_Count() - 1) return nullptr;
  return collection.Item(IndexSelector(index));
}

template <class Proxy>
IDispatch* ItemNamed(BOOL connected, Proxy& collection, LPCSTR name) {
  if (!connected) return nullptr;
  CComVariant which(name ? name : "");
  return collection.Item(which);
}

// FALSE when not connected or the index lies outside the collection.
template <class Proxy>
BOOL RemoveItemAt(BOOL connected, Proxy& collection, LONG index) {
  if (!connected || index < 0 || index > collection.get_Count() - 1) return FALSE;
  return collection.Remove(index) != 0;
}

// A new entry named and set up through its wrapper; TRUE once the entry exists,
// even where the wrapper cannot bind it.
template <class Wrapper, class Proxy, class Owner, class Init>
BOOL AddNamedItem(BOOL connected, Proxy& collection, Owner* owner, LPCSTR name, Init&& init) {
  if (!connected) return FALSE;
  IDispatch* entry = collection.AddNew();
  if (!entry) return FALSE;
  Wrapper item;
  if (item.Attach(owner, entry)) {
    item.SetName(name);
    init(item);
  }
  return TRUE;
}

// TRUE for an entry found; its reference goes at once.
inline BOOL Found(IDispatch* entry) {
  if (!entry) return FALSE;
  entry->Release();
  return TRUE;
}

inline bool SameText(LPCSTR a, LPCSTR b) { return std::strcmp(a ? a : "", b ? b : "") == 0; }

// The constants' "nothing" text ("None").
inline CString NothingText() { return KqvLoadString(IDS_NOTHING_SELECTED, "None"); }

}  // namespace kqv

namespace kqv {

// A collimator of the scanning light path: its name does not begin with "FCS".
inline bool IsScanCollimator(LPCSTR name) { return std::strncmp(name ? name : "", "FCS", 3) != 0; }

}  // namespace kqv
