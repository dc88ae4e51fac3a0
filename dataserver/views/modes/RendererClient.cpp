/*
 * Wraps the render window's COM objects for one view and translates between the program's
 * parameter set and the renderer's properties. CreateRenderWindow builds the window, applies the
 * remembered renderer kind and image, and connects the events, which Invoke passes on to the view.
 * TransferRenderSettings and ReadRenderSettings are counterparts and must keep the same units and
 * scale factors. The nested job reports on and stops the current frame through the client's
 * progress object. Without a window, calls that need one fail without an effect on the renderer,
 * so kind and image can be set beforehand.
 */
#include "dataserver/views/modes/RendererClient.h"

#include <cmath>
#include <new>

#include "dataserver/image/ImageDataBridge.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/render3d/RenderC3dParameters.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/volume/Render3dDialogBar.h"
#include "platform/afx/OleLock.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// acos(0) is half of pi, so this is 180 / pi, about 57.296. The parameters hold radians, the
// renderer takes degrees.
const double kDegreesPerRadian = 90.0 / std::acos(0.0);

// Holds one critical section for a scope.
class Locked {
 public:
  // The destructor leaves the section on each return path, which CreateRenderWindow relies on for
  // its early exits.
  explicit Locked(CRITICAL_SECTION& lock) : m_lock(lock) { EnterCriticalSection(&m_lock); }
  ~Locked() { LeaveCriticalSection(&m_lock); }

 private:
  CRITICAL_SECTION& m_lock;
};

// Takes the pointer by reference and clears it, so a second call on the same member does nothing.
template <typename T>
void ReleaseInto(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

}  // namespace

// The caller takes its use with AddRef and ends it with Disconnect; it must not delete the client
// directly.
HRESULT CreateRendererClient(CRendererClient** out) {
  if (!out) return E_POINTER;
  *out = new (std::nothrow) CRendererClient;
  return *out ? S_OK : E_OUTOFMEMORY;
}

CRendererClient::CRendererClient() {
  InitializeCriticalSection(&m_lock);
  AfxOleLockApp();
}

// The events are cut off before the window is released, and the section goes after everything that
// might need it. The application lock taken in the constructor is returned last.
CRendererClient::~CRendererClient() {
  Unadvise();
  ReleaseWindow();
  ReleaseInto(m_dataSource);
  DeleteCriticalSection(&m_lock);
  AfxOleUnlockApp();
}

// Translates the pressed bar button into the renderer's mode number. The numbers do not follow the
// order of the tests, 5 is not used, and 0 is also the answer when no button matches. Mode 2
// matters elsewhere too: it selects the second pair of light angles.
LONG CRendererClient::RenderModeOf(const CRender3dDialogBar& bar) {
  if (bar.IsShadowBack()) return 1;
  if (bar.IsShadowFront()) return 0;
  if (bar.IsShadowAnyView()) return 2;
  if (bar.IsTransparencyBasic()) return 3;
  if (bar.IsSurfaceBasic()) return 6;
  if (bar.IsSurfaceFullResolution()) return 8;
  if (bar.IsTransparencyAdvanced()) return 4;
  if (bar.IsSurfaceAdvanced()) return 7;
  return 0;
}

// Derives the steps from the speed setting and the image size: d is samples plus lines, p the
// planes. Speed 5 on 1024 by 1024 by 201 gives 2048 / 1026 + 1 = 2 and 201 / 201 + 1 = 2, so every
// second element. Speed 9 gives 2048 / 258 + 1 = 8 and 201 / 41 + 1 = 5.
RenderSampling CRendererClient::SamplingFor(int quality, LONG d, LONG p) {
  struct Row {
    LONG budget, xyDivisor, zDivisor;  // divisor 0: every element
  };
  static const Row kRows[] = {{500000, 0, 0},      {300000, 0, 0},     {200000, 0, 0},
                              {100000, 0, 0},      {50000, 1026, 201}, {30000, 770, 151},
                              {20000, 770, 101},   {10000, 514, 81},   {5000, 258, 41}};
  // A setting outside 1 to 9 gets every element and the largest budget, which also protects the
  // table index below.
  if (quality < 1 || quality > 9) return {1000000, 1, 1};
  const Row& row = kRows[quality - 1];
  return {row.budget, row.xyDivisor ? d / row.xyDivisor + 1 : 1, row.zDivisor ? p / row.zDivisor + 1 : 1};
}

