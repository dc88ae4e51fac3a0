/*
 * Asks the hardware to move the slider, reads the position back, and shows a prompt only if the
 * slider is not there and the caller wants to ask. The same position test serves the first check
 * and CheckDone while the prompt is open, so Prompt stores the hardware and the target before
 * either can run.
 */
#include "dataserver/session/TubusSliderPrompt.h"

#include "dataserver/session/DarvoSessionRoot.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/win/Dialogs.h"

// The high word of the dialog base units is the height of the system font in pixels.
CTubusSliderPrompt::CTubusSliderPrompt() { m_fontHeight = HIWORD(GetDialogBaseUnits()); }

const char* CTubusSliderPrompt::TextOf(long position) {
  switch (position) {
    case eKQV: return "Move the Tubus slider to position 'KQV'";
    case eFCS: return "Move the Tubus slider to position 'FCS'";
    case eVIS: return "Move the Tubus slider to position 'VIS'";
    case eTV: return "Move the Tubus slider to position 'TV'";
    default: return nullptr;
  }
}

int CTubusSliderPrompt::Prompt(long position, CDarvoSessionRoot* session, BOOL ask) {
  if (!session) return 0;
  return Prompt(position, session->Hardware(), ask);
}

int CTubusSliderPrompt::Prompt(long position, IHardware* hardware, BOOL ask) {
  m_hardware = hardware;
  m_position = position;
  VARIANT_BOOL moved = VARIANT_FALSE;
  // Whether it moved is read back below, not taken from the answer.
  if (hardware) hardware->bSetSystemState(position, &moved);
  // With ask off the answer is 1 even when the slider is elsewhere, so it does not prove the
  // position.
  if (IsInPosition() || !ask) return 1;
  const char* text = TextOf(position);
  if (!text) return 0;
  return Show(text) == 1 ? 1 : 0;
}

BOOL CTubusSliderPrompt::IsInPosition() const {
  if (!m_hardware) return FALSE;
  LONG state = eNotSet, kind = 0;
  VARIANT_BOOL known = VARIANT_FALSE;
  // A failed call or a state not marked as known counts as not in position, so the prompt is shown
  // rather than skipped.
  if (FAILED(m_hardware->bGetSystemState(&state, &kind, &known)) || !known) return FALSE;
  return state == m_position;
}

int CTubusSliderPrompt::CheckDone() { return IsInPosition() ? 1 : 0; }

BOOL CTubusSliderPrompt::OnInitDialog() {
  const BOOL result = CInfoMessageDialog::OnInitDialog();
  RestoreWindowPosition(nullptr);
  return result;
}

LRESULT CTubusSliderPrompt::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_DESTROY arrives while the window still exists, so its position can still be read.
  if (message == WM_DESTROY) SaveWindowPosition(nullptr);
  return CInfoMessageDialog::WindowProc(message, wParam, lParam);
}
