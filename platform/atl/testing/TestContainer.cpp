/*
 * Hosts COM controls in a plain window so that tests can drive them. Place wraps a control in a
 * site, which the control calls back as its client and in-place site while the site counts the
 * notifications. Activate, Move, Deactivate and Close send requests the other way. SaveControl
 * keeps a storage that LoadInto can hand to another control. On destruction the sites are detached
 * and released before the window goes.
 */
#include "platform/atl/testing/TestContainer.h"

#include "platform/base/Interlocked.h"
#include "platform/base/Module.h"
#include "platform/com/Persist.h"
#include "platform/win/WindowStyles.h"

namespace {

constexpr const char* kContainerClass = "YrelTestContainer";

HINSTANCE Instance() {
  // The address of this function identifies the library that contains it, so the window class is
  // registered under that module.
  return static_cast<HINSTANCE>(yrel::platform::ModuleOfAddress(reinterpret_cast<const void*>(&Instance)));
}

HWND CreateContainerWindow(int width, int height) {
  WNDCLASSA existing{};
  // Registers the class only when this module has not done so yet, since a second container would
  // otherwise fail on the duplicate name.
  if (!GetClassInfoA(Instance(), kContainerClass, &existing)) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &DefWindowProcA;
    wc.hInstance = Instance();
    wc.lpszClassName = kContainerClass;
    if (!RegisterClassA(&wc)) return nullptr;
  }
  return CreateWindowExA(0, kContainerClass, "", WS_OVERLAPPED | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height, nullptr,
                         nullptr, Instance(), nullptr);
}

}  // namespace

CTestSite::CTestSite(HWND window, IOleObject* control, RECT position)
    : m_window(window), m_control(control), m_position(position) {
  // The site holds its own reference to the control, independent of the one its creator releases.
  m_control->AddRef();
}

CTestSite::~CTestSite() {
  if (m_storage) m_storage->Release();
  if (m_control) m_control->Release();
}

STDMETHODIMP CTestSite::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // Both site interfaces lead to IUnknown, so that query is pinned to the IOleClientSite base to
  // keep the object's identity stable.
  if (riid == IID_IUnknown || riid == IID_IOleClientSite)
    *object = static_cast<IOleClientSite*>(this);
  else if (riid == IID_IOleInPlaceSite || riid == IID_IOleWindow)
    *object = static_cast<IOleInPlaceSite*>(this);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}
STDMETHODIMP_(ULONG) CTestSite::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }
STDMETHODIMP_(ULONG) CTestSite::Release() {
  // The count is kept in a local because m_refs no longer exists after the delete.
  LONG left = InterlockedDecrement(&m_refs);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

STDMETHODIMP CTestSite::SaveObject() {
  ++m_told.saveRequests;
  return SaveControl();
}
STDMETHODIMP CTestSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  if (moniker) *moniker = nullptr;
  return E_NOTIMPL;
}
STDMETHODIMP CTestSite::GetContainer(IOleContainer** container) {
  if (container) *container = nullptr;
  return E_NOINTERFACE;
}
STDMETHODIMP CTestSite::ShowObject() {
  ++m_told.shown;
  return S_OK;
}
STDMETHODIMP CTestSite::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = m_window;
  return S_OK;
}
STDMETHODIMP CTestSite::OnInPlaceActivate() {
  ++m_told.activated;
  return S_OK;
}
STDMETHODIMP CTestSite::OnUIActivate() {
  ++m_told.uiActivated;
  return S_OK;
}
STDMETHODIMP CTestSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                         LPRECT position, LPRECT clip, OLEINPLACEFRAMEINFO* frameInfo) {
  if (!frame || !document || !position || !clip || !frameInfo) return E_POINTER;
  *frame = nullptr;  // no frame: the container has no menus or tool bars
  *document = nullptr;
  *position = m_position;
  *clip = m_position;
  frameInfo->fMDIApp = FALSE;
  // The container window stands in as the frame window, although no frame interface is given.
  frameInfo->hwndFrame = m_window;
  frameInfo->haccel = nullptr;
  frameInfo->cAccelEntries = 0;
  return S_OK;
}
STDMETHODIMP CTestSite::OnUIDeactivate(BOOL) {
  ++m_told.uiDeactivated;
  return S_OK;
}
STDMETHODIMP CTestSite::OnInPlaceDeactivate() {
  ++m_told.deactivated;
  return S_OK;
}

