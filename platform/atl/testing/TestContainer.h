#pragma once
// CTestContainer: a container for controls in tests. It owns one top-level
// window; each control placed on it gets a CTestSite, its client site and
// in-place site, which gives the container's window and the control's place
// to an activating control, counts what the control tells it, and keeps the
// control's saved properties in a storage of its own (as a form would keep
// them in its file).
//
// Owner: the test owns the container; the container holds one reference to
// each site and each control and lets go of them (closing the control
// without saving) when it ends. Threads: the window thread.
#include <memory>
#include <vector>

#include "platform/com/OleControl.h"
#include "platform/com/Storage.h"

class CTestSite final : public IOleClientSite, public IOleInPlaceSite {
 public:
  CTestSite(HWND window, IOleObject* control, RECT position);

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  // IOleClientSite: SaveObject saves the control into the site's storage.
  STDMETHODIMP SaveObject() override;
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override;
  STDMETHODIMP GetContainer(IOleContainer** container) override;
  STDMETHODIMP ShowObject() override;
  STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
  STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }
  // IOleWindow
  STDMETHODIMP GetWindow(HWND* window) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  // IOleInPlaceSite
  STDMETHODIMP CanInPlaceActivate() override { return m_refuse ? S_FALSE : S_OK; }
  STDMETHODIMP OnInPlaceActivate() override;
  STDMETHODIMP OnUIActivate() override;
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                LPRECT clip, OLEINPLACEFRAMEINFO* frameInfo) override;
  STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
  STDMETHODIMP OnUIDeactivate(BOOL) override;
  STDMETHODIMP OnInPlaceDeactivate() override;
  STDMETHODIMP DiscardUndoState() override { return S_OK; }
  STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
  STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

  // What the container asks of its control.
  HRESULT Activate(LONG verb = OLEIVERB_INPLACEACTIVATE);
  HRESULT Move(const RECT& position);
  HRESULT Deactivate();
  HRESULT Close(DWORD saveOption);
  // The control's window as it answers IOleWindow; null when it has none.
  HWND ControlWindow();
  IOleObject* Control() const { return m_control; }
  // Saves the control's properties into the site's storage (IPersistStorage).
  HRESULT SaveControl();
  // Loads what SaveControl kept into another control.
  HRESULT LoadInto(IUnknown* control);
  void RefuseActivation(bool refuse) { m_refuse = refuse; }
  // Lets go of the control: closes it unsaved and takes the site back.
  void Detach();

  struct Counts {
    int activated = 0, deactivated = 0, uiActivated = 0, uiDeactivated = 0, shown = 0, saveRequests = 0;
  };
  const Counts& Told() const { return m_told; }
  const RECT& Position() const { return m_position; }

 private:
  ~CTestSite();
  // Calls the control's IOleInPlaceObject.
  template <class Call>
  HRESULT InPlace(Call call);

  volatile LONG m_refs = 1;
  HWND m_window;
  IOleObject* m_control;
  RECT m_position;
  IStorage* m_storage = nullptr;
  bool m_refuse = false;
  Counts m_told;
};

class CTestContainer {
 public:
  CTestContainer(int width, int height);
  ~CTestContainer();
  CTestContainer(const CTestContainer&) = delete;
  CTestContainer& operator=(const CTestContainer&) = delete;

  HWND Window() const { return m_window; }
  // Places a control (IOleObject) at position and gives it its client site;
  // null when the control is not one.
  CTestSite* Place(IUnknown* control, const RECT& position);

 private:
  HWND m_window = nullptr;
  std::vector<CTestSite*> m_sites;
};
