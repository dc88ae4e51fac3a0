/*
 * Hosts one render window frame at a time behind COM calls and keeps what has to outlive it.
 * Construction loads the user options, FinalConstruct builds the aggregated inner objects, and
 * Create joins a new frame to them, to the image and to the event target. Later calls take m_lock,
 * find the frame and pass the work on; those that need a living window go through RequireFrame,
 * while others answer with a default when there is no frame. FinalRelease unbinds the inner
 * objects before the destructor deletes the frame.
 */
#include "dataserver/render3d/com/RenderWindow.h"

#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/com/RenderProgressForwarder.h"
#include "dataserver/render3d/com/RenderProperties.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/windows/RendererDescription.h"
#include "dataserver/render3d/windows/SurfaceMeshDataObject.h"
#include "interfaces/render3d/RenderWindowEvents.h"
#include "platform/com/Enumerators.h"
#include "platform/win/WinUser.h"

namespace {

// An aggregated inner object of T inside outer: its own IUnknown and the object.
template <class T>
HRESULT MakeInner(IUnknown* outer, IUnknown** inner, T** object) {
  // CreateInstance hands back an object with no reference counted, so the AddRef below makes the
  // single one that ReleaseInner gives up. The pointer put into *object is borrowed: it points
  // inside the aggregate and is valid only while *inner is held.
  CComAggObject<T>* made = nullptr;
  if (FAILED(CComAggObject<T>::CreateInstance(outer, &made)) || !made) return RecordOutOfMemory();
  made->AddRef();
  *inner = static_cast<IUnknown*>(made);
  *object = &made->m_contained;
  return S_OK;
}

void ReleaseInner(IUnknown*& inner) {
  if (inner) inner->Release();
  inner = nullptr;
}

// E_UNEXPECTED's text has no insert to say what was refused.
HRESULT Refused() { return RecordError(E_UNEXPECTED); }

}  // namespace

