/*
 * Resizes, copies and exchanges the contents of a series: copying can fail halfway for want of
 * memory, while the exchange moves what both sides already hold.
 */
#include "dataserver/render3d/stages/RenderSeriesData.h"

#include <utility>

#include "dataserver/foundation/ErrorRegistry.h"

namespace {

void SwapHosts(CImageSource& a, CImageSource& b) {
  // The extra reference keeps a's host alive when a lets go of it, until b has taken it over.
  IUnknown* host = a.GetObject();
  if (host) host->AddRef();
  a.Attach(b.GetObject());
  b.Attach(host);
  if (host) host->Release();
}

}  // namespace

HRESULT CRenderSeriesData::SetKeyCount(int n) {
  if (n < 0) return RecordError(E_INVALIDARG);
  return m_keys.Resize(n) ? S_OK : RecordOutOfMemory();
}

bool CRenderSeriesData::Assign(const CRenderSeriesData* other) {
  if (other == this) return true;
  if (!other) {
    m_keys.Resize(0);
    m_flags = 0;
    m_input.Attach(nullptr);
    m_output.Attach(nullptr);
    return true;
  }
  if (!m_base.Assign(&other->m_base)) return false;
  const int count = other->GetKeyCount();
  if (count != GetKeyCount() && !m_keys.Resize(count)) return false;
  for (int i = 0; i < count; ++i)
    if (!m_keys.GetAt(i)->Assign(other->m_keys.GetAt(i))) return false;
  if (!m_input.Assign(&other->m_input) || !m_output.Assign(&other->m_output)) return false;
  m_flags = other->m_flags;
  return true;
}

void CRenderSeriesData::Swap(CRenderSeriesData& other) {
  if (&other == this) return;
  // An empty third object holds this side's base settings while the other's move in; TakeFrom
  // passes contents on, so no copy is made.
  CRenderPropertyData base;
  base.TakeFrom(&m_base);
  m_base.TakeFrom(&other.m_base);
  other.m_base.TakeFrom(&base);
  m_keys.Swap(other.m_keys);
  std::swap(m_flags, other.m_flags);
  SwapHosts(m_input, other.m_input);
  SwapHosts(m_output, other.m_output);
}