STDMETHODIMP CRendererClient::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == DIID_RenderWindowEvents) {
    *object = static_cast<IDispatch*>(this);
    // The reference handed out is counted, as COM requires; all three interfaces are served by the
    // one IDispatch pointer.
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CRendererClient::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_uses)); }

// The count is kept in a local variable because the object may be gone after the delete.
STDMETHODIMP_(ULONG) CRendererClient::Release() {
  const LONG left = InterlockedDecrement(&m_uses);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

// Runs the view's handler directly inside the renderer's call. Other events are accepted and
// ignored, and after Disconnect the cleared view pointer stops this one as well.
STDMETHODIMP CRendererClient::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  if (id == kDispidRenderChanged && m_window && m_view) m_view->OnRenderEvent1();
  return S_OK;
}

// The kind is stored before the window is tried, so a call made too early returns FALSE but still
// takes effect when CreateRenderWindow repeats it.
BOOL CRendererClient::SetRendererKind(LONG kind) {
  m_rendererKind = kind;
  IRenderProperties* properties = nullptr;
  if (!GetRenderProperties(&properties)) return FALSE;
  const HRESULT hr = properties->put_RendererType(kind);
  properties->Release();
  return SUCCEEDED(hr);
}

LONG CRendererClient::GetRendererKind() {
  IRenderProperties* properties = nullptr;
  if (!GetRenderProperties(&properties)) return 0;
  LONG kind = 0;
  if (FAILED(properties->get_RendererType(&kind))) kind = 0;
  properties->Release();
  return kind;
}

// Uses the window that issued the cookie, held by its own reference, since the cookie means
// nothing to another one. Can be called again without effect.
void CRendererClient::Unadvise() {
  if (m_cookie != kNotAdvised && m_advisedTo) yrel::com::Unadvise(m_advisedTo, DIID_RenderWindowEvents, m_cookie);
  m_cookie = kNotAdvised;
  ReleaseInto(m_advisedTo);
}

void CRendererClient::ReleaseWindow() {
  ReleaseInto(m_progress);
  ReleaseInto(m_window);
}

// Replaces an existing window. Failure to create or fill it leaves the client without a window; a
// missing progress object or event connection is tolerated, and the result is still TRUE.
BOOL CRendererClient::CreateRenderWindow(HWND parent) {
  Locked lock(m_lock);
  Unadvise();
  ReleaseWindow();
  IRenderWindow* window = nullptr;
  if (FAILED(CoCreateInstance(CLSID_RenderWindow, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&window))) || !window)
    return FALSE;
  // The member is set before the next call because SetRendererKind reaches the properties through
  // it.
  m_window = window;
  SetRendererKind(m_rendererKind);
  // An image set before the window existed is handed over now, ahead of Create.
  if ((m_dataSource && FAILED(window->SetImage(m_dataSource))) || FAILED(window->Create(parent))) {
    ReleaseWindow();
    return FALSE;
  }
  IDispatch* progress = nullptr;
  if (SUCCEEDED(window->get_Progress(&progress)) && progress) {
    if (FAILED(progress->QueryInterface(IID_PPV_ARGS(&m_progress)))) m_progress = nullptr;
    progress->Release();
  }
  DWORD cookie = 0;
  if (SUCCEEDED(yrel::com::Advise(window, static_cast<IDispatch*>(this), DIID_RenderWindowEvents, &cookie))) {
    m_cookie = cookie;
    m_advisedTo = window;
    // A separate reference for the event connection, given back in Unadvise, so it does not depend
    // on when m_window is released.
    window->AddRef();
  }
  return TRUE;
}

// Each call wraps the store in a new bridge. The use added here passes to m_dataSource, and the
// previous bridge is released. Without a window this succeeds, and the image waits for
// CreateRenderWindow.
BOOL CRendererClient::SetImageData(CImageDataStore* store) {
  CImageDataBridge* bridge = nullptr;
  if (FAILED(CreateImageDataBridge(&bridge)) || !bridge) return FALSE;
  bridge->AddRef();
  bridge->SetStore(store);
  ReleaseInto(m_dataSource);
  m_dataSource = static_cast<IImageDataProvider*>(bridge);
  return !m_window || SUCCEEDED(m_window->SetImage(m_dataSource));
}

