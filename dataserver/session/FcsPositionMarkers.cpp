/*
 * Draws crosses over an image in one vector overlay, in one of two modes that exclude each other:
 * the FCS server's sample positions in grey with a movable marker in white, or a single large
 * crosshair whose place is kept in the profile. Draw rebuilds the overlay from nothing each time,
 * reading the server through Automation and turning stage positions into pixels through
 * IFcsPositionAccess. The mode setters and Refresh then hand the overlay to the view, while
 * PositionChanged only has the view redraw it.
 */
#include "dataserver/session/FcsPositionMarkers.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "dataserver/calc/ProfileValueTable.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/session/FcsPositionAccess.h"
#include "platform/afx/OleDispatchDriver.h"
#include "platform/com/Dispatch.h"

namespace {

constexpr const char* kSection = "KQVFCS";
const ProfileValue kPositionX{"PositionX", 0.0, -0.001, 0.001, 10};
const ProfileValue kPositionY{"PositionY", 0.0, -0.001, 0.001, 10};
// Calls go out by these numbers with no lookup by name, so they must match the server's own
// dispatch ids.
constexpr DISPID kMeasureParameters = 7, kSampleCarrier = 76, kNumberSamplePositions = 8;
constexpr DISPID kSamplePositionX = 9, kSamplePositionY = 10, kSamplePositionZ = 11;
constexpr int kMaxPositions = 4096;
// An arm is half a line: 20 gives a cross 40 pixels wide.
constexpr double kArm = 20, kCrosshairArm = 4000;  // pixels
const int kGrey = RGB(207, 207, 207), kWhite = RGB(255, 255, 255);

}  // namespace

// The server is held by a reference of its own and may be null; the access object is only borrowed
// and must outlive the markers.
CFcsPositionMarkers::CFcsPositionMarkers(IFcsPositionAccess* access, IDispatch* fcsServer)
    : m_access(access), m_server(fcsServer) {
  if (m_server) m_server->AddRef();
}

CFcsPositionMarkers::~CFcsPositionMarkers() {
  if (m_overlay) m_overlay->DropUse();
  if (m_server) m_server->Release();
}

BOOL CFcsPositionMarkers::EnsureOverlay() {
  if (!m_overlay) m_overlay = new (std::nothrow) CVectorOverlay;
  return m_overlay != nullptr;
}

void CFcsPositionMarkers::LoadPosition() {
  m_x = ReadProfileValue(kSection, kPositionX);
  m_y = ReadProfileValue(kSection, kPositionY);
  // The height is not stored, so a loaded position starts at 0.
  m_z = 0;
}

void CFcsPositionMarkers::SavePosition() {
  WriteProfileValue(kSection, kPositionX, m_x);
  WriteProfileValue(kSection, kPositionY, m_y);
}

BOOL CFcsPositionMarkers::SetSamplePositionMode(BOOL on) {
  if (on) {
    // Cleared before drawing, since Draw leaves out the sample positions while the crosshair is
    // on.
    m_crosshair = FALSE;
    Draw(FALSE);
    if (!EnsureOverlay()) return FALSE;
    if (m_access) {
      m_access->PrepareMarkerView();
      m_access->SetMarkerOverlay(m_overlay);
    }
  } else if (!m_crosshair && m_access) {
    m_access->SetMarkerOverlay(nullptr);
  }
  m_samplePositions = on ? TRUE : FALSE;
  return TRUE;
}

BOOL CFcsPositionMarkers::SetCrosshairMode(BOOL on) {
  if (on) {
    m_samplePositions = FALSE;
    LoadPosition();
    m_crosshair = TRUE;  // drawn as the crosshair
    Draw(FALSE);
    if (!EnsureOverlay()) return FALSE;
    // Lets the next PositionChanged follow the view's marker again.
    m_positionFixed = FALSE;
    if (m_access) {
      m_access->PrepareMarkerView();
      m_access->SetMarkerOverlay(m_overlay);
    }
  } else if (!m_samplePositions && m_access) {
    m_access->SetMarkerOverlay(nullptr);
  }
  m_crosshair = on ? TRUE : FALSE;
  return TRUE;
}

// The position is filled in even with both modes off; the result tells whether a mode is on. Any
// pointer may be null.
BOOL CFcsPositionMarkers::GetPosition(double* x, double* y, double* z) const {
  if (x) *x = m_x;
  if (y) *y = m_y;
  if (z) *z = m_z;
  return m_samplePositions || m_crosshair;
}

void CFcsPositionMarkers::SetPosition(const double* x, const double* y, const double* z) {
  if (x) m_x = *x;
  if (y) m_y = *y;
  if (z) m_z = *z;
  if (m_crosshair && m_access) {
    m_access->ImageToStage(&m_x, &m_y, &m_z, 1);
    SavePosition();
  }
}

int CFcsPositionMarkers::PositionChanged() {
  if (!m_samplePositions && !m_crosshair) return 0;
  // A fixed crosshair keeps its stage position and is only redrawn. Otherwise the view's marker
  // supplies the position, which is saved in crosshair mode alone.
  if (!(m_crosshair && m_positionFixed) && m_access) {
    m_access->ImageToStage(&m_x, &m_y, &m_z, m_crosshair);
    if (m_crosshair) SavePosition();
  }
  Draw(FALSE);
  return m_access ? m_access->MarkersChanged() : 0;
}

