#pragma once
// CTubusSliderPrompt: brings the stand's tube slider to a port. The hardware
// server is asked to move it; when it cannot (a slider moved by hand) a
// prompt asks the user and closes itself as soon as the slider is reported
// there. The prompt keeps its place on the screen under its title.
//
// Owner: the caller, for one Prompt. Threads: the main thread.
#include "dataserver/dialogs/InfoMessageDialog.h"

class CDarvoSessionRoot;
struct IHardware;

class CTubusSliderPrompt : public CInfoMessageDialog {
 public:
  CTubusSliderPrompt();

  // 1 when the slider is at position (1 'KQV' ... 4 'TV'), or the user
  // confirmed, or ask is 0; 0 otherwise (no session, no such position, the
  // prompt cancelled).
  int Prompt(long position, CDarvoSessionRoot* session, BOOL ask);
  // The same against the hardware server's objects directly.
  int Prompt(long position, IHardware* hardware, BOOL ask);
  // The prompt's text of a position; null outside 1 to 4.
  static const char* TextOf(long position);

  int CheckDone() override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  BOOL IsInPosition() const;

  IHardware* m_hardware = nullptr;
  long m_position = 0;
};