// Both the reference and the count nest: with two scopes open m_busy is 2, and Create and SetImage
// stay refused until both have closed.
class CRenderWindow::BusyScope {
 public:
  explicit BusyScope(CRenderWindow* owner) : m_owner(owner) {
    m_owner->GetUnknown()->AddRef();
    ++m_owner->m_busy;
  }
  ~BusyScope() {
    // The count drops first because the Release after it may destroy the owner, m_busy included.
    --m_owner->m_busy;
    m_owner->GetUnknown()->Release();
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  CRenderWindow* m_owner;
};

CRenderWindow::CRenderWindow() : ISharedLockImpl(&m_lock), m_events(&ContainerOf, this) { m_settings.Load(); }

CRenderWindow::~CRenderWindow() {
  // The frame was given m_events and the image's object, so it is deleted here, while those
  // members still exist, and not left to member destruction.
  delete m_frame;
  m_frame = nullptr;
  m_image.Attach(nullptr);
}

IConnectionPointContainer* CRenderWindow::ContainerOf(void* owner) {
  // The cast goes through CRenderWindow because the interface is not the first base: casting the
  // void pointer straight to it would skip the offset. The owner must therefore be passed as a
  // CRenderWindow pointer, as the constructor does.
  return static_cast<IConnectionPointContainer*>(static_cast<CRenderWindow*>(owner));
}

HRESULT CRenderWindow::FinalConstruct() {
  // When this object is itself aggregated, the inner objects must answer to the outermost
  // IUnknown, or a client could reach two identities for one object.
  IUnknown* outer = m_pOuterUnknown ? m_pOuterUnknown : GetUnknown();
  if (FAILED(MakeInner(outer, &m_propertiesInner, &m_properties))) return E_OUTOFMEMORY;
  if (FAILED(MakeInner(outer, &m_progressInner, &m_progress))) return E_OUTOFMEMORY;
  if (HRESULT hr = m_progress->EnsureProgress(); FAILED(hr)) return hr;
  // No frame exists yet, so the properties object starts on the saved settings; edits made before
  // the first Create reach the frame from there.
  m_properties->Attach(&m_saved, &m_lock);
  if (FAILED(MakeInner(outer, &m_meshesInner, &m_meshes))) return E_OUTOFMEMORY;
  return S_OK;
}

void CRenderWindow::FinalRelease() {
  // Unbinding comes first, so that no inner object keeps a pointer to the settings, the surfaces
  // or the lock. The typed pointers are cleared before the releases because they point into the
  // objects being released. Each step accepts null, which covers a FinalConstruct that stopped
  // halfway.
  if (m_properties) m_properties->Attach(nullptr, nullptr);
  if (m_meshes) m_meshes->Bind(nullptr, nullptr);
  m_properties = nullptr;
  m_progress = nullptr;
  m_meshes = nullptr;
  ReleaseInner(m_propertiesInner);
  ReleaseInner(m_progressInner);
  ReleaseInner(m_meshesInner);
}

void CRenderWindow::AttachProperties() {
  // Chooses by m_frame, so it has to run after each change of that pointer; otherwise the
  // properties object would go on writing to the settings of a frame no longer in use.
  if (m_properties) m_properties->Attach(m_frame ? m_frame->GetPropertyData() : &m_saved, &m_lock);
}

CRenderWindowFrame* CRenderWindow::RequireFrame() {
  // A frame object can outlast its window, for instance when the host destroys the parent, so the
  // pointer alone is not enough. Callers hold m_lock, which keeps the frame in place after this
  // returns.
  if (m_frame && IsWindow(m_frame->GetWindow())) return m_frame;
  RecordError(kErrNoRenderWindow);
  return nullptr;
}

void CRenderWindow::HandSettingsTo(CRenderWindowFrame* frame) {
  using S = CRenderWindowSettings;
  // Covers the same options as the switch in PutUserFlag, plus the ratio; a new option has to be
  // added in both places to reach new and existing frames alike.
  frame->SetBenchmarkDisplay(m_settings.GetFlag(S::kBenchmarkDisplay));
  frame->SetDetailsDisplay(m_settings.GetFlag(S::kDetailsDisplay));
  frame->SetUseDisplayLists(m_settings.GetFlag(S::kHwUseDisplayLists));
  frame->SetEnableTexturesIA(m_settings.GetFlag(S::kHwEnableTexturesIA));
  frame->SetEnablePaletteTextures(m_settings.GetFlag(S::kHwEnablePaletteTextures));
  frame->SetUseXyTexturesOnly(m_settings.GetFlag(S::kHwUseXyTexturesOnly));
  frame->SetEnable3DTextures(m_settings.GetFlag(S::kHwEnable3DTextures));
  frame->SetEnable3DTextureInterpolation(m_settings.GetFlag(S::kHwEnable3DTextureInterpolation));
  frame->SetVideoMemoryRatio(m_settings.GetRatio());
}

HRESULT CRenderWindow::Create(HWND parent) {
  // Tested before the lock is taken: RenderToBitmap and Update keep the exclusive hold for their
  // whole run, so a call made meanwhile would meet that hold instead of being refused.
  if (m_busy) return Refused();
  CExclusiveGuard hold(&m_lock);
  // A null parent is let through to the frame. A bad handle is turned away before the old frame is
  // touched, so that view survives the failed call.
  if (parent && !IsWindow(parent)) return RecordError(E_INVALIDARG);
  if (m_frame) {
    // The settings are taken out first, then everything that points into the old frame is cut
    // loose, and only then is it deleted. m_frame must be null before AttachProperties so that it
    // picks m_saved. If the allocation below fails, the settings are still in m_saved with the
    // properties object bound to them.
    m_saved.TakeFrom(m_frame->GetPropertyData());
    if (m_meshes) m_meshes->Bind(nullptr, nullptr);
    m_frame->SetEventTarget(nullptr);
    CRenderWindowFrame* old = m_frame;
    m_frame = nullptr;
    AttachProperties();
    delete old;
  }
  CRenderWindowFrame* frame = new (std::nothrow) CRenderWindowFrame;
  if (!frame) return RecordOutOfMemory();
  m_frame = frame;
  if (m_meshes) m_meshes->Bind(&frame->GetHardwareDisplay()->GetSurfaces(), &m_lock);
  frame->SetEventTarget(&m_events);
  frame->SetImageSource(m_image.GetObject());
  frame->GetPropertyData()->TakeFrom(&m_saved);
  AttachProperties();
  IRenderProgress* progress = nullptr;
  if (m_progress) {
    // A missing progress record does not stop the view: the error is recorded and the frame is
    // created with a null progress.
    if (FAILED(m_progress->EnsureProgress()))
      RecordOutOfMemory();
    else
      progress = m_progress->GetProgress();
  }
  // On failure the new frame stays in m_frame without the user options. RequireFrame still checks
  // for a living window before handing it out.
  if (HRESULT hr = frame->Create(parent, 0, progress); FAILED(hr)) return hr;
  HandSettingsTo(frame);
  return S_OK;
}

HRESULT CRenderWindow::get_Window(HWND* window) {
  if (!window) return RecordError(E_INVALIDARG);
  *window = nullptr;
  CSharedReadGuard hold(&m_lock);
  CRenderWindowFrame* frame = RequireFrame();
  if (!frame) return kErrNoRenderWindow;
  *window = frame->GetWindow();
  return S_OK;
}

HRESULT CRenderWindow::Move(LONG x, LONG y, LONG width, LONG height, VARIANT_BOOL show) {
  CExclusiveGuard hold(&m_lock);
  CRenderWindowFrame* frame = RequireFrame();
  if (!frame) return kErrNoRenderWindow;
  // The frame takes edges, not a size: x 10, y 20, width 200 and height 100 become 10, 20, 210,
  // 120.
  return frame->SetPosition(x, y, x + width, y + height, show != 0);
}

HRESULT CRenderWindow::GetViewSize(LONG* width, LONG* height) {
  if (!width || !height) return RecordError(E_INVALIDARG);
  CSharedReadGuard hold(&m_lock);
  CRenderWindowFrame* frame = RequireFrame();
  if (!frame) return kErrNoRenderWindow;
  return frame->GetViewSize(width, height);
}

HRESULT CRenderWindow::SetImage(IUnknown* image) {
  if (m_busy) return Refused();
  CExclusiveGuard hold(&m_lock);
  // The image is kept even with no frame; Create passes it to the next one.
  m_image.Attach(image);
  return m_frame ? m_frame->SetImageSource(m_image.GetObject()) : S_OK;
}

HRESULT CRenderWindow::RenderToBitmap(HBITMAP bitmap) {
  if (!bitmap) return RecordError(E_INVALIDARG);
  // Declared before the guard so that it is destroyed after it: the lock is let go before the
  // reference, whose release may destroy the object and the lock with it. Update relies on the
  // same order.
  BusyScope busy(this);
  CExclusiveGuard hold(&m_lock);
  CRenderWindowFrame* frame = RequireFrame();
  if (!frame) return kErrNoRenderWindow;
  return frame->RenderToBitmap(bitmap);
}

HRESULT CRenderWindow::Update(VARIANT_BOOL force) {
  BusyScope busy(this);
  CExclusiveGuard hold(&m_lock);
  CRenderWindowFrame* frame = RequireFrame();
  if (!frame) return kErrNoRenderWindow;
  return frame->Update(force != 0, FALSE, FALSE);
}

HRESULT CRenderWindow::get_Properties(IDispatch** properties) {
  if (!properties) return RecordError(E_INVALIDARG);
  *properties = nullptr;
  CSharedReadGuard hold(&m_lock);
  if (!m_propertiesInner) return RecordError(E_UNEXPECTED);
  // Asks the inner object's own IUnknown, since the outer object answers IDispatch with the render
  // window itself. The object returned follows later frames through AttachProperties.
  return m_propertiesInner->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(properties));
}

