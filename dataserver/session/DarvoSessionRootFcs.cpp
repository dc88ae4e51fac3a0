// The IDarvo members of the FCS position markers: the sample-position and
// crosshair modes, the crosshair lock, the current coordinates and the
// overlay refresh and burn-in. A failure of the FCS display server answers
// FALSE; no automation exception reaches the client.
#include <new>

#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/FcsPositionAccess.h"
#include "dataserver/session/FcsPositionMarkers.h"
#include "interfaces/fcsdisplay/ICorvisto.h"

namespace {
// Automation's TRUE has all bits set. A script's bitwise Not turns -1 into 0, while Not 1 would
// give -2, which still counts as true.
constexpr SHORT kTrue = -1, kFalse = 0;
// Any nonzero BOOL becomes exactly -1, so a value such as 1 never reaches the client as it is.
SHORT Flag(BOOL value) { return value ? kTrue : kFalse; }
}  // namespace

// Builds the markers on first use, and EnsureCorvisto is called only at that moment. After a
// failed allocation the member stays null and the next call tries again, which is why each caller
// tests the pointer.
CFcsPositionMarkers* CDarvoSessionRoot::EnsureFcsMarkers() {
  if (!m_pFcsMarkers) m_pFcsMarkers.reset(new (std::nothrow) CFcsPositionMarkers(&m_fcsPositionAccess, EnsureCorvisto()));
  return m_pFcsMarkers.get();
}

// Even this read creates the markers if they do not exist yet. When they cannot be created, the
// mode reads as FALSE with S_OK.
STDMETHODIMP CDarvoSessionRoot::get_FcsSelectKqvImagePositions(SHORT* value) {
  if (!value) return E_POINTER;
  CFcsPositionMarkers* markers = EnsureFcsMarkers();
  *value = Flag(markers && markers->IsSamplePositionMode());
  return S_OK;
}

// Comparing with 0 lets a client switch the mode on with 1 as well as with -1. Without markers the
// request is dropped and the answer is still S_OK.
STDMETHODIMP CDarvoSessionRoot::put_FcsSelectKqvImagePositions(SHORT value) {
  if (CFcsPositionMarkers* markers = EnsureFcsMarkers()) markers->SetSamplePositionMode(value != 0);
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::get_FcsSelectKqvCorsshair(SHORT* value) {
  if (!value) return E_POINTER;
  CFcsPositionMarkers* markers = EnsureFcsMarkers();
  *value = Flag(markers && markers->IsCrosshairMode());
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::put_FcsSelectKqvCorsshair(SHORT value) {
  if (CFcsPositionMarkers* markers = EnsureFcsMarkers()) markers->SetCrosshairMode(value != 0);
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::get_FcsSelectKqvCorsshairLock(SHORT* value) {
  if (!value) return E_POINTER;
  CFcsPositionMarkers* markers = EnsureFcsMarkers();
  *value = Flag(markers && markers->IsPositionFixed());
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::put_FcsSelectKqvCorsshairLock(SHORT value) {
  if (CFcsPositionMarkers* markers = EnsureFcsMarkers()) markers->SetPositionFixed(value != 0);
  return S_OK;
}

// Passes null for the three coordinates because only the answer matters here: whether there is a
// position at all.
STDMETHODIMP CDarvoSessionRoot::FcsCanAddKqvPositions(SHORT* result) {
  if (!result) return E_POINTER;
  CFcsPositionMarkers* markers = EnsureFcsMarkers();
  *result = Flag(markers && markers->GetPosition(nullptr, nullptr, nullptr));
  return S_OK;
}

// A client should read the coordinates only when the result is TRUE. If the markers cannot be
// created, the three variables are left as the client set them.
STDMETHODIMP CDarvoSessionRoot::FcsGetKqvCoordinates(DOUBLE* PositionX, DOUBLE* PositionY, DOUBLE* PositionZ,
                                                     SHORT* result) {
  if (!result) return E_POINTER;
  CFcsPositionMarkers* markers = EnsureFcsMarkers();
  *result = Flag(markers && markers->GetPosition(PositionX, PositionY, PositionZ));
  return S_OK;
}

// Gives the client no sign of whether anything was drawn, since S_OK is also the answer when there
// are no markers.
STDMETHODIMP CDarvoSessionRoot::FcsBurnKqvCoordinatesToOverlay() {
  if (CFcsPositionMarkers* markers = EnsureFcsMarkers()) markers->BurnIn();
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::FcsUpdateKqvCoordinatesToOverlay() {
  if (CFcsPositionMarkers* markers = EnsureFcsMarkers()) markers->Refresh();
  return S_OK;
}