HRESULT CTestSite::Activate(LONG verb) {
  return m_control->DoVerb(verb, nullptr, this, 0, m_window, &m_position);
}

// Borrows the control's in-place interface for one call and releases it afterwards. If the control
// lacks it, the query's error is returned and call does not run.
template <class Call>
HRESULT CTestSite::InPlace(Call call) {
  IOleInPlaceObject* inPlace = nullptr;
  HRESULT hr = m_control->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace));
  if (FAILED(hr)) return hr;
  hr = call(inPlace);
  inPlace->Release();
  return hr;
}

HRESULT CTestSite::Move(const RECT& position) {
  // Stored first, so a later Activate or GetWindowContext uses the new rectangle even if the
  // control refuses the move now.
  m_position = position;
  return InPlace([this](IOleInPlaceObject* inPlace) { return inPlace->SetObjectRects(&m_position, &m_position); });
}

HRESULT CTestSite::Deactivate() {
  return InPlace([](IOleInPlaceObject* inPlace) { return inPlace->InPlaceDeactivate(); });
}

HRESULT CTestSite::Close(DWORD saveOption) { return m_control->Close(saveOption); }

// Null means that the control has no IOleWindow or that its GetWindow failed.
HWND CTestSite::ControlWindow() {
  IOleWindow* window = nullptr;
  if (FAILED(m_control->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&window)))) return nullptr;
  HWND hwnd = nullptr;
  if (FAILED(window->GetWindow(&hwnd))) hwnd = nullptr;
  window->Release();
  return hwnd;
}

HRESULT CTestSite::SaveControl() {
  IPersistStorage* persist = nullptr;
  HRESULT hr = m_control->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&persist));
  if (FAILED(hr)) return hr;
  IStorage* storage = nullptr;
  hr = StgCreateDocfile(nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage);
  // FALSE says that this is not the storage the control was loaded from. SaveCompleted must follow
  // to end the save; its null argument leaves the control with the storage it already had.
  if (SUCCEEDED(hr)) hr = persist->Save(storage, FALSE);
  if (SUCCEEDED(hr)) hr = persist->SaveCompleted(nullptr);
  persist->Release();
  if (FAILED(hr)) {
    if (storage) storage->Release();
    return hr;
  }
  // The previous storage is replaced only after a complete save, so a failed one leaves the last
  // good state for LoadInto.
  if (m_storage) m_storage->Release();
  m_storage = storage;
  return S_OK;
}

HRESULT CTestSite::LoadInto(IUnknown* control) {
  if (!control) return E_POINTER;
  // Needs an earlier successful SaveControl.
  if (!m_storage) return E_UNEXPECTED;
  IPersistStorage* persist = nullptr;
  HRESULT hr = control->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&persist));
  if (FAILED(hr)) return hr;
  hr = persist->Load(m_storage);
  persist->Release();
  return hr;
}

void CTestSite::Detach() {
  if (!m_control) return;
  // Closing comes before the site is withdrawn, so the control can still send its deactivation
  // notices here. The reference to the control stays until the destructor.
  m_control->Close(OLECLOSE_NOSAVE);
  m_control->SetClientSite(nullptr);
}

CTestContainer::CTestContainer(int width, int height) : m_window(CreateContainerWindow(width, height)) {}

CTestContainer::~CTestContainer() {
  // Detaching makes each control let go of its site, and Release then gives up the container's own
  // reference.
  for (CTestSite* site : m_sites) {
    site->Detach();
    site->Release();
  }
  if (m_window) DestroyWindow(m_window);
}

// The returned site is borrowed: the container keeps the reference and releases it in its
// destructor. Null means no control, no window, no IOleObject or a refused client site.
CTestSite* CTestContainer::Place(IUnknown* control, const RECT& position) {
  if (!control || !m_window) return nullptr;
  IOleObject* object = nullptr;
  if (FAILED(control->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object)))) return nullptr;
  auto* site = new CTestSite(m_window, object, position);
  // The site has taken its own reference by now, so the one from the query can go.
  object->Release();
  if (FAILED(site->Control()->SetClientSite(site))) {
    site->Release();
    return nullptr;
  }
  m_sites.push_back(site);
  return site;
}