int CFcsPositionMarkers::Refresh() {
  if (!m_samplePositions && !m_crosshair) return 1;
  if (!m_access || !m_access->PrepareMarkerView()) return 0;
  if (!EnsureOverlay()) return 0;
  Draw(FALSE);
  return m_access->SetMarkerOverlay(m_overlay);
}

// The mode flags stay set, so a later Refresh brings the markers back.
int CFcsPositionMarkers::Detach() {
  if ((m_samplePositions || m_crosshair) && m_access) m_access->SetMarkerOverlay(nullptr);
  return 1;
}

// Fills the overlay with the numbered form, burns that, then restores the screen form even if the
// first drawing failed.
int CFcsPositionMarkers::BurnIn() {
  const int drawn = Draw(TRUE);
  if (drawn && m_access) m_access->BurnMarkers(m_overlay);
  Draw(FALSE);
  return drawn;
}

BOOL CFcsPositionMarkers::ReadSamplePositions(int& count, double* xs, double* ys, double* zs, int capacity) {
  count = 0;
  try {
    // FALSE leaves the reference with m_server; the two drivers below release theirs on every way
    // out.
    COleDispatchDriver server(m_server, FALSE);
    LPDISPATCH parameters = nullptr;
    server.InvokeHelper(kMeasureParameters, DISPATCH_METHOD, VT_DISPATCH, &parameters, reinterpret_cast<const BYTE*>(VTS_NONE));
    if (!parameters) return FALSE;
    COleDispatchDriver measure(parameters);
    LPDISPATCH carrier = nullptr;
    measure.InvokeHelper(kSampleCarrier, DISPATCH_METHOD, VT_DISPATCH, &carrier, reinterpret_cast<const BYTE*>(VTS_NONE));
    if (!carrier) return FALSE;
    COleDispatchDriver positions(carrier);
    LONG n = 0;
    positions.GetProperty(kNumberSamplePositions, VT_I4, &n);
    // A server reporting 5000 positions with a capacity of 4096 yields the first 4096; a negative
    // count yields none.
    n = std::clamp<LONG>(n, 0, capacity);
    const BYTE* index = reinterpret_cast<const BYTE*>(VTS_I4);
    for (LONG i = 0; i < n; ++i) {
      positions.InvokeHelper(kSamplePositionX, DISPATCH_PROPERTYGET, VT_R8, &xs[i], index, i);
      positions.InvokeHelper(kSamplePositionY, DISPATCH_PROPERTYGET, VT_R8, &ys[i], index, i);
      positions.InvokeHelper(kSamplePositionZ, DISPATCH_PROPERTYGET, VT_R8, &zs[i], index, i);
    }
    count = static_cast<int>(n);
    return TRUE;
  } catch (CException* e) {
    // The server's failure ends the drawing; it is answered, not thrown on.
    e->Delete();
    count = 0;
    return FALSE;
  }
}

// With px 100, py 50 and arm 20 the lines run from 80 to 120 across and from 30 to 70 down, and
// the text starts at 104, 30. Needs an existing overlay, which Draw ensures.
BOOL CFcsPositionMarkers::AddCross(double px, double py, double arm, int number, BOOL numbered, BOOL tag) {
  const OverlayPoint horizontal[2] = {{px - arm, py}, {px + arm, py}};
  const OverlayPoint vertical[2] = {{px, py - arm}, {px, py + arm}};
  if (m_overlay->AddElement(kOverlayLine, horizontal, 2) < 0) return FALSE;
  const int upright = m_overlay->AddElement(kOverlayLine, vertical, 2);
  if (upright < 0) return FALSE;
  // Among several positions the upright line carries the position's number as its label.
  if (tag) m_overlay->SetElementNumber(upright, number);
  if (numbered && tag) {
    char text[16];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(number));
    const OverlayPoint at{px + 4, py - 20};
    if (!m_overlay->AddText(&at, 0, text)) return FALSE;
  }
  return TRUE;
}

int CFcsPositionMarkers::Draw(BOOL numbered) {
  if (!EnsureOverlay()) return 0;
  m_overlay->RemoveAllElements();
  m_overlay->SetColor(kGrey, FALSE);
  if (m_server && !m_crosshair) {
    std::vector<double> xs(kMaxPositions), ys(kMaxPositions), zs(kMaxPositions);
    int count = 0;
    if (!ReadSamplePositions(count, xs.data(), ys.data(), zs.data(), kMaxPositions)) return 0;
    for (int i = 0; i < count; ++i) {
      double px = 0, py = 0, third = 0;
      // A position outside the image is skipped but keeps its number: if the second of three is
      // outside, the crosses carry 1 and 3.
      if (!m_access || !m_access->StageToImage(&px, &py, &third, xs[i], ys[i], zs[i], 0)) continue;
      if (!AddCross(px, py, kArm, i + 1, numbered, count > 1)) return 0;
    }
  }
  // The burnt form of the sample positions leaves out the movable marker.
  if (numbered && m_samplePositions) return 1;
  m_overlay->SetColor(kWhite, FALSE);
  double px = 0, py = 0, third = 0;
  // A marker outside the image still counts as success, as the crosses already added remain valid.
  if (!m_access || !m_access->StageToImage(&px, &py, &third, m_x, m_y, m_z, m_crosshair)) return 1;
  return AddCross(px, py, m_crosshair ? kCrosshairArm : kArm, 0, FALSE, FALSE) ? 1 : 0;
}
