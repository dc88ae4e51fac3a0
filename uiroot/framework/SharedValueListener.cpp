/*
 * Ties a listener to one shared value store at a time: Attach leaves the old store before joining
 * another, and the destructor leaves the last.
 */
#include "uiroot/framework/SharedValueListener.h"

#include "uiroot/framework/CommandGroupList.h"

namespace frontis {

CSharedValueListener::~CSharedValueListener() {
  if (m_pStore) m_pStore->RemoveGroup(this);
}

HRESULT CSharedValueListener::Attach(CCommandGroupList* store) {
  if (m_pStore == store) return S_OK;
  if (m_pStore) m_pStore->RemoveGroup(this);
  if (store && !store->AddGroup(this)) return E_OUTOFMEMORY;
  return S_OK;
}

}  // namespace frontis
