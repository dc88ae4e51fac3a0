/*
 * Copies, cuts, pastes and moves masked image pixels between the image store, the region clipboard
 * and the undo store. Each operation first saves the pixels it is about to overwrite, writes the
 * new ones, and records the saved block in the undo store only once the writing has succeeded; a
 * failed step writes the earlier pixels back and reports low memory. The engine is given the
 * display parameters, so work at another plane or time means setting the positions first and
 * restoring them afterwards.
 */
#include "dataserver/views/base/RegionPaste.h"

#include "dataserver/display/DisplayParameters.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/views/base/RegionPixelEngine.h"

CRegionPaste::CRegionPaste(CDisplayParameters& parameters, CImageDataStore& store, CRegionClipboard& clipboard,
                           CRegionUndoStore& undo)
    : m_parameters(parameters), m_store(store), m_clipboard(clipboard), m_undo(undo),
      m_engine(IRegionPixelEngine::Current()) {}

void CRegionPaste::CurrentPositions(int out[CRegionUndoStore::kPositionCount]) const {
  out[CRegionUndoStore::kX] = m_parameters.m_sectionX;
  out[CRegionUndoStore::kY] = m_parameters.m_sectionY;
  out[CRegionUndoStore::kPlane] = m_parameters.m_sectionZ;
  out[CRegionUndoStore::kTime] = m_parameters.m_timeIndex;
}

void CRegionPaste::SetPositions(const int positions[CRegionUndoStore::kPositionCount]) {
  m_parameters.SetSectionX(positions[CRegionUndoStore::kX]);
  m_parameters.SetSectionY(positions[CRegionUndoStore::kY]);
  m_parameters.SetSectionZ(positions[CRegionUndoStore::kPlane]);
  m_parameters.SetTimeIndex(positions[CRegionUndoStore::kTime]);
}

BOOL CRegionPaste::Failed() {
  ReportMessage(kMsgRegionLowOnMemory);
  return FALSE;
}

BOOL CRegionPaste::Copy(RegionMask mask, BOOL cut) {
  if (mask.Empty()) return FALSE;
  // A cut that fails half-way puts back what it cleared.
  RegionPixelBlock before;
  // Taken without clearing, before the second extraction clears the region, so there is something
  // to put back.
  if (cut && !m_engine.Extract(&before, m_parameters, m_store, mask.bits, mask.rect, FALSE)) return Failed();
  RegionPixelBlock pixels;
  if (!m_engine.Extract(&pixels, m_parameters, m_store, mask.bits, mask.rect, cut)) {
    if (cut) m_engine.Insert(before, mask.bits, mask.rect, m_parameters, m_store);
    return Failed();
  }
  if (cut) {
    // The cut can be undone: what it cleared stays with its mask.
    int positions[CRegionUndoStore::kPositionCount];
    CurrentPositions(positions);
    // The undo store needs a mask of its own, as the original moves into the clipboard below and a
    // later copy replaces it there.
    RegionMask own = mask.Duplicate();
    if (own.Empty()) {
      m_engine.Insert(before, mask.bits, mask.rect, m_parameters, m_store);
      return Failed();
    }
    m_undo.Hold(mask.rect, std::move(before), positions, std::move(own));
  } else {
    // Undoing a paste uses the clipboard's mask, which is replaced next, so a paste held from
    // before could no longer be put back in its shape.
    m_undo.Clear();
  }
  m_clipboard.Put(std::move(mask), std::move(pixels));
  return TRUE;
}

BOOL CRegionPaste::Paste(LONG left, LONG top) {
  if (!m_clipboard.HasContent()) return FALSE;
  const RegionMask& mask = m_clipboard.GetMask();
  const RECT target = mask.MovedTo(left, top);
  RegionPixelBlock under;
  // What lies under the target must be read before the insertion overwrites it.
  if (!m_engine.Extract(&under, m_parameters, m_store, mask.bits, target, FALSE)) return Failed();
  if (!m_engine.Insert(m_clipboard.GetPixels(), mask.bits, target, m_parameters, m_store)) {
    m_engine.Insert(under, mask.bits, target, m_parameters, m_store);
    return Failed();
  }
  int positions[CRegionUndoStore::kPositionCount];
  CurrentPositions(positions);
  // Held without a mask, which is how Undo and Follow tell a paste from a cut. Only the latest
  // change is held.
  m_undo.Hold(target, std::move(under), positions);
  return TRUE;
}