HRESULT CRenderWindow::get_Progress(IDispatch** progress) {
  if (!progress) return RecordError(E_INVALIDARG);
  *progress = nullptr;
  CSharedReadGuard hold(&m_lock);
  if (!m_progressInner) return RecordError(E_UNEXPECTED);
  return m_progressInner->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(progress));
}

HRESULT CRenderWindow::get_Rendering(VARIANT_BOOL* rendering) {
  if (!rendering) return RecordError(E_INVALIDARG);
  CSharedReadGuard hold(&m_lock);
  *rendering = m_frame && m_frame->IsRendering() ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT CRenderWindow::GetRendererName(LONG kind, BSTR* text) {
  // Uses neither lock nor frame, so the renderer texts can be asked for before Create.
  return DescribeRenderer(kind, RendererText::kName, text);
}
HRESULT CRenderWindow::GetRendererVersion(LONG kind, BSTR* text) {
  return DescribeRenderer(kind, RendererText::kVersion, text);
}
HRESULT CRenderWindow::GetRendererCapabilities(LONG kind, BSTR* text) {
  return DescribeRenderer(kind, RendererText::kCapabilities, text);
}

HRESULT CRenderWindow::get_VideoMemorySize(LONG* bytes) {
  if (!bytes) return RecordError(E_INVALIDARG);
  *bytes = 0;
  CSharedReadGuard hold(&m_lock);
  return m_frame ? m_frame->GetVideoMemorySize(bytes) : E_FAIL;
}

HRESULT CRenderWindow::GetUserFlag(int flag, VARIANT_BOOL* value) {
  if (flag < 0 || flag >= CRenderWindowSettings::kFlagCount) return RecordError(E_INVALIDARG);
  CSharedReadGuard hold(&m_lock);
  return m_settings.GetFlag(flag, value);
}

HRESULT CRenderWindow::PutUserFlag(int flag, VARIANT_BOOL value) {
  using S = CRenderWindowSettings;
  if (flag < 0 || flag >= S::kFlagCount) return RecordError(E_INVALIDARG);
  CSharedReadGuard hold(&m_lock);
  // The value is held, read back and given to the frame before it is stored. If storing fails, the
  // caller sees the error but the option is already in effect here.
  m_settings.HoldFlag(flag, value);
  if (CRenderWindowFrame* frame = m_frame) {
    const BOOL held = m_settings.GetFlag(flag);
    switch (flag) {
      case S::kBenchmarkDisplay: frame->SetBenchmarkDisplay(held); break;
      case S::kDetailsDisplay: frame->SetDetailsDisplay(held); break;
      case S::kHwUseDisplayLists: frame->SetUseDisplayLists(held); break;
      case S::kHwEnableTexturesIA: frame->SetEnableTexturesIA(held); break;
      case S::kHwEnablePaletteTextures: frame->SetEnablePaletteTextures(held); break;
      case S::kHwUseXyTexturesOnly: frame->SetUseXyTexturesOnly(held); break;
      case S::kHwEnable3DTextures: frame->SetEnable3DTextures(held); break;
      // Takes kHwEnable3DTextureInterpolation, the one option in HandSettingsTo without a case
      // here; a flag added without its own case would land on this setter.
      default: frame->SetEnable3DTextureInterpolation(held); break;
    }
  }
  return m_settings.StoreFlag(flag);
}

HRESULT CRenderWindow::get_BenchmarkDisplay(VARIANT_BOOL* value) { return GetUserFlag(CRenderWindowSettings::kBenchmarkDisplay, value); }
HRESULT CRenderWindow::put_BenchmarkDisplay(VARIANT_BOOL value) { return PutUserFlag(CRenderWindowSettings::kBenchmarkDisplay, value); }
HRESULT CRenderWindow::get_DetailsDisplay(VARIANT_BOOL* value) { return GetUserFlag(CRenderWindowSettings::kDetailsDisplay, value); }
HRESULT CRenderWindow::put_DetailsDisplay(VARIANT_BOOL value) { return PutUserFlag(CRenderWindowSettings::kDetailsDisplay, value); }
HRESULT CRenderWindow::get_HwUseDisplayLists(VARIANT_BOOL* value) { return GetUserFlag(CRenderWindowSettings::kHwUseDisplayLists, value); }
HRESULT CRenderWindow::put_HwUseDisplayLists(VARIANT_BOOL value) { return PutUserFlag(CRenderWindowSettings::kHwUseDisplayLists, value); }
HRESULT CRenderWindow::get_HwEnableTexturesIA(VARIANT_BOOL* value) { return GetUserFlag(CRenderWindowSettings::kHwEnableTexturesIA, value); }
HRESULT CRenderWindow::put_HwEnableTexturesIA(VARIANT_BOOL value) { return PutUserFlag(CRenderWindowSettings::kHwEnableTexturesIA, value); }
HRESULT CRenderWindow::get_HwEnablePaletteTextures(VARIANT_BOOL* value) { return GetUserFlag(CRenderWindowSettings::kHwEnablePaletteTextures, value); }
HRESULT CRenderWindow::put_HwEnablePaletteTextures(VARIANT_BOOL value) { return PutUserFlag(CRenderWindowSettings::kHwEnablePaletteTextures, value); }
HRESULT CRenderWindow::get_HwUseXyTexturesOnly(VARIANT_BOOL* value) { return GetUserFlag(CRenderWindowSettings::kHwUseXyTexturesOnly, value); }
HRESULT CRenderWindow::put_HwUseXyTexturesOnly(VARIANT_BOOL value) { return PutUserFlag(CRenderWindowSettings::kHwUseXyTexturesOnly, value); }
HRESULT CRenderWindow::get_HwEnable3DTextures(VARIANT_BOOL* value) { return GetUserFlag(CRenderWindowSettings::kHwEnable3DTextures, value); }
HRESULT CRenderWindow::put_HwEnable3DTextures(VARIANT_BOOL value) { return PutUserFlag(CRenderWindowSettings::kHwEnable3DTextures, value); }
HRESULT CRenderWindow::get_HwEnable3DTextureInterpolation(VARIANT_BOOL* value) { return GetUserFlag(CRenderWindowSettings::kHwEnable3DTextureInterpolation, value); }
HRESULT CRenderWindow::put_HwEnable3DTextureInterpolation(VARIANT_BOOL value) { return PutUserFlag(CRenderWindowSettings::kHwEnable3DTextureInterpolation, value); }

HRESULT CRenderWindow::get_HwVideoMemoryUsageRatio(double* ratio) {
  CSharedReadGuard hold(&m_lock);
  return m_settings.GetRatio(ratio);
}

HRESULT CRenderWindow::put_HwVideoMemoryUsageRatio(double ratio) {
  CSharedReadGuard hold(&m_lock);
  m_settings.HoldRatio(ratio);
  // Passes on the ratio as the settings hold it, read back rather than taken from the argument.
  if (m_frame) m_frame->SetVideoMemoryRatio(m_settings.GetRatio());
  return m_settings.StoreRatio();
}

HRESULT CRenderWindow::get_LastRenderTime(double* seconds) {
  if (!seconds) return RecordError(E_INVALIDARG);
  CSharedReadGuard hold(&m_lock);
  *seconds = m_frame ? m_frame->GetLastRenderTime() : 0.0;
  return S_OK;
}

HRESULT CRenderWindow::GetRendererValue(LONG index, VARIANT* value) {
  if (!value) return RecordError(E_INVALIDARG);
  // The caller must pass an initialised VARIANT, because VariantClear frees whatever its type says
  // it holds. Clearing before the lock keeps the release of an object in it outside the hold.
  VariantClear(value);
  CSharedReadGuard hold(&m_lock);
  value->vt = VT_I4;
  value->lVal = m_frame ? m_frame->GetRendererValue(static_cast<int>(index)) : 0;
  return S_OK;
}

STDMETHODIMP CRenderWindow::EnumConnectionPoints(IEnumConnectionPoints** points) {
  if (!points) return E_POINTER;
  IConnectionPoint* point = m_events.GetPoint();
  point->AddRef();
  return yrel::com::CreateConnectionPointEnum({point}, points);
}

STDMETHODIMP CRenderWindow::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  // Only the event interface's own id matches. The pointer returned carries a reference that the
  // caller must release.
  if (iid != DIID_RenderWindowEvents) return CONNECT_E_NOCONNECTION;
  *point = m_events.GetPoint();
  (*point)->AddRef();
  return S_OK;
}
