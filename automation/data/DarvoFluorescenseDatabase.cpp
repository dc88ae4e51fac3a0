/*
 * Puts the rows of one query and one current row behind a single object. Attach, SelectByIndex and
 * AddNew replace the current row, and the name and range accessors work on the row chosen last.
 * m_bConnected covers the collection and m_bItemSelected the row; the accessors need both.
 */
#include "automation/data/DarvoFluorescenseDatabase.h"

namespace {

// Callers refuse an index above 0x7FFF before they come here, because the cast to SHORT would turn
// 32768 into -32768. A VT_I2 variant owns nothing, so it needs no VariantClear.
VARIANT Position(LONG index) {
  VARIANT which;
  VariantInit(&which);
  which.vt = VT_I2;
  which.iVal = static_cast<SHORT>(index);
  return which;
}

}  // namespace

BOOL CDarvoFluorescenseDatabase::Attach(CKqvInterface* owner, IDispatch* collection) {
  if (!CDarvoObject::Attach(owner, collection)) return FALSE;
  // A first row that cannot be selected answers FALSE but leaves the collection attached.
  if (GetCount() > 0) return SelectByIndex(0);
  return m_bConnected;
}

void CDarvoFluorescenseDatabase::Detach() {
  DetachObject(&record_, "FluorescenseDatabase");
  m_bItemSelected = FALSE;
  CDarvoObject::Detach();
}

LONG CDarvoFluorescenseDatabase::GetCount() { return Read(LONG(0), [](auto& o) { return o.get_Count(); }); }

// The old selection goes before the index is checked, so a refused index leaves no row selected.
// With 3 rows, 0 to 2 pass and 3 is refused.
BOOL CDarvoFluorescenseDatabase::SelectByIndex(LONG index) {
  m_bItemSelected = FALSE;
  DetachObject(&record_, "FluorescenseDatabase");
  if (!m_bConnected) return FALSE;
  const LONG count = GetCount();
  if (count < 1 || index < 0 || index > count - 1 || index > 0x7FFF) return FALSE;
  IDispatch* row = object_.Item(Position(index));
  m_bItemSelected = row && AttachObject(&record_, row, "FluorescenseDatabase");
  return m_bItemSelected;
}

BOOL CDarvoFluorescenseDatabase::AddNew() {
  if (!m_bConnected) return FALSE;
  m_bItemSelected = FALSE;
  DetachObject(&record_, "FluorescenseDatabase");
  IDispatch* row = object_.AddNew();
  m_bItemSelected = row && AttachObject(&record_, row, "FluorescenseDatabase");
  return m_bItemSelected;
}

BOOL CDarvoFluorescenseDatabase::Remove(LONG index) {
  if (!m_bConnected) return FALSE;
  if (index < 0 || index > GetCount() - 1 || index > 0x7FFF) return FALSE;
  bool selected = false;
  // Settled before the removal, while the index still names the row about to go. Item may hand out
  // another pointer to the selected object, hence the comparison by identity; its reference is
  // released here.
  if (m_bItemSelected) {
    IDispatch* row = object_.Item(Position(index));
    selected = kqv::SameServerObject(row, record_.m_lpDispatch);
    if (row) row->Release();
  }
  const BOOL removed = object_.Remove(index) != 0;
  // A row the database kept stays selected.
  if (removed && selected) {
    DetachObject(&record_, "FluorescenseDatabase");
    m_bItemSelected = FALSE;
  }
  return removed;
}

CString CDarvoFluorescenseDatabase::GetName() {
  return m_bConnected && m_bItemSelected ? record_.get_Name() : CString();
}
void CDarvoFluorescenseDatabase::SetName(LPCSTR name) {
  if (m_bConnected && m_bItemSelected) record_.put_Name(name ? name : "");
}

// An answer of 0 also stands for no selected row or an unknown number, so it cannot be told from a
// stored 0.
LONG CDarvoFluorescenseDatabase::GetRange(int which) {
  if (!m_bConnected || !m_bItemSelected) return 0;
  switch (which) {
    case 0: return record_.get_Exitation1From();
    case 1: return record_.get_Exitation1To();
    case 2: return record_.get_Exitation2From();
    case 3: return record_.get_Exitation2To();
    case 4: return record_.get_Emission1From();
    case 5: return record_.get_Emission1To();
    case 6: return record_.get_Emission2From();
    case 7: return record_.get_Emission2To();
    default: return 0;
  }
}

void CDarvoFluorescenseDatabase::SetRange(int which, LONG nanometres) {
  if (!m_bConnected || !m_bItemSelected) return;
  switch (which) {
    case 0: record_.put_Exitation1From(nanometres); break;
    case 1: record_.put_Exitation1To(nanometres); break;
    case 2: record_.put_Exitation2From(nanometres); break;
    case 3: record_.put_Exitation2To(nanometres); break;
    case 4: record_.put_Emission1From(nanometres); break;
    case 5: record_.put_Emission1To(nanometres); break;
    case 6: record_.put_Emission2From(nanometres); break;
    case 7: record_.put_Emission2To(nanometres); break;
    default: break;
  }
}
