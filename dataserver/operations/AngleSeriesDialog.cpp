/*
 * Joins the fan control, the number of angles and the time selection of a transparency dialog.
 * Derived classes supply the fan through Fan() and pointers to their own parameters through
 * AngleSeries(), so the edits made here land directly in their parameter set. Changes from edits,
 * presets and finished drags end in UpdatePreview.
 */
#include "dataserver/operations/AngleSeriesDialog.h"

#include "platform/win/Controls.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNAMIC(CAngleSeriesDialog, CTransparencyDialog)

void CAngleSeriesDialog::UpdatePreviewControls() {
  CTransparencyDialog::UpdatePreviewControls();
  const Series s = AngleSeries();
  UpdateTimeControls(*s.singleTimeIndex, *s.number == 1);
}

int CAngleSeriesDialog::GetPreviewTimeCount() {
  const Series s = AngleSeries();
  // The preview steps through time points just for one angle without a fixed time; otherwise it
  // has a single time.
  if (*s.number != 1 || *s.singleTimeIndex) return 1;
  return GetSourceTimeCount(1, FALSE);
}

BOOL CAngleSeriesDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    const Series s = AngleSeries();
    if (HandleAnglePreset(id, Fan(), *s.difference, *s.number, *s.singleTimeIndex, m_numberEdit, m_differenceEdit))
      return TRUE;
    if (id == kSingleTimeCheck) {
      *s.singleTimeIndex = GetCheck(kSingleTimeCheck) == BST_CHECKED ? 1 : 0;
      if (*s.singleTimeIndex && m_previewTime != *s.timeIndex) UpdatePreview();
      UpdatePreviewControls();
      UpdatePreview();
      return TRUE;
    }
  }
  return CTransparencyDialog::OnCommand(wParam, lParam);
}

void CAngleSeriesDialog::OnBoundValueChanged(int editId) {
  CTransparencyDialog::OnBoundValueChanged(editId);
  const Series s = AngleSeries();
  if (editId == m_numberEdit) {
    // More than one angle: one time point for all of them.
    if (*s.number != 1) {
      *s.singleTimeIndex = 1;
      // The parameter and the check box are set together so that they keep agreeing.
      SetCheck(kSingleTimeCheck, BST_CHECKED);
    }
    UpdatePreviewControls();
    UpdatePreview();
    Fan().Redraw();
  } else if (IsAngleEdit(editId)) {
    UpdatePreview();
    Fan().Redraw();
  } else if (editId == kTimeEdit) {
    // The time field matters to the preview just while a single time is chosen and differs from
    // the one shown.
    if (*s.singleTimeIndex && m_previewTime != *s.timeIndex) UpdatePreview();
  }
}

LRESULT CAngleSeriesDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_DRAWITEM:
      if (wParam == CAngleFanControl::kControl) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item && item->hDC) DrawAngles(item->hDC, item->rcItem);
        return TRUE;
      }
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      if (Fan().OnMouse(message, point, false)) UpdatePreview();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
      // The base class sees the press or release before the fan does. The page test limits the
      // start of a drag; a release ends one on whatever page is current.
      const LRESULT result = CTransparencyDialog::HandleMessage(message, wParam, lParam);
      if (Fan().OnMouse(message, point, IsPageCurrent(m_page))) UpdatePreview();
      return result;
    }
    case WM_MOUSEMOVE:
      // Moving returns false even during a drag, so the preview waits for the release while the
      // fan follows the mouse.
      Fan().OnMouse(message, point, false);
      break;
    default:
      break;
  }
  return CTransparencyDialog::HandleMessage(message, wParam, lParam);
}
