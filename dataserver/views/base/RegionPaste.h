#pragma once
// CRegionPaste: copy, cut and paste of the pixels inside a region of an
// image window, undo of the last paste, and the floating paste that follows
// its frame and the shown plane or time point. Every operation changes the
// image all or nothing: when a step fails, the pixels it had already moved
// are written back, "System is low on memory." is reported and FALSE
// returned. TRUE from an operation that changed pixels (cut, paste, undo, a
// moved floating paste) means the document is modified.
//
// A copy or cut commits a floating paste: a copy clears the undo store, a
// cut leaves there what it cleared (so that the undo puts it back). While a
// paste floats the clipboard still holds what was pasted.
//
// Ownership: a short-lived helper over the view manager's clipboard and
// undo store, the shared display's parameters and the recording's store.
// Threads: the user-interface thread, inside the view's update lock.
#include "dataserver/document/RegionClipboard.h"
#include "dataserver/document/RegionUndoStore.h"

class CDisplayParameters;
class CImageDataStore;
class IRegionPixelEngine;

// "System is low on memory."
inline constexpr DWORD kMsgRegionLowOnMemory = 0x13000D1Du;

class CRegionPaste {
 public:
  CRegionPaste(CDisplayParameters& parameters, CImageDataStore& store, CRegionClipboard& clipboard,
               CRegionUndoStore& undo);

  // The pixels under the mask (cleared with cut) go to the clipboard with the mask.
  BOOL Copy(RegionMask mask, BOOL cut);
  // The clipboard's region is written with its top-left corner at (left,
  // top); what lay there is kept for undo.
  BOOL Paste(LONG left, LONG top);
  // The last paste (or cut) is taken back at the positions it was made at;
  // FALSE (nothing done) without one.
  BOOL Undo();
  // The floating paste moves to (left, top) at the current positions: what
  // lay under it goes back, and it is pasted again there. FALSE without a
  // paste or when nothing moved.
  BOOL Follow(LONG left, LONG top);

 private:
  void CurrentPositions(int out[CRegionUndoStore::kPositionCount]) const;
  void SetPositions(const int positions[CRegionUndoStore::kPositionCount]);
  BOOL Failed();

  CDisplayParameters& m_parameters;
  CImageDataStore& m_store;
  CRegionClipboard& m_clipboard;
  CRegionUndoStore& m_undo;
  IRegionPixelEngine& m_engine;
};
