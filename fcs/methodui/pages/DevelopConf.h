#pragma once
// "Instrumentation", the first page of the method optimization window: the
// method's name, category and comment, the beam path with what it holds
// (splitters, filters, detectors, laser lines), the correlations computed,
// the pinhole diameters and the laser lines' transmission and acquisition.
// Everything goes into the current measure parameters and beam path.
//
// Ownership: a member of its owner window. Threads: the host's main thread.
#include "fcs/controls/BSlider.h"
#include "fcs/methodui/dialogs/DevelopPage.h"
#include "fcs/methodui/dialogs/OutsideControlWrappers.h"

class CDevelopConf : public CDevelopControlParent {
 public:
  static constexpr UINT kTemplate = 176;

  CDevelopConf() = default;
  ~CDevelopConf() override;

  BOOL InitPage() override;
  BOOL ApplyPage(int mode) override;
  void OnPageNotify(long code, VARIANT* parameter) override;

  // For the evaluation page: the detector of channel 1 or 2, and whether
  // correlation 0 (channel 1), 1 (channel 2) or other (cross) is used.
  CString GetChannelName(int index) const { return m_detector[index ? 1 : 0]; }
  BOOL IsCorrelationUsed(int index) const { return index == 0 ? m_use[0] : index == 1 ? m_use[1] : m_cross; }
  LONG UsableChannels() const { return m_usable; }
  const CString& AppliedBeamPath() const { return m_appliedBeamPath; }

  void OnBeamPathChanged();
  // After the owner stored the method: the name the database gave it.
  void ReloadStoredMethodName();

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  void OnPinhole1() { OnPinholeChanged(0); }
  void OnPinhole2() { OnPinholeChanged(1); }
  void OnTransmission1() { OnTransmissionChanged(0); }
  void OnTransmission2() { OnTransmissionChanged(1); }
  void OnClickLaser();
  DECLARE_EVENTSINK_MAP()

 private:
  void LoadMethodHeader();
  void ReadBeamPath();
  void ShowSplitterDrawing();
  void LoadPinholeDiameters();
  void LoadLaserLines();
  BOOL CheckLasers(int mode);
  void WritePinholeDiameter(int channel, BOOL withParameters);
  void WriteTransmission(int line, BOOL withParameters);
  void WriteAcquire(int line, BOOL withParameters);
  void OnPinholeChanged(int channel);
  void OnTransmissionChanged(int line);
  BOOL Report(UINT stringId, const CString& insert = CString());
  void ShowControl(int id, BOOL show);
  void EnableControl(int id, BOOL enable);
  CString AdjustmentText();

  CString m_beamPathName, m_methodName, m_category, m_comment, m_adjustmentText;
  CString m_splitter[2], m_filter[2], m_detector[2];  // main / secondary splitter; channel 1 / 2
  BOOL m_cross = FALSE, m_use[2] = {};
  CBSlider m_pinhole[2];  // micrometres
  CTransmissionSlider m_lines[2];
  BOOL m_extraShutter = FALSE;
  int m_attenuation = 0;
  LONG m_usable = 0;  // bit 0 channel 1, bit 1 channel 2
  CString m_appliedBeamPath;
  BOOL m_updating = FALSE, m_inNotification = FALSE;
};
