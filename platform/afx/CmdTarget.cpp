/*
 * Routes commands, notifications, control events and COM queries to an object's members by walking
 * tables that link a class to its base. OnCmdMsg finds an entry with FindEntry and passes it to
 * DispatchCommand, which restores the member's real signature from the entry's nSig before calling
 * it. The COM half keeps one reference count, m_dwRef, and InternalQueryInterface tries
 * GetIDispatch before the interface map. The root message and interface maps here have no base,
 * which ends those walks.
 */
#include "platform/afx/CmdTarget.h"

#include "platform/afx/CmdUI.h"
#include "platform/base/Interlocked.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// Derived classes are searched first, so their entry hides a base's for the same id. Both ends of
// a range count: an entry with nID 100 and nLastID 105 takes 100 and 105, but not 106.
const AFX_MSGMAP_ENTRY* CCmdTarget::FindEntry(UINT message, UINT code, UINT id) const {
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e)
      if (e->nMessage == message && e->nCode == code && id >= e->nID && id <= e->nLastID) return e;
  return nullptr;
}

BOOL CCmdTarget::DispatchCommand(CCmdTarget* target, const AFX_MSGMAP_ENTRY& entry, UINT nID, int, void* pExtra) {
  switch (entry.nSig) {
    case AfxSig_vv: (target->*entry.pfn)(); return TRUE;
    // The handler's own FALSE is handed on, so the caller sees the command as not taken.
    case AfxSig_bw: return (target->*AfxMemberCast<BOOL (CCmdTarget::*)(UINT)>(entry.pfn))(nID);
    case AfxSig_vw: (target->*AfxMemberCast<void (CCmdTarget::*)(UINT)>(entry.pfn))(nID); return TRUE;
    case AfxSig_cmdui: {
      auto* ui = static_cast<CCmdUI*>(pExtra);
      ui->m_bEnableChanged = FALSE;
      (target->*AfxMemberCast<void (CCmdTarget::*)(CCmdUI*)>(entry.pfn))(ui);
      return TRUE;
    }
    case AfxSig_vNMHDRpl: {
      auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
      (target->*AfxMemberCast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(entry.pfn))(notify->pNMHDR, notify->pResult);
      return TRUE;
    }
  }
  // Signatures of window messages have no case above, so such an entry counts as not handled.
  return FALSE;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* handlerInfo) {
  UINT message = WM_COMMAND;
  UINT code = static_cast<UINT>(nCode);
  // Notifications come with their code and an AFX_NOTIFY record.
  if (pExtra && nCode != static_cast<int>(CN_UPDATE_COMMAND_UI) && nCode != CN_COMMAND) {
    const AFX_MSGMAP_ENTRY* notify = FindEntry(WM_NOTIFY, code, nID);
    if (notify) return handlerInfo ? TRUE : DispatchCommand(this, *notify, nID, nCode, pExtra);
  }
  // A notification without a WM_NOTIFY entry also gets here and is looked up as WM_COMMAND under
  // the same code.
  const AFX_MSGMAP_ENTRY* entry = FindEntry(message, code, nID);
  if (!entry) return FALSE;
  if (handlerInfo) return TRUE;  // only asked whether a handler exists
  return DispatchCommand(this, *entry, nID, nCode, pExtra);
}

// ---- automation ----

const AFX_INTERFACEMAP* CCmdTarget::GetThisInterfaceMap() {
  static const AFX_INTERFACEMAP_ENTRY entries[] = {{nullptr, nullptr}};
  static const AFX_INTERFACEMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_INTERFACEMAP* CCmdTarget::GetInterfaceMap() const { return GetThisInterfaceMap(); }

void CCmdTarget::EnableAutomation() { m_bAutomation = true; }

LPDISPATCH CCmdTarget::GetIDispatch(BOOL addRef) {
  const AFX_DISPMAP* map = m_bAutomation ? GetDispatchMap() : nullptr;
  if (!map) return nullptr;
  IDispatch* dispatch = map->pfnGet(this);
  if (addRef) dispatch->AddRef();
  return dispatch;
}

ULONG CCmdTarget::InternalAddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_dwRef)); }

ULONG CCmdTarget::InternalRelease() {
  // The new count is kept in a local because OnFinalRelease may delete the object, after which
  // m_dwRef must not be read.
  const LONG left = InterlockedDecrement(&m_dwRef);
  if (left == 0) OnFinalRelease();
  return static_cast<ULONG>(left);
}

void CCmdTarget::OnFinalRelease() { delete this; }

HRESULT CCmdTarget::InternalQueryInterface(const IID* iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  IUnknown* found = nullptr;
  const AFX_INTERFACEMAP* first = GetInterfaceMap();
  // No reference is taken here, as the AddRef below adds the caller's single one whichever path
  // found the interface.
  if (*iid == IID_IDispatch || *iid == IID_IUnknown) found = GetIDispatch(FALSE);
  // Without a dispatch the identity is the most derived class's first interface.
  if (!found && *iid == IID_IUnknown)
    for (const AFX_INTERFACEMAP* map = first; map && !found; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
      if (map->pEntry->piid) found = map->pEntry->pfnGet(this);
  for (const AFX_INTERFACEMAP* map = first; map && !found; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
    for (const AFX_INTERFACEMAP_ENTRY* e = map->pEntry; e->piid && !found; ++e)
      if (*e->piid == *iid) found = e->pfnGet(this);
  if (!found) return E_NOINTERFACE;
  found->AddRef();
  *object = found;
  return S_OK;
}

BOOL CCmdTarget::OnEvent(UINT ctrlId, DISPID dispid, DISPPARAMS* params) {
  // The first entry for the control and event decides: if the arguments do not fit it, the base
  // maps are not tried.
  for (const AFX_EVENTSINKMAP* map = GetEventSinkMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
    for (const AFX_EVENTSINKMAP_ENTRY* e = map->lpEntries; e && e->nCtrlID; ++e)
      if (e->nCtrlID == ctrlId && e->dispid == dispid) return e->call(this, params);
  return FALSE;
}
