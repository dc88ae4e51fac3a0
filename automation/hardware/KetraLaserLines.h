#pragma once
// CKetraLaserLines: the wrapper of the hardware server's laser-line object.
// It has no devices to select: attaching binds the object and nothing more.
// The members come with the laser-line automation object.
//
// Owner: the hardware-server connection. Threads: the host's main thread.
#include "automation/core/KetraProxies.h"
#include "automation/core/KqvBase.h"

class CKetraLaserLines : public CKqvBase {
 public:
  CKetraLaserLines() { CKetraLaserLines::Initialize(); }
  ~CKetraLaserLines() override { Detach(); }

  BOOL Attach(CKqvProxy<IHardware>* hardware) {
    if (!hardware) return FALSE;
    IDispatch* lines = hardware->get_pLaserLines();
    m_bConnected = AttachItem(&lines_, hardware, lines, "LaserLines");
    if (!m_bConnected && lines) lines->Release();
    return m_bConnected;
  }
  void Detach() {
    DetachObject(&lines_, "LaserLines");
    m_bConnected = FALSE;
  }
  LONG GetCount() { return m_bConnected ? lines_.lCount() : 0; }
  void Initialize() override {
    CKqvBase::Initialize();
    m_strClassName = "CKetraLaserLines";
  }
  CKqvProxy<ILaserLines>& LinesDriver() { return lines_; }

 private:
  CKqvProxy<ILaserLines> lines_;
};
