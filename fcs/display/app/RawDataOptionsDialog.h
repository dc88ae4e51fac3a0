#pragma once
// CRawDataOptionsDialog: the "Raw Data" options with which raw photon data
// files are correlated again: the detection channels, the pulse-density
// histogram's integration time (microseconds), the dust filter (0 "Auto"
// by a deviation threshold in percent, 1 "User" by ten time ranges that
// can be picked in an open document's count-rate diagram, 2 "Off"), how
// results are averaged, and whether later files of the same run use these
// options without asking. Its values persist in the profile section
// "RawDataFileOptions".
//
// Owner: the caller, for one DoModal. Threads: the main thread.
#include "fcs/display/app/RangePickDialog.h"

class CRawDataOptionsDialog : public CRangePickDialog {
 public:
  static constexpr const char* kSection = "RawDataFileOptions";
  enum DustFilter { kDustAuto = 0, kDustUser = 1, kDustOff = 2 };

  // caption: the raw data file's name.
  CRawDataOptionsDialog(const char* caption, CWnd* parent, CDocTemplate* documents);

  // Reads the profile (OnInitDialog does it too); written when the dialog
  // closes, after OK and Cancel alike.
  void LoadProfile();
  void SaveProfile() const;

  int m_channel1 = 1, m_channel2 = 0;
  int m_dustFilter = kDustOff;
  int m_average = 1;
  double m_thresholdHigh = 70.0, m_thresholdLow = 70.0;  // percent
  double m_integrationTime = 0.2;                         // microseconds
  int m_useForNextFiles = 0;

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  int SelectButtonOfRow(int row) const override;
  void ShowRange(int row) override;
  void ShowPickedRange(int row) override;
  void ReadRanges() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ApplyVisibility();
  // Mode, thresholds and channels from the controls.
  void ReadSettings();
  BOOL ReadRangeEdit(int id, double& value);
  void WriteRange(int row, bool picked);

  CSafeString m_caption;
  double m_deviation = 30.0;  // what the slider shows: 100 - the threshold
  BOOL m_saved = FALSE;       // the profile got this run's values
};