// New image data forces a new frame; new settings leave it to the window's change analysis.
BOOL CRendererClient::RequestRender(LONG newData) {
  return m_window && SUCCEEDED(m_window->Update(newData ? VARIANT_TRUE : VARIANT_FALSE));
}

BOOL CRendererClient::PlaceWindow(int x, int y, int cx, int cy, BOOL visible) {
  return m_window && SUCCEEDED(m_window->Move(x, y, cx, cy, visible ? VARIANT_TRUE : VARIANT_FALSE));
}

// The rectangle starts at 0, 0, so right and bottom can be read directly as width and height.
BOOL CRendererClient::GetImageSize(RECT* rect) {
  LONG width = 0, height = 0;
  if (!rect || !m_window || FAILED(m_window->GetViewSize(&width, &height))) return FALSE;
  *rect = RECT{0, 0, width, height};
  return TRUE;
}

// Renders at the window's current size into a new bitmap that the caller must delete. An empty
// window yields null, since no bitmap could be made for it.
HBITMAP CRendererClient::RenderIntoDib() {
  RECT size{};
  if (!GetImageSize(&size) || size.right <= 0 || size.bottom <= 0) return nullptr;
  BITMAPINFO info{};
  // 40 is the size of the header. The positive height makes the rows run from bottom to top, and
  // 24 bits a pixel need no colour table.
  info.bmiHeader = BITMAPINFOHEADER{40, size.right, size.bottom, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dib) return nullptr;
  if (FAILED(m_window->RenderToBitmap(dib))) {
    DeleteObject(dib);
    return nullptr;
  }
  return dib;
}

// On success the caller must release the properties. The output is cleared first, so a failure
// leaves null there.
BOOL CRendererClient::GetRenderProperties(IRenderProperties** out) {
  if (!out) return FALSE;
  *out = nullptr;
  IDispatch* properties = nullptr;
  if (!m_window || FAILED(m_window->get_Properties(&properties)) || !properties) return FALSE;
  const HRESULT hr = properties->QueryInterface(IID_PPV_ARGS(out));
  properties->Release();
  return SUCCEEDED(hr) && *out;
}

// Adds a use for the caller. On failure the output is not written, so the caller should start with
// a null pointer.
BOOL CRendererClient::GetRenderWindow(IRenderWindow** out) {
  if (!out || !m_window) return FALSE;
  m_window->AddRef();
  *out = m_window;
  return TRUE;
}

