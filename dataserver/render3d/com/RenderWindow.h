#pragma once
// CRenderWindow: the interactive 3D view a host puts into one of its
// windows. It owns one render window frame at a time (Create makes a new
// one and carries settings, image, events and progress record over), keeps
// the settings and the host image while no frame exists, and carries the
// per-user options. Inner objects, aggregated: the render properties (on
// the settings in use: the saved ones without a frame, the frame's ones
// with it), the progress forwarder and the lender of the hardware display's
// surfaces. Events go to the sinks advised at its one connection point.
//
// One CSharedLock guards the frame pointer, the saved settings and the
// image; the properties object shares it. Changes take it exclusively,
// reads shared. While RenderToBitmap or Update runs (they may pump
// messages), Create and SetImage are refused and a last Release is put off
// until it returns, so the frame whose job is on the stack stays.
//
// Threads: the host's window thread; the frame's render threads fire
// events. Free-threaded and aggregatable; IDispatch calls the members by
// DISPID.
#include <atomic>

#include "dataserver/render3d/com/ErrorSourceImpl.h"
#include "dataserver/render3d/com/InterfaceDispatch.h"
#include "dataserver/render3d/com/LibraryObject.h"
#include "dataserver/render3d/com/RenderWindowEvents.h"
#include "dataserver/render3d/com/RenderWindowSettings.h"
#include "dataserver/render3d/com/SharedLockImpl.h"
#include "dataserver/render3d/core/ImageSource.h"
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "dataserver/render3d/core/SharedLock.h"
#include "dataserver/render3d/windows/RenderWindowFrame.h"
#include "interfaces/render3d/RenderProgress.h"
#include "interfaces/render3d/RenderProperties.h"
#include "interfaces/render3d/RenderWindow.h"
#include "interfaces/render3d/SurfaceMeshData.h"
#include "platform/com/Bstr.h"
#include "platform/com/ConnectionPoints.h"

class CRenderProperties;
class CRenderProgressForwarder;
class CSurfaceMeshDataObject;

class CRenderWindow : public CLibraryObject<CRenderWindow>,
                      public IRenderWindow,
                      public IConnectionPointContainer,
                      public IErrorSourceImpl,
                      public ISharedLockImpl {
 public:
  CRenderWindow();
  ~CRenderWindow();

  BEGIN_COM_MAP(CRenderWindow)
  COM_INTERFACE_ENTRY(IRenderWindow)
  COM_INTERFACE_ENTRY(ILastErrorSource)
  COM_INTERFACE_ENTRY(ISharedLock)
  COM_INTERFACE_ENTRY2(IDispatch, IRenderWindow)
  COM_INTERFACE_ENTRY(IConnectionPointContainer)
  COM_INTERFACE_ENTRY_AGGREGATE(IID_IRenderProperties, m_propertiesInner)
  COM_INTERFACE_ENTRY_AGGREGATE(IID_IRenderProgress, m_progressInner)
  COM_INTERFACE_ENTRY_AGGREGATE(IID_ISurfaceMeshData, m_meshesInner)
  END_COM_MAP()

  HRESULT FinalConstruct();
  void FinalRelease();

  YREL_LIBRARY_DISPATCH_MEMBERS(IRenderWindow)
  YREL_DISP_OVERRIDES(IRENDERWINDOW_MEMBERS)

  // The user settings (CRenderWindowSettings::Flag); a put is held, handed
  // to the frame and stored.
  HRESULT GetUserFlag(int flag, VARIANT_BOOL* value);
  HRESULT PutUserFlag(int flag, VARIANT_BOOL value);

  // IConnectionPointContainer: the one point, for IRenderWindowEvents.
  STDMETHOD(EnumConnectionPoints)(IEnumConnectionPoints** points) override;
  STDMETHOD(FindConnectionPoint)(REFIID iid, IConnectionPoint** point) override;

  // For tests: the frame in place (null without one).
  CRenderWindowFrame* GetFrame() const { return m_frame; }

 private:
  static IConnectionPointContainer* ContainerOf(void* owner);
  // The frame whose window still exists, or null (0x8015000D recorded).
  CRenderWindowFrame* RequireFrame();
  // The frame's settings when there is a frame, else the saved ones.
  void AttachProperties();
  void HandSettingsTo(CRenderWindowFrame* frame);
  // Keeps the object and marks the frame busy for a call that may pump.
  class BusyScope;

  CRenderWindowEvents m_events;
  CSharedLock m_lock;
  CImageSource m_image;
  CRenderPropertyData m_saved;
  CRenderWindowFrame* m_frame = nullptr;
  CRenderWindowSettings m_settings;
  std::atomic<int> m_busy{0};

  IUnknown* m_propertiesInner = nullptr;
  IUnknown* m_progressInner = nullptr;
  IUnknown* m_meshesInner = nullptr;
  CRenderProperties* m_properties = nullptr;
  CRenderProgressForwarder* m_progress = nullptr;
  CSurfaceMeshDataObject* m_meshes = nullptr;
};
