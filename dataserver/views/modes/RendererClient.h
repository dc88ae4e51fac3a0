#pragma once
// CRendererClient: what stands between the 3D view and the 3D rendering
// library's render window. It makes the window as a child of the view,
// advises itself as the window's event sink and routes event 1 to the view,
// hands the window the recording's image data, translates the render
// parameter set and the 3D bar's choices into the window's render
// properties (and back), and shows a running rendering as a job of the
// document (progress, text and "Stop" in the status bar).
//
// Ownership: counted, made with count 0 by CreateRendererClient; the view
// holds one use and ends it with Disconnect; the document's job list may
// hold more through the render job. Without a render window every
// operation fails and does nothing. Threads: the main thread; the window
// fires its events there.
#include <string>

#include "interfaces/dataserver/IBackgroundJob.h"
#include "interfaces/render3d/RenderProgress.h"
#include "interfaces/render3d/RenderProperties.h"
#include "interfaces/render3d/RenderSeries.h"
#include "interfaces/render3d/RenderWindow.h"
#include "platform/base/CriticalSection.h"
#include "platform/com/Dispatch.h"

class CImageDataStore;
class CRender3dDialogBar;
class CRenderC3dParameters;
class CSliceDialogBar;

// Who hears the render window's event 1 (the 3D view).
class IRenderEventTarget {
 public:
  virtual void OnRenderEvent1() = 0;

 protected:
  ~IRenderEventTarget() = default;
};

// The sampling of one quality position of the 3D bar.
struct RenderSampling {
  LONG budget, stepXY, stepZ;
};

class CRendererClient final : public IDispatch {
 public:
  static constexpr DWORD kNotAdvised = 0xFEFEFEFE;

  // The render mode the bar's buttons choose (first match of the mode table).
  static LONG RenderModeOf(const CRender3dDialogBar& bar);
  // Quality 1..9 (others: full sampling) for samples + lines d and planes p.
  static RenderSampling SamplingFor(int quality, LONG samplesPlusLines, LONG planes);

  // IUnknown: IUnknown and IDispatch (the event sink).
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  // Event 1 goes to the view while both the window and the view exist;
  // 2 and 3 are ignored. Always S_OK.
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

  void SetView(IRenderEventTarget* view) { m_view = view; }
  BOOL SetRendererKind(LONG kind);
  // 0 without render properties.
  LONG GetRendererKind();
  BOOL CreateRenderWindow(HWND parent);
  BOOL HasRenderWindow() const { return m_window != nullptr; }
  BOOL SetImageData(CImageDataStore* store);
  BOOL RequestRender(LONG newData);
  BOOL PlaceWindow(int x, int y, int cx, int cy, BOOL visible);
  // (0, 0, width, height) of the render view.
  BOOL GetImageSize(RECT* rect);
  // A 24-bit bottom-up DIB section of the picture, the caller's; null on failure.
  HBITMAP RenderIntoDib();
  BOOL GetRenderProperties(IRenderProperties** out);
  BOOL GetRenderWindow(IRenderWindow** out);
  IRenderProgress* PeekProgress() const { return m_progress; }
  BOOL TransferRenderSettings(CRenderC3dParameters* parameters, CRender3dDialogBar* bar, CSliceDialogBar* slices,
                              CImageDataStore* store);
  BOOL ReadRenderSettings(CRenderC3dParameters* parameters, CImageDataStore* store);
  // The job the document's status bar follows (not add-referenced).
  IBackgroundJob* GetRenderJob() { return &m_job; }
  DWORD GetCookie() const { return m_cookie; }
  // Unadvises the sink and ends the caller's use.
  void Disconnect();

 private:
  friend HRESULT CreateRendererClient(CRendererClient** out);
  // The rendering as a document job; its uses are the client's.
  class RenderJob final : public IBackgroundJob {
   public:
    explicit RenderJob(CRendererClient& owner) : m_owner(owner) {}
    LONG AddRef() override { return static_cast<LONG>(m_owner.AddRef()); }
    LONG Release() override { return static_cast<LONG>(m_owner.Release()); }
    DWORD Stop(DWORD) override {
      RequestStop();
      return 0;
    }
    BOOL RequestStop() override;
    BOOL IsFinished() const override;
    const char* GetName() override;
    BOOL IsLiveDisplay() override { return FALSE; }
    BOOL IsRunning() override { return !IsFinished(); }
    double GetProgressFraction() override;
    BOOL GetProgressText(char* text, int size) override;

   private:
    CRendererClient& m_owner;
    std::string m_name;
  };

  CRendererClient();
  ~CRendererClient();
  void Unadvise();
  void ReleaseWindow();

  LONG m_uses = 0;
  CRITICAL_SECTION m_lock;
  DWORD m_cookie = kNotAdvised;
  IRenderWindow* m_advisedTo = nullptr;
  IRenderWindow* m_window = nullptr;
  IRenderProgress* m_progress = nullptr;
  IUnknown* m_dataSource = nullptr;
  IRenderEventTarget* m_view = nullptr;
  LONG m_rendererKind = 0;
  RenderJob m_job{*this};
};

// S_OK with a client of count 0, or E_OUTOFMEMORY and null.
HRESULT CreateRendererClient(CRendererClient** out);