// Sends the whole parameter set to the render window but requests no frame; the caller does that.
// The results of the single puts are not checked, so TRUE means that the inputs and the properties
// were available.
BOOL CRendererClient::TransferRenderSettings(CRenderC3dParameters* parameters, CRender3dDialogBar* bar,
                                             CSliceDialogBar* slices, CImageDataStore* store) {
  IRenderProperties* p = nullptr;
  if (!parameters || !bar || !slices || !store || !GetRenderProperties(&p)) return FALSE;
  const RenderC3dGlobals g = parameters->GetGlobals();
  const LONG mode = RenderModeOf(*bar);
  p->put_RenderMode(mode);
  // The view gives this slider the range of the time points, starting at 0, so its position is the
  // index.
  p->put_TimeIndex(slices->GetSecondSliderPos());
  p->put_DrawBackground(g.drawCanvas ? VARIANT_TRUE : VARIANT_FALSE);
  p->put_BackgroundDistance(g.backgroundDistance);
  p->put_BackgroundColor(g.backgroundColor);
  p->put_Roughness(g.roughness);
  p->put_Brightness(g.brightness);
  p->put_LightDistance(g.lightDistance);
  // The shadow mode with a free view has its own light direction, so that changing it leaves the
  // other modes' light alone. ReadRenderSettings makes the same choice.
  const bool shadow = mode == 2;
  p->put_LightAzimut((shadow ? g.shadowLightAzimut : g.lightAzimut) * kDegreesPerRadian);
  p->put_LightElongation((shadow ? g.shadowLightElongation : g.lightElongation) * kDegreesPerRadian);

  const CImageGeometry geometry = store->GetGeometry();
  const RenderSampling sampling =
      SamplingFor(bar->GetSpeed(), static_cast<LONG>(geometry.m_nSamples + geometry.m_nLines),
                  static_cast<LONG>(geometry.m_nPlanes));
  p->put_StepX(sampling.stepXY);
  p->put_StepY(sampling.stepXY);
  p->put_StepZ(sampling.stepZ);
  p->put_SurfaceDetailLimit(sampling.budget);

  // A distance of 4 gives a zoom of 0.25; a distance of 0 gives 0 and avoids the division.
  p->put_ProjectionDistance(g.projectionDistance);
  // The reciprocal goes in as the zoom, after the distance whose put resets it.
  p->put_ProjectionZoom(g.projectionDistance != 0 ? 1.0 / g.projectionDistance : 0.0);
  p->put_ViewAngle(g.projectionAngle * kDegreesPerRadian);

  const LONG channels = static_cast<LONG>(geometry.m_nChannels);
  CChannelColorTable* colours = nullptr;
  if (!store->GetChannelColorTable(&colours)) colours = nullptr;
  const BOOL useChannelColours = channels > 1 ? g.useChannelColorsMulti : g.useChannelColorsSingle;
  for (LONG i = 0; i < channels; ++i) {
    // The mask keeps the three colour bytes. A channel whose display colour is black is switched
    // off in the rendering; without a colour table each channel counts as white and stays on.
    const ULONG display = colours ? static_cast<ULONG>(colours->GetChannelColor(i)) & 0xFFFFFF : 0xFFFFFF;
    p->put_ChannelEnabled(i, display != 0 ? VARIANT_TRUE : VARIANT_FALSE);
    const RenderC3dChannel c = parameters->GetChannel(i);
    // With channel colours in use, the display colour replaces all three material colours at once;
    // otherwise each comes from the channel's own settings.
    p->put_ChannelColor(i, useChannelColours ? display : c.materialDiffuseColor);
    p->put_AmbientLightColor(i, useChannelColours ? display : c.materialAmbientColor);
    p->put_DirectionalLightColor(i, useChannelColours ? display : c.materialSpecularColor);
    // The renderer's scale is four times that of the parameters: 0.5 goes out as 2, and
    // ReadRenderSettings divides it by 4 again.
    p->put_Shininess(i, c.materialShininess * 4);
    p->put_AmbientLightIntensity(i, c.materialAmbient);
    p->put_DirectionalLightIntensity(i, c.materialSpecular);
    p->put_TransparencyAscent(i, c.transparencyAscent);
    p->put_TransparencyOffset(i, c.transparencyOffset);
    p->put_TransparencyMaximum(i, c.transparencyMaximum);
    p->put_LowerThreshold(i, c.threshold);
  }
  if (colours) colours->DropUse();
  p->Release();
  return TRUE;
}

