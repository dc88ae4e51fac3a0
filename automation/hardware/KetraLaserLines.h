#pragma once
// CKetraLaserLines: the wrapper of the hardware server's one laser-line
// object. Lines are named by wavelength (nanometres) or by a zero-based
// line index; nothing is selected. Every operation needs the connection
// and answers its neutral value (0, 0.0, FALSE, empty) without it.
//
// Owner: the hardware-server connection or the laser-line automation
// object, by value. Threads: the host's main thread.
#include "automation/core/KetraProxies.h"
#include "automation/core/KqvBase.h"

class CKetraLaserLines : public CKqvBase {
 public:
  CKetraLaserLines() { CKetraLaserLines::Initialize(); }
  ~CKetraLaserLines() override { Detach(); }

  // FALSE, without asking, for a hardware object not bound to the server.
  BOOL Attach(CKqvProxy<IHardware>* hardware) {
    if (!hardware || !hardware->m_lpDispatch) return FALSE;
    Reset();
    owner_ = hardware;
    IDispatch* lines = hardware->get_pLaserLines();
    m_bConnected = AttachItem(&lines_, hardware, lines, "LaserLines");
    if (!m_bConnected && lines) lines->Release();
    return m_bConnected;
  }
  void Detach() {
    DetachObject(&lines_, "LaserLines");
    m_bConnected = FALSE;
  }
  void Initialize() override {
    CKqvBase::Initialize();
    m_strClassName = "CKetraLaserLines";
    owner_ = nullptr;
  }
  void Reset() override { owner_ = nullptr; }

  LONG GetCount() { return m_bConnected ? lines_.lCount() : 0; }
  // The line's wavelength, attenuation, on flag (as the server writes them)
  // and laser name; FALSE for a line index that does not exist.
  BOOL GetLineInfo(LONG index, LONG* wavelength, double* attenuation, SHORT* on, CString* laser);
  BOOL Exists(LONG wavelength) { return m_bConnected ? lines_.bExists(wavelength) != 0 : FALSE; }
  // The line's transmission in percent.
  double GetAttenuation(LONG wavelength) { return m_bConnected ? lines_.dGetChannelPowerPerc(wavelength) : 0.0; }
  // The server's answer is not reported.
  void SetAttenuation(LONG wavelength, double percent) {
    if (m_bConnected) lines_.bSetChannelPowerPerc(wavelength, percent);
  }
  BOOL IsChannelOn(LONG wavelength) { return m_bConnected ? lines_.get_bChannelOn(wavelength) != 0 : FALSE; }
  void SetChannelOn(LONG wavelength, SHORT on) {
    if (m_bConnected) lines_.put_bChannelOn(wavelength, on);
  }
  LONG GetAttenuatorType(LONG wavelength) { return m_bConnected ? lines_.lGetAttenuatorType(wavelength) : 0; }
  BOOL IsLaserOn(LONG wavelength) { return m_bConnected ? lines_.bIsLaserOn(wavelength) != 0 : FALSE; }
  LONG GetPossibleWavelengthMin() { return m_bConnected ? lines_.lPossibleWavelengthMin() : 0; }
  LONG GetPossibleWavelengthMax() { return m_bConnected ? lines_.lPossibleWavelengthMax() : 0; }
  BOOL StoreAOMData() { return m_bConnected ? lines_.bStoreAOMData() != 0 : FALSE; }
  BOOL IsWavelengthTunable(LONG wavelength) {
    return m_bConnected ? lines_.bIsWavelengthTunable(wavelength) != 0 : FALSE;
  }
  LONG GetTunableWavelengthMinimum(LONG wavelength) {
    return m_bConnected ? lines_.lGetTunableWavelengthMinimum(wavelength) : 0;
  }
  LONG GetTunableWavelengthMaximum(LONG wavelength) {
    return m_bConnected ? lines_.lGetTunableWavelengthMaximum(wavelength) : 0;
  }
  BOOL TuneWavelength(LONG wavelength, LONG newWavelength) {
    return m_bConnected ? lines_.bTuneWavelength(wavelength, newWavelength) != 0 : FALSE;
  }
  // The channels of the line indices.
  CString GetChannelStatusFromIndex(LONG index) {
    return m_bConnected ? lines_.strChannelStatusFromIndex(index) : CString();
  }
  LONG GetWavelengthsPerIndex(LONG index) { return m_bConnected ? lines_.lWavelengthsPerIndex(index) : 0; }
  LONG GetWavelengthFromIndexIndex(LONG index, LONG indexInChannel) {
    return m_bConnected ? lines_.lWavelengthFromIndexIndex(index, indexInChannel) : 0;
  }
  BOOL SwitchWavelengthFromIndex(LONG index, LONG newWavelength) {
    return m_bConnected ? lines_.SwitchWavelengthFromIndex(index, newWavelength) != 0 : FALSE;
  }
  LONG GetWavelengthFromIndex(LONG index) { return m_bConnected ? lines_.lWavelengthFromIndex(index) : 0; }
  LONG GetChannelFromIndex(LONG index) { return m_bConnected ? lines_.GetChannelFromIndex(index) : 0; }

  CKqvProxy<ILaserLines>& LinesDriver() { return lines_; }

 private:
  CKqvProxy<IHardware>* owner_ = nullptr;
  CKqvProxy<ILaserLines> lines_;
};
