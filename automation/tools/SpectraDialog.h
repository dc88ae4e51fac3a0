#pragma once
// CSpectraDialog: the spectra window (dialog template 162, "Spectra"): the
// laser lines and the detection ranges of one track of the current
// recording, the track chosen by its multiplex order, each line with the
// colour of its wavelength (CTools::ColorFromWavelength), its text drawn in
// that colour.
//
// Owner: itself; the tool functions keep a reference, which the window's
// end clears (onGone) before the object deletes itself. Threads: the host's
// main thread.
#include <functional>
#include <string>
#include <vector>

#include "automation/tools/KqvDialogs.h"

class CDarvoRecording;

class CSpectraDialog : public CKqvNonModalDialog {
 public:
  CSpectraDialog(HWND parent, CDarvoRecording* recording, std::function<void()> onGone);
  BOOL Created() const { return m_hWnd != nullptr; }
  BOOL OnInitDialog() override;
  // The track of that multiplex order is shown; nothing changes when it is the shown one.
  void SetDisplayTrack(LONG multiplexOrder);
  LONG GetDisplayTrack() const { return order_; }
  // The lines shown ("488 nm", "Ch1 505-530 nm"), with their colours.
  const std::vector<std::string>& Lines() const { return lines_; }
  const std::vector<LONG>& Colours() const { return colours_; }

 protected:
  void PostNcDestroy() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Fill();
  void DrawLine(const DRAWITEMSTRUCT& item) const;

  CDarvoRecording* recording_;
  LONG order_ = 0;
  std::vector<std::string> lines_;
  std::vector<LONG> colours_;
  std::function<void()> onGone_;
};