BOOL CRegionPaste::Undo() {
  // A cut brings its own mask and needs no clipboard; a paste borrows the clipboard's mask and
  // fails without it.
  const bool cut = !m_undo.GetMask().Empty();
  if (!m_undo.HasPaste() || (!cut && !m_clipboard.HasContent())) return FALSE;
  const RegionMask& mask = cut ? m_undo.GetMask() : m_clipboard.GetMask();
  int current[CRegionUndoStore::kPositionCount], pasted[CRegionUndoStore::kPositionCount];
  CurrentPositions(current);
  for (int i = 0; i < CRegionUndoStore::kPositionCount; ++i) pasted[i] = m_undo.GetPosition(i);
  // The pixels go back to the plane and time they came from, whatever is shown now; the shown
  // positions return below on success and failure alike.
  SetPositions(pasted);
  const RECT rect = m_undo.GetRect();
  const BOOL restored = m_engine.Insert(m_undo.GetSaved(), mask.bits, rect, m_parameters, m_store);
  if (!restored && !cut) m_engine.Insert(m_clipboard.GetPixels(), mask.bits, rect, m_parameters, m_store);
  SetPositions(current);
  if (!restored) return Failed();
  m_undo.Clear();
  return TRUE;
}

BOOL CRegionPaste::Follow(LONG left, LONG top) {
  // A cut's pixels do not float.
  if (!m_undo.HasPaste() || !m_undo.GetMask().Empty() || !m_clipboard.HasContent()) return FALSE;
  const RegionMask& mask = m_clipboard.GetMask();
  const RegionPixelBlock& pasted = m_clipboard.GetPixels();
  int now[CRegionUndoStore::kPositionCount], then[CRegionUndoStore::kPositionCount];
  CurrentPositions(now);
  bool moved = false;
  for (int i = 0; i < CRegionUndoStore::kPositionCount; ++i) {
    then[i] = m_undo.GetPosition(i);
    moved = moved || then[i] != now[i];
  }
  const RECT old = m_undo.GetRect();
  const RECT target = mask.MovedTo(left, top);
  // Nothing is written when neither the place nor a position changed, so repeated calls cost no
  // pixel work.
  if (!moved && old.left == target.left && old.top == target.top) return FALSE;

  // Back to what lay under the paste...
  SetPositions(then);
  // The old place is restored before the new one is read, because the two may overlap: a region 10
  // wide moved by 3 shares 7 columns, and the saved block would otherwise contain pasted pixels.
  if (!m_engine.Insert(m_undo.GetSaved(), mask.bits, old, m_parameters, m_store)) {
    m_engine.Insert(pasted, mask.bits, old, m_parameters, m_store);
    SetPositions(now);
    return Failed();
  }
  // ... then pasted again at the new place; a failure leaves the old paste.
  auto backToOld = [&] {
    SetPositions(then);
    m_engine.Insert(pasted, mask.bits, old, m_parameters, m_store);
    SetPositions(now);
  };
  SetPositions(now);
  RegionPixelBlock under;
  if (!m_engine.Extract(&under, m_parameters, m_store, mask.bits, target, FALSE)) {
    backToOld();
    return Failed();
  }
  if (!m_engine.Insert(pasted, mask.bits, target, m_parameters, m_store)) {
    // The target is put right while the current positions are still set, since backToOld switches
    // to the old ones.
    m_engine.Insert(under, mask.bits, target, m_parameters, m_store);
    backToOld();
    return Failed();
  }
  // The undo store is replaced only now, so after a failure it still describes the old paste.
  m_undo.Hold(target, std::move(under), now);
  return TRUE;
}
