#pragma once
// CLoadConfiguration: the configurations window, modal: a combo box of the
// stored configurations' names (the first one chosen) and Store, Apply,
// Delete and Close. Kind 0 works on the recording configurations of the
// current recording, any other kind on the track configurations of the
// track wrapper it is given. Store keeps the set-up under the typed name
// (a stored recording takes that name and raises own event 1005,
// eEventRecordingNameChanged), Apply loads the chosen one, Delete removes it (asking first); all through
// the tool functions' (CTools) stored configurations. Its place on the
// screen is kept under "LoadConfigDlg".
//
// Owner: the caller's stack frame (made, run with DoModal, destroyed).
// Threads: the host's main thread.
#include "automation/tools/KqvDialogs.h"
#include "platform/afx/String.h"

class CDarvoTrack;
class CTools;

class CLoadConfiguration : public CKqvModalDialog {
 public:
  CLoadConfiguration(LONG kind, CDarvoTrack* track, CTools& tools, HWND parent);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Return in the combo box applies nothing: only the buttons act.
  void OnOK() override {}

 private:
  bool ForTracks() const { return kind_ != 0 && track_; }
  CString ChosenName() const;
  // The stored names again, the given one chosen (the first when empty).
  void FillList(const CString& chosen);
  void Store();
  void Apply();
  void Delete();

  LONG kind_;
  CDarvoTrack* track_;
  CTools& tools_;
};
