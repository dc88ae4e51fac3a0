#pragma once
// CFcsPositionMarkers: the FCS measurement positions drawn as crosses into
// a marker overlay of the current image window. In sample-position mode
// every position of the FCS display server's sample carrier shows as a
// light grey cross (with its number when there are several); in crosshair
// mode one white crosshair spans the image at the current position, which
// the profile section "KQVFCS" keeps between sessions. At most one mode is
// on. Positions in stage coordinates (metres).
//
// Owner: the session root, which makes it on the first FCS member call and
// deletes it at its end. Threads: the main thread. A failed call into the
// FCS display server makes the operation answer 0; nothing is thrown.
#include "platform/base/WinTypes.h"

struct IDispatch;
class CVectorOverlay;
class IFcsPositionAccess;

class CFcsPositionMarkers {
 public:
  // Neither is counted by the caller: the markers take a reference of the
  // server (may be null) and use the access while they live.
  CFcsPositionMarkers(IFcsPositionAccess* access, IDispatch* fcsServer);
  ~CFcsPositionMarkers();
  CFcsPositionMarkers(const CFcsPositionMarkers&) = delete;
  CFcsPositionMarkers& operator=(const CFcsPositionMarkers&) = delete;

  BOOL SetSamplePositionMode(BOOL on);
  BOOL SetCrosshairMode(BOOL on);
  void SetPositionFixed(BOOL fixed) { m_positionFixed = fixed ? TRUE : FALSE; }
  BOOL IsSamplePositionMode() const { return m_samplePositions; }
  BOOL IsCrosshairMode() const { return m_crosshair; }
  BOOL IsPositionFixed() const { return m_positionFixed; }
  // Copies the position (outputs may be null); TRUE while a mode is on.
  BOOL GetPosition(double* x, double* y, double* z) const;
  // Stores the given values; in crosshair mode takes the view's marker
  // position and keeps it in the profile.
  void SetPosition(const double* x, const double* y, const double* z);
  // The view's marker moved: 0 with both modes off, else the view's answer.
  int PositionChanged();
  // The view's mouse left the marker mode: TRUE while a mode is on (the
  // client is told, so that it can show or take up the selection again).
  BOOL AcceptCursorModeChange() const { return m_samplePositions || m_crosshair; }
  // Draws again and hands the overlay to the view: 1 with both modes off,
  // else 0 when the view is not ready or does not take the overlay.
  int Refresh();
  int Detach();
  // Draws the numbered marks permanently into the image's overlay.
  int BurnIn();
  void SwitchOff() { SetSamplePositionMode(FALSE); }
  CVectorOverlay* GetOverlay() const { return m_overlay; }
  // The image axis state of the session recording's hardware (exchanged X
  // and Y, mirrored X, mirrored Y), handed over when the hardware boots; 0
  // each until then.
  void SetImageAxisState(long exchangeXY, long mirrorX, long mirrorY) {
    m_exchangeXY = exchangeXY, m_mirrorX = mirrorX, m_mirrorY = mirrorY;
  }
  void GetImageAxisState(long* exchangeXY, long* mirrorX, long* mirrorY) const {
    if (exchangeXY) *exchangeXY = m_exchangeXY;
    if (mirrorX) *mirrorX = m_mirrorX;
    if (mirrorY) *mirrorY = m_mirrorY;
  }

 private:
  BOOL EnsureOverlay();
  int Draw(BOOL numbered);
  // The carrier's positions; FALSE when the server failed.
  BOOL ReadSamplePositions(int& count, double* xs, double* ys, double* zs, int capacity);
  BOOL AddCross(double px, double py, double arm, int number, BOOL numbered, BOOL tag);
  void LoadPosition();
  void SavePosition();

  IFcsPositionAccess* m_access;
  IDispatch* m_server = nullptr;     // one reference
  CVectorOverlay* m_overlay = nullptr;  // one use
  BOOL m_samplePositions = FALSE;
  BOOL m_crosshair = FALSE;
  BOOL m_positionFixed = FALSE;
  double m_x = 0, m_y = 0, m_z = 0;  // metres
  long m_exchangeXY = 0, m_mirrorX = 0, m_mirrorY = 0;
};
