#pragma once
// CRenderSeries ("Yrel3D.RenderSeries"): a render series behind
// IRenderSeries: base settings and key frames (as render properties objects
// bound to the series' data under its lock), the frame of a position, and
// the render of every frame into an output image with the aggregated
// progress record, which it also answers for (IRenderProgress).
//
// One CSharedLock guards the series, its properties objects and the
// progress record's binding; ISharedLock exposes it. Reads take it shared,
// changes exclusively. Render copies the series under the exclusive hold and
// renders the copy without a hold, so the series may change meanwhile.
// Free-threaded and aggregatable; IDispatch calls the members by DISPID.
#include <memory>
#include <vector>

#include "dataserver/render3d/com/ErrorSourceImpl.h"
#include "dataserver/render3d/com/InterfaceDispatch.h"
#include "dataserver/render3d/com/LibraryObject.h"
#include "dataserver/render3d/com/SharedLockImpl.h"
#include "dataserver/render3d/core/SharedLock.h"
#include "dataserver/render3d/stages/RenderSeriesData.h"
#include "interfaces/render3d/RenderSeries.h"

class CRenderProperties;

class CRenderSeries : public CLibraryObject<CRenderSeries>,
                      public IRenderSeries,
                      public IErrorSourceImpl,
                      public ISharedLockImpl {
 public:
  CRenderSeries() : ISharedLockImpl(&m_lock) {}
  ~CRenderSeries();

  BEGIN_COM_MAP(CRenderSeries)
  COM_INTERFACE_ENTRY(IRenderSeries)
  COM_INTERFACE_ENTRY(ILastErrorSource)
  COM_INTERFACE_ENTRY(ISharedLock)
  COM_INTERFACE_ENTRY2(IDispatch, IRenderSeries)
  COM_INTERFACE_ENTRY_AGGREGATE(IID_IRenderProgress, m_progress)
  END_COM_MAP()

  HRESULT FinalConstruct();
  void FinalRelease();

  YREL_LIBRARY_DISPATCH_MEMBERS(IRenderSeries)
  YREL_DISP_OVERRIDES(IRENDERSERIES_MEMBERS)

 private:
  // The series data, made on first use; null (recorded) when out of memory.
  CRenderSeriesData* EnsureSeriesData();
  // Cache slots to count: objects beyond it detached and released, new slots
  // empty; every kept object bound again to its key (growing moves them).
  HRESULT ResizeCache(int count);
  void ReattachCache();
  HRESULT SetCount(LONG count);

  CSharedLock m_lock;
  std::unique_ptr<CRenderSeriesData> m_data;
  IUnknown* m_progress = nullptr;  // the inner progress object's own IUnknown
  CRenderProperties* m_base = nullptr;
  std::vector<CRenderProperties*> m_frames;
};
