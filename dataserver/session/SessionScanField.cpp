/*
 * Rewrites the session recording's scan field from a source recording plus either an area or one
 * side length, both in metres. Each setter resolves the session through Target, opens a geometry
 * hold, and lets the source's kind choose scanner arithmetic (samples, lines, zoom) or camera
 * arithmetic (frame pixels). FollowScanMode and then Announce finish the change. A source of
 * neither kind skips the arithmetic but still goes through those last two steps.
 */
#include "dataserver/session/SessionScanField.h"

#include <algorithm>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/ScanFieldGeometry.h"
#include "platform/base/Utf8.h"

namespace {

constexpr DWORD kNoScanParameters = 0x12000D46;
// Lower bound for spacings and lengths; zero and negative values fall below it too, which keeps
// them out of the divisions.
constexpr double kSmallest = 1e-10;

bool IsMode(COleRecording* recording, const char* mode) {
  return yrel::platform::EqualNoCaseUtf8(static_cast<const char*>(recording->GetScanMode()), mode);
}

// Metres per sample and per line.
double SampleMetres(COleRecording* recording) { return recording->GetSampleSpacing() * 1e-6; }
double LineMetres(COleRecording* recording) { return recording->GetLineSpacing() * 1e-6; }

}  // namespace

// The source is only tested for null; what comes back is the session recording to write to. The
// message is already reported on null, so callers just return FALSE.
COleRecording* CSessionScanFieldPart::Target(COleRecording* source) const {
  COleRecording* session = m_root.GetSessionRecording();
  if (source && session) return session;
  ReportMessage(kNoScanParameters);
  return nullptr;
}

BOOL CSessionScanFieldPart::Refuse() {
  ReportMessage(kNoScanParameters);
  return FALSE;
}

// Does nothing, special mode included, while the session scans or is already in Stack or Plane.
// Otherwise a Stack source gives Stack and any other mode gives Plane.
void CSessionScanFieldPart::FollowScanMode(COleRecording* session, COleRecording* source, BOOL special) const {
  if (session->IsScanning() || IsMode(session, "Stack") || IsMode(session, "Plane")) return;
  session->SetScanMode(IsMode(source, "Stack") ? "Stack" : "Plane");
  if (special) session->SetSpecialScanMode(static_cast<const char*>(source->GetSpecialScanMode()));
}

// Runs after the last setter, while the caller's geometry hold is still in scope.
BOOL CSessionScanFieldPart::Announce(COleRecording* session, LONG event) const {
  session->NotifyParametersChanged();
  m_root.ThrowEvent(event, 0);
  m_root.PublishScanGeometry();
  return TRUE;
}

