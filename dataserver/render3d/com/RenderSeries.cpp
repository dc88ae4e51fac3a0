#include "dataserver/render3d/com/RenderSeries.h"

#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/com/RenderProgress.h"
#include "dataserver/render3d/com/RenderProperties.h"
#include "dataserver/render3d/windows/SeriesRenderer.h"
#include "platform/atl/CComPtr.h"

namespace {

// A new properties object with one reference, bound to data under lock.
HRESULT MakeProperties(CRenderPropertyData* data, CSharedLock* lock, CRenderProperties** out) {
  CComObject<CRenderProperties>* object = nullptr;
  if (FAILED(CComObject<CRenderProperties>::CreateInstance(&object)) || !object) return RecordOutOfMemory();
  object->AddRef();
  object->Attach(data, lock);
  *out = object;
  return S_OK;
}

void Drop(CRenderProperties*& object) {
  if (!object) return;
  object->Attach(nullptr, nullptr);
  static_cast<IRenderProperties*>(object)->Release();
  object = nullptr;
}

// Every setting of source into target (guarded by lock).
HRESULT CopyInto(CRenderPropertyData* target, CSharedLock* lock, IUnknown* source) {
  CRenderProperties* writer = nullptr;
  if (HRESULT hr = MakeProperties(target, lock, &writer); FAILED(hr)) return hr;
  const HRESULT hr = writer->CopyFrom(source);
  Drop(writer);
  return hr;
}

// A failing call on another object: its error taken over.
HRESULT TakenOver(IUnknown* object, HRESULT failure) { return RecordFailureOf(object, failure); }

}  // namespace

HRESULT CRenderSeries::FinalConstruct() {
  IUnknown* outer = m_pOuterUnknown ? m_pOuterUnknown : GetUnknown();
  const HRESULT hr = CLibraryObject<CRenderProgress>::CreateInstance(outer, IID_IUnknown, reinterpret_cast<void**>(&m_progress));
  if (FAILED(hr)) return hr == E_OUTOFMEMORY ? RecordOutOfMemory() : hr;
  return S_OK;
}

void CRenderSeries::FinalRelease() {
  if (m_progress) m_progress->Release();
  m_progress = nullptr;
}

CRenderSeries::~CRenderSeries() {
  CExclusiveGuard hold(&m_lock);
  Drop(m_base);
  for (CRenderProperties*& frame : m_frames) Drop(frame);
  m_frames.clear();
  m_data.reset();
}

CRenderSeriesData* CRenderSeries::EnsureSeriesData() {
  if (!m_data) {
    m_data.reset(new (std::nothrow) CRenderSeriesData);
    if (!m_data) RecordOutOfMemory();
  }
  return m_data.get();
}

void CRenderSeries::ReattachCache() {
  for (size_t i = 0; i < m_frames.size(); ++i)
    if (m_frames[i]) m_frames[i]->Attach(m_data->GetKey(static_cast<int>(i)), &m_lock);
}

