#pragma once
// "Pinhole Adjustment": for a beam path of the method database, the light
// path, the transmission and acquisition of its two laser lines, and the
// pinhole diameter and X, Y, Z position of the chosen detection channel,
// set by hand or by the FCS display server's automatic adjustment and
// stored with the date and the collimator positions in the database's
// beam path. While it is open the measure parameters use its beam path;
// closing returns them to the opening one and tells the other windows (509).
//
// Ownership: made on the stack by the document's Pinhole member, run
// modally once. Threads: the host's main thread.
#include "fcs/methodui/dialogs/CarrierGrid.h"
#include "fcs/methodui/dialogs/HostedDialog.h"
#include "fcs/methodui/dialogs/OutsideControlWrappers.h"
#include "platform/win/WindowMessages.h"

class CPinholeAdjustmentDlg : public CHostedDialog {
 public:
  static constexpr UINT kTemplate = 199;
  enum Axis { kX, kY, kZ };

  explicit CPinholeAdjustmentDlg(CWnd* parent = nullptr);
  ~CPinholeAdjustmentDlg() override;

  void OnThrowEvent(long eventNumber, VARIANT* parameter) override;

  // ---- what the window shows (for the owner and the tests) ----
  LONG ChannelCount() const { return m_channelCount; }
  LONG AdjustableMask() const { return m_adjustable; }
  int CurrentChannel() const { return m_channel; }
  LONG ShownPosition(Axis axis) const { return m_shown[axis]; }
  BOOL IsBeamPathValid() const { return m_valid; }

  // ---- handlers, also reached from the controls ----
  void ApplyBeamPath();
  void SelectChannel(int channel);
  // A spin step of one axis; ignored outside the axis's limits.
  void StepPosition(Axis axis, int change);
  // "X - Y - Z" (axis -1) or one axis; FALSE when nothing was adjusted.
  BOOL AdjustAutomatically(int axis);
  void ToggleCoarse();
  void OnLineAcquire(int line);
  void OnLineTransmission(int line);
  void OnDiameter();
  void OnCountRate();
  void OnCarrier();
  void OnCollimators();
  void OnLaser();

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  void OnLineTransmission1() { OnLineTransmission(0); }
  void OnLineTransmission2() { OnLineTransmission(1); }
  void OnClickCountRate() { OnCountRate(); }
  void OnClickCarrier() { OnCarrier(); }
  void OnClickCollimators() { OnCollimators(); }
  void OnClickLaser() { OnLaser(); }
  DECLARE_EVENTSINK_MAP()

 private:
  struct Channel {
    CString pinhole;
    double minimumDiameter = 0, maximumDiameter = 0, diameter = 0;  // metres
    LONG minimum[3] = {}, maximum[3] = {}, position[3] = {};
  };
  struct Collimator {
    BOOL present = FALSE;
    CString name;
    LONG defaultPosition = 0, position = 0;
  };

  void ReadDevice();
  void ReadCollimators();
  void ReadBeamPath();
  void ShowLightPath();
  BOOL DrawLightPath(const DRAWITEMSTRUCT& item);
  void ShowChannelControls();
  void ShowCollimatorText();
  void ShowCarrierPosition();
  void ShowPositions();
  void SelectForMeasuring();
  void WriteCurrentChannel();
  BOOL CollimatorsCurrent() const;
  void ResetAdjustment();
  // Stores the current channel into the database's beam path; an
  // adjustment run (dated) also dates it once every channel is adjusted.
  void StoreAdjustment(BOOL dated);
  BOOL CheckLasers();
  void ShowText(int id, const CString& text);
  void ShowControl(int id, BOOL show);
  void EnableControl(int id, BOOL enable);
  void Restore();

  CString m_beamPathName, m_initialBeamPath;
  CTransmissionSlider m_lines[2];
  double m_wavelength[2] = {};  // metres
  CString m_lineText[2];
  BOOL m_acquire[2] = {};
  CString m_splitter[2], m_filter[2], m_detector[2];
  CBSlider m_diameter;  // micrometres
  int m_channel = 0;
  LONG m_shown[3] = {};  // the current channel's X, Y, Z as shown
  BOOL m_coarse = FALSE;
  Channel m_channels[2];
  Collimator m_visible, m_ultraviolet;
  LONG m_channelCount = 1;
  BOOL m_valid = FALSE, m_updating = FALSE, m_initialised = FALSE, m_restored = FALSE;
  LONG m_countRateMask = 0;
  LONG m_adjustable = 0;  // bit 0 channel 1, bit 1 channel 2
  CCarrierGrid m_grid;    // for the nearest position only
};