BOOL CSessionScanFieldPart::SetScanFieldFromArea(COleRecording* source, double rotation, double centreX,
                                                 double centreY, double width, double height, BOOL reuse,
                                                 BOOL keepFrameSize) {
  COleRecording* session = Target(source);
  if (!session) return FALSE;
  // The field is published once, complete, when it is announced.
  CDarvoSessionRoot::CScanGeometryHold hold(m_root);
  if (source->IsScannerRecording()) {
    // With keepFrameSize the session's own samples, spacing and zoom are the reference; otherwise
    // the source's are, and its frame size is copied below.
    COleRecording* frame = keepFrameSize ? session : source;
    const long samples = frame->GetSamplesPerLine(), lines = frame->GetLinesPerPlane();
    const double fieldWidth = samples * SampleMetres(frame), fieldHeight = lines * LineMetres(frame);
    // Tested before the first setter, so a refusal leaves the session as it was.
    if (fieldWidth < kSmallest || fieldHeight < kSmallest || width < kSmallest || height < kSmallest) return Refuse();
    // Mean of the two side ratios: an area of 50 by 30 on a field of 100 by 100 gives (0.3 + 0.5)
    // / 2 = 0.4.
    const double scale = (height / fieldHeight + width / fieldWidth) / 2;
    const double zoomX = scanfield::ScaledZoom(frame->GetZoomX(), scale);
    const double zoomY = scanfield::ScaledZoom(frame->GetZoomY(), scale);
    if (!keepFrameSize) {
      session->SetSamplesPerLine(samples);
      session->SetLinesPerPlane(lines);
    }
    session->SetRotation(rotation);
    // Metres to micrometres, the reverse of the 1e-6 in SampleMetres.
    session->SetSample0X(centreX * 1e6);
    session->SetSample0Y(centreY * 1e6);
    session->SetZoomX(zoomX);
    session->SetZoomY(zoomY);
  } else if (source->IsCameraRecording()) {
    const double sample = SampleMetres(source), line = LineMetres(source);
    if (sample < kSmallest || line < kSmallest || width < kSmallest || height < kSmallest) return Refuse();
    // In doubles first: a wide field over a tiny spacing must not wrap.
    const long w = static_cast<long>(std::min<double>(source->GetCameraFrameWidth(), width / sample));
    const long h = static_cast<long>(std::min<double>(source->GetCameraFrameHeight(), height / line));
    // Width rounds down to a multiple of 4 and height to an even number, never to zero: 1023
    // becomes 1020, 3 becomes 4.
    session->SetCameraFrameWidth(w / 4 * 4 > 0 ? w / 4 * 4 : 4);
    session->SetCameraFrameHeight(h / 2 * 2 > 0 ? h / 2 * 2 : 2);
    // Camera offsets are counted in pixels, not micrometres.
    session->SetCameraOffsetX(centreX / sample);
    session->SetCameraOffsetY(centreY / line);
  }
  FollowScanMode(session, source, TRUE);
  // A reuse requested during a scan is announced as a crop change instead.
  return Announce(session, reuse && !session->IsScanning() ? eRootReuse : eRootCropAreaChanged);
}

BOOL CSessionScanFieldPart::SetSide(COleRecording* source, double length, bool width) {
  COleRecording* session = Target(source);
  if (!session) return FALSE;
  // The field is published once, complete, when it is announced.
  CDarvoSessionRoot::CScanGeometryHold hold(m_root);
  if (source->IsScannerRecording()) {
    // Source only selects the branch here; the sizes come from the session, clamped above zero
    // because they end up as divisors or factors.
    const long samples = std::max(1L, session->GetSamplesPerLine());
    const long lines = std::max(1L, session->GetLinesPerPlane());
    const double sample = std::max(1e-20, SampleMetres(session)), line = std::max(1e-20, LineMetres(session));
    const double zoomX = std::max(1e-6, session->GetZoomX()), zoomY = std::max(1e-6, session->GetZoomY());
    double factor = 1;
    if (width) {
      const long n = scanfield::FrameWidthForLength(length, sample);
      // Zoom follows the longer side, before over after: from 512 by 512, a width of 1024 gives
      // 0.5, while 256 gives 1 because the lines still measure 512.
      factor = static_cast<double>(std::max(samples, lines)) / std::max(n, lines);
      session->SetSamplesPerLine(n);
    } else {
      const long n = scanfield::LinesForLength(length, line);
      factor = static_cast<double>(std::max(samples, lines)) / std::max(samples, n);
      session->SetLinesPerPlane(n);
    }
    session->SetZoomX(zoomX * factor);
    session->SetZoomY(zoomY * factor);
  } else if (source->IsCameraRecording()) {
    // The session's spacing converts the length, with the source's frame size passed alongside.
    if (width)
      session->SetCameraFrameWidth(
          scanfield::CameraWidthForLength(length, SampleMetres(session), source->GetCameraFrameWidth()));
    else
      session->SetCameraFrameHeight(
          scanfield::CameraHeightForLength(length, LineMetres(session), source->GetCameraFrameHeight()));
  }
  // FALSE leaves the session's special scan mode untouched.
  FollowScanMode(session, source, FALSE);
  return Announce(session, eRootCropAreaChanged);
}

BOOL CSessionScanFieldPart::SetFrameWidthFromLength(COleRecording* source, double length) {
  return SetSide(source, length, true);
}

BOOL CSessionScanFieldPart::SetLinesFromLength(COleRecording* source, double length) {
  return SetSide(source, length, false);
}
