/*
 * Passes each progress call on to a stand-alone record held by pointer. EnsureProgress makes the
 * record when it is missing, and Forward takes a reference under the forwarder's lock, lets the
 * lock go and then calls. Once set, the pointer stays the same until the destructor releases it.
 */
#include "dataserver/render3d/com/RenderProgressForwarder.h"

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/com/RenderProgress.h"
#include "platform/com/HResult.h"

// The result is not looked at here, because Forward calls EnsureProgress again and returns its
// error to the caller.
CRenderProgressForwarder::CRenderProgressForwarder() : m_dispatch(this) { EnsureProgress(); }

CRenderProgressForwarder::~CRenderProgressForwarder() {
  if (m_progress) m_progress->Release();
}

HRESULT CRenderProgressForwarder::EnsureProgress() {
  // Exclusive from the test to the store, so two threads that both find no record cannot each make
  // one.
  CExclusiveGuard hold(&m_lock);
  if (!hold.IsGranted()) return E_UNEXPECTED;  // recorded by the lock
  if (m_progress) return S_OK;
  IRenderProgress* made = nullptr;
  const HRESULT hr = CLibraryObject<CRenderProgress>::CreateInstance(nullptr, IID_IRenderProgress,
                                                                     reinterpret_cast<void**>(&made));
  if (FAILED(hr)) return hr;
  // The pointer keeps the reference that CreateInstance gave; the destructor gives it back.
  m_progress = made;
  return S_OK;
}

IRenderProgress* CRenderProgressForwarder::GetProgress() {
  CSharedReadGuard hold(&m_lock);
  return m_progress;
}

template <class Call>
HRESULT CRenderProgressForwarder::Forward(Call call) {
  const HRESULT ensured = EnsureProgress();
  if (FAILED(ensured)) return ensured;
  IRenderProgress* progress = nullptr;
  {
    CSharedReadGuard hold(&m_lock);
    progress = m_progress;
    // Not null here, since EnsureProgress succeeded and nothing clears the pointer before
    // destruction. The extra reference keeps the record alive through the call.
    progress->AddRef();
  }
  // Runs after the inner scope has released the forwarder's lock, so a call waiting for the
  // record's own lock does not hold up others here.
  const HRESULT hr = call(progress);
  progress->Release();
  return hr;
}

#define YREL_FORWARD_GET(Name, Type)                                                               \
  STDMETHODIMP CRenderProgressForwarder::get_##Name(Type* value) {                                 \
    return Forward([value](IRenderProgress* progress) { return progress->get_##Name(value); });    \
  }
#define YREL_FORWARD_PUT(Name, Type)                                                               \
  STDMETHODIMP CRenderProgressForwarder::put_##Name(Type value) {                                  \
    return Forward([value](IRenderProgress* progress) { return progress->put_##Name(value); });    \
  }
#define YREL_FORWARD_RW(Name, Type) YREL_FORWARD_GET(Name, Type) YREL_FORWARD_PUT(Name, Type)

YREL_FORWARD_RW(Fraction, double)
YREL_FORWARD_RW(Position, double)
YREL_FORWARD_RW(Total, double)
YREL_FORWARD_RW(Finished, VARIANT_BOOL)
YREL_FORWARD_RW(Text, BSTR)
YREL_FORWARD_RW(Abort, VARIANT_BOOL)
YREL_FORWARD_RW(Counter0, LONG)
YREL_FORWARD_RW(Counter1, LONG)
YREL_FORWARD_RW(Counter2, LONG)
YREL_FORWARD_RW(Counter3, LONG)
YREL_FORWARD_RW(Counter4, LONG)

STDMETHODIMP CRenderProgressForwarder::Advance(double delta) {
  return Forward([delta](IRenderProgress* progress) { return progress->Advance(delta); });
}