// The global values are taken all together or not at all, while a channel value that cannot be
// read keeps its old setting. The parameters therefore never hold half a set of globals.
BOOL CRendererClient::ReadRenderSettings(CRenderC3dParameters* parameters, CImageDataStore* store) {
  IRenderProperties* p = nullptr;
  if (!parameters || !store || !GetRenderProperties(&p)) return FALSE;
  RenderC3dGlobals g = parameters->GetGlobals();
  LONG mode = 0;
  VARIANT_BOOL canvas = 0;
  COLORREF background = 0;
  double azimuth = 0, elevation = 0, angle = 0;
  const bool read = SUCCEEDED(p->get_RenderMode(&mode)) && SUCCEEDED(p->get_DrawBackground(&canvas)) &&
                    SUCCEEDED(p->get_BackgroundDistance(&g.backgroundDistance)) &&
                    SUCCEEDED(p->get_BackgroundColor(&background)) && SUCCEEDED(p->get_Roughness(&g.roughness)) &&
                    SUCCEEDED(p->get_Brightness(&g.brightness)) && SUCCEEDED(p->get_LightDistance(&g.lightDistance)) &&
                    SUCCEEDED(p->get_LightAzimut(&azimuth)) && SUCCEEDED(p->get_LightElongation(&elevation)) &&
                    SUCCEEDED(p->get_ProjectionDistance(&g.projectionDistance)) &&
                    SUCCEEDED(p->get_ViewAngle(&angle));
  // The values read so far are in the local copy, so leaving here changes nothing in the
  // parameters.
  if (!read) {
    p->Release();
    return FALSE;
  }
  g.drawCanvas = canvas ? 1 : 0;
  g.backgroundColor = static_cast<COLORREF>(background);
  (mode == 2 ? g.shadowLightAzimut : g.lightAzimut) = azimuth / kDegreesPerRadian;
  (mode == 2 ? g.shadowLightElongation : g.lightElongation) = elevation / kDegreesPerRadian;
  g.projectionAngle = angle / kDegreesPerRadian;
  parameters->SetGlobals(g);

  const LONG channels = static_cast<LONG>(store->GetGeometry().m_nChannels);
  const BOOL useChannelColours = channels > 1 ? g.useChannelColorsMulti : g.useChannelColorsSingle;
  for (LONG i = 0; i < channels; ++i) {
    RenderC3dChannel c = parameters->GetChannel(i);
    COLORREF colour = 0;
    double value = 0;
    // While channel colours are in use, the window holds the display colours. Reading them back
    // would overwrite the material colours the user chose.
    if (!useChannelColours) {
      if (SUCCEEDED(p->get_ChannelColor(i, &colour))) c.materialDiffuseColor = colour;
      if (SUCCEEDED(p->get_AmbientLightColor(i, &colour))) c.materialAmbientColor = colour;
      if (SUCCEEDED(p->get_DirectionalLightColor(i, &colour))) c.materialSpecularColor = colour;
    }
    if (SUCCEEDED(p->get_Shininess(i, &value))) c.materialShininess = value / 4;
    if (SUCCEEDED(p->get_AmbientLightIntensity(i, &value))) c.materialAmbient = value;
    if (SUCCEEDED(p->get_DirectionalLightIntensity(i, &value))) c.materialSpecular = value;
    if (SUCCEEDED(p->get_TransparencyAscent(i, &value))) c.transparencyAscent = value;
    if (SUCCEEDED(p->get_TransparencyOffset(i, &value))) c.transparencyOffset = value;
    if (SUCCEEDED(p->get_TransparencyMaximum(i, &value))) c.transparencyMaximum = value;
    if (SUCCEEDED(p->get_LowerThreshold(i, &value))) c.threshold = value;
    parameters->SetChannel(i, c);
  }
  p->Release();
  return TRUE;
}

// The client may be deleted by the last call, so nothing may touch a member after it. Events and
// the view pointer are dealt with first, in case others still hold a use.
void CRendererClient::Disconnect() {
  Unadvise();
  m_view = nullptr;
  Release();
}

// ---- the render job ----

BOOL CRendererClient::RenderJob::RequestStop() {
  return m_owner.m_progress && SUCCEEDED(m_owner.m_progress->put_Abort(VARIANT_TRUE));
}

// Without a progress object, or if the query fails, the job counts as finished, so nobody waits
// for a frame that cannot report its end.
BOOL CRendererClient::RenderJob::IsFinished() const {
  VARIANT_BOOL idle = VARIANT_TRUE;
  if (!m_owner.m_progress || FAILED(m_owner.m_progress->get_Finished(&idle))) return TRUE;
  return idle != 0;
}

// The pointer belongs to m_name and is good until the next call changes it. If the text cannot be
// read, the previous one is returned.
const char* CRendererClient::RenderJob::GetName() {
  BSTR text = nullptr;
  if (m_owner.m_progress && SUCCEEDED(m_owner.m_progress->get_Text(&text))) {
    m_name = yrel::com::BstrToUtf8(text);
    SysFreeString(text);
  }
  return m_name.c_str();
}

double CRendererClient::RenderJob::GetProgressFraction() {
  double fraction = 0;
  if (!m_owner.m_progress || FAILED(m_owner.m_progress->get_Fraction(&fraction))) return 0;
  return fraction;
}

BOOL CRendererClient::RenderJob::GetProgressText(char* text, int size) {
  if (!text || size <= 0) return FALSE;
  const std::string name = GetName();
  // A long text is cut to fit, and the size includes the closing zero: with size 5, "Rendering"
  // becomes "Rend". An empty name writes an empty string and returns FALSE.
  std::snprintf(text, static_cast<size_t>(size), "%s", name.c_str());
  return !name.empty();
}