HRESULT CRenderSeries::ResizeCache(int count) {
  for (size_t i = static_cast<size_t>(count); i < m_frames.size(); ++i) Drop(m_frames[i]);
  try {
    m_frames.resize(static_cast<size_t>(count), nullptr);
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
  return S_OK;
}

HRESULT CRenderSeries::SetCount(LONG count) {
  if (count < 0) count = 0;
  if (!EnsureSeriesData()) return GetRecordedError();
  if (HRESULT hr = ResizeCache(count); FAILED(hr)) return hr;
  const HRESULT hr = m_data->SetKeyCount(count);
  // Growing moved the keys: the cached objects follow them.
  ReattachCache();
  if (FAILED(hr)) {
    // The key list kept its size: so does the cache (slots beyond are empty).
    ResizeCache(m_data->GetKeyCount());
  }
  return hr;
}

STDMETHODIMP CRenderSeries::get_Properties(IDispatch** properties) {
  if (!properties) return RecordError(E_INVALIDARG);
  *properties = nullptr;
  CExclusiveGuard hold(&m_lock);  // the object is made on first use
  if (!m_base) {
    if (!EnsureSeriesData()) return GetRecordedError();
    if (HRESULT hr = MakeProperties(&m_data->Base(), &m_lock, &m_base); FAILED(hr)) return hr;
  }
  return m_base->QueryInterface(IID_PPV_ARGS(properties));
}

STDMETHODIMP CRenderSeries::put_Properties(IUnknown* source) {
  CExclusiveGuard hold(&m_lock);
  if (!EnsureSeriesData()) return GetRecordedError();
  return CopyInto(&m_data->Base(), &m_lock, source);
}

STDMETHODIMP CRenderSeries::get_Count(LONG* count) {
  if (!count) return RecordError(E_INVALIDARG);
  CSharedReadGuard hold(&m_lock);
  if (!EnsureSeriesData()) return GetRecordedError();
  *count = m_data->GetKeyCount();
  return S_OK;
}

STDMETHODIMP CRenderSeries::put_Count(LONG count) {
  CExclusiveGuard hold(&m_lock);
  return SetCount(count);
}

STDMETHODIMP CRenderSeries::get_Frame(LONG index, IDispatch** frame) {
  if (!frame) return RecordError(E_INVALIDARG);
  *frame = nullptr;
  CExclusiveGuard hold(&m_lock);  // the slot's object is made on first use
  if (index < 0 || static_cast<size_t>(index) >= m_frames.size()) return RecordError(E_INVALIDARG);
  if (!EnsureSeriesData()) return GetRecordedError();
  CRenderProperties*& slot = m_frames[static_cast<size_t>(index)];
  if (!slot) {
    if (HRESULT hr = MakeProperties(m_data->GetKey(index), &m_lock, &slot); FAILED(hr)) return hr;
  }
  return slot->QueryInterface(IID_PPV_ARGS(frame));
}

STDMETHODIMP CRenderSeries::put_Frame(LONG index, IUnknown* source) {
  CExclusiveGuard hold(&m_lock);
  if (!EnsureSeriesData()) return GetRecordedError();
  if (index < 0 || index >= m_data->GetKeyCount()) return RecordError(E_INVALIDARG);
  return CopyInto(m_data->GetKey(index), &m_lock, source);
}

STDMETHODIMP CRenderSeries::GetInterpolatedFrame(IUnknown* target, LONG position, LONG flags) {
  CRenderPropertyData frame;
  {
    // Exclusive: the output image and the flags are written.
    CExclusiveGuard hold(&m_lock);
    if (!EnsureSeriesData()) return GetRecordedError();
    if (position < 0 || position >= m_data->GetKeyCount()) return RecordError(E_INVALIDARG);
    CComPtr<IRenderProperties> properties;
    if (!target || FAILED(target->QueryInterface(IID_PPV_ARGS(&properties))) || !properties)
      return RecordError(E_INVALIDARG);
    m_data->SetOutputImage(nullptr);
    m_data->SetFlags(flags);
    if (HRESULT hr = m_data->InterpolateFrame(frame, position, 0); hr < 0) return hr;
  }
  // The target copies without a hold of this series (it may be one of its
  // key-frame objects).
  CRenderProperties* source = nullptr;
  CSharedLock local;
  if (HRESULT hr = MakeProperties(&frame, &local, &source); FAILED(hr)) return hr;
  CComPtr<IRenderProperties> properties;
  target->QueryInterface(IID_PPV_ARGS(&properties));
  const HRESULT hr = properties->CopyFrom(static_cast<IRenderProperties*>(source));
  Drop(source);
  return hr;
}

STDMETHODIMP CRenderSeries::Render(IUnknown* output, IUnknown* input, IUnknown* surface, LONG flags) {
  if (!output || !input) return RecordError(E_INVALIDARG);
  // The series as this render sees it, taken whole under the exclusive hold:
  // a preview cannot take the output image from under it.
  CRenderSeriesData snapshot;
  {
    CExclusiveGuard hold(&m_lock);
    if (!EnsureSeriesData()) return GetRecordedError();
    m_data->SetInputImage(input);
    m_data->SetOutputImage(output);
    m_data->SetFlags(flags);
    if (!snapshot.Assign(m_data.get())) return RecordOutOfMemory();
  }
  auto* renderer = new (std::nothrow) CSeriesImageRenderer;
  if (!renderer) return RecordOutOfMemory();
  ClearRecordedError();
  const HRESULT hr = renderer->Run(&snapshot, surface, m_progress);
  renderer->Release();
  return hr;
}

STDMETHODIMP CRenderSeries::get_Progress(IDispatch** progress) {
  if (!progress) return RecordError(E_INVALIDARG);
  *progress = nullptr;
  if (!m_progress) return RecordError(E_UNEXPECTED);
  return m_progress->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(progress));
}

STDMETHODIMP CRenderSeries::Assign(IUnknown* other) {
  if (!other) return RecordError(E_INVALIDARG);
  CComPtr<IRenderSeries> source;
  if (FAILED(other->QueryInterface(IID_PPV_ARGS(&source))) || !source) return RecordError(E_INVALIDARG);
  if (source.p == static_cast<IRenderSeries*>(this)) return S_OK;
  // Into a scratch series first: a failure leaves this one as it was. It
  // starts as this one, so what a copy leaves (the translations) stays. The
  // other series is read with no hold of this one, so two series copied
  // into each other on two threads cannot wait for each other.
  CRenderSeriesData scratch;
  CSharedLock scratchLock;
  {
    CExclusiveGuard hold(&m_lock);
    if (!EnsureSeriesData()) return GetRecordedError();
    if (!scratch.Assign(m_data.get())) return RecordOutOfMemory();
  }
  {
    CComPtr<IDispatch> base;
    HRESULT hr = source->get_Properties(&base);
    if (FAILED(hr)) return TakenOver(source, hr);
    if (HRESULT copied = CopyInto(&scratch.Base(), &scratchLock, base); FAILED(copied)) return copied;
  }
  LONG count = 0;
  if (HRESULT hr = source->get_Count(&count); FAILED(hr)) return TakenOver(source, hr);
  if (HRESULT hr = scratch.SetKeyCount(count < 0 ? 0 : count); FAILED(hr)) return hr;
  for (LONG i = 0; i < count; ++i) {
    CComPtr<IDispatch> frame;
    if (HRESULT hr = source->get_Frame(i, &frame); FAILED(hr)) return TakenOver(source, hr);
    if (HRESULT hr = CopyInto(scratch.GetKey(i), &scratchLock, frame); FAILED(hr)) return hr;
  }
  // Keys and base settings taken over; flags and images stay this series'.
  CExclusiveGuard hold(&m_lock);
  if (HRESULT hr = ResizeCache(scratch.GetKeyCount()); FAILED(hr)) return hr;
  m_data->Keys().Swap(scratch.Keys());
  m_data->Base().TakeFrom(&scratch.Base());
  ReattachCache();
  return S_OK;
}
