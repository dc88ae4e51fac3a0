#pragma once
// CLoadConfiguration: the modal configuration dialog: one combo box of the
// stored configurations' names, OK and Cancel. Mode 0 loads a recording
// configuration, mode 1 a track configuration into the track wrapper it is
// given; OK with an empty name loads nothing. The stored configurations are
// the tool functions' (CTools).
//
// Owner: the caller's stack frame (made, run with DoModal, destroyed).
// Threads: the host's main thread.
#include "automation/tools/KqvDialogs.h"

class CDarvoTrack;
class CTools;

class CLoadConfiguration : public CKqvModalDialog {
 public:
  CLoadConfiguration(LONG mode, CDarvoTrack* track, CTools& tools, HWND parent);
  BOOL OnInitDialog() override;
  void OnOK() override;
  // The name the dialog closed with (empty after Cancel).
  const CString& GetChosenName() const { return chosen_; }

 private:
  LONG mode_;
  CDarvoTrack* track_;
  CTools& tools_;
  CString chosen_;
};
