#include "platform/afx/CmdTarget.h"

#include "platform/afx/CmdUI.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindEntry(UINT message, UINT code, UINT id) const {
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e)
      if (e->nMessage == message && e->nCode == code && id >= e->nID && id <= e->nLastID) return e;
  return nullptr;
}

BOOL CCmdTarget::DispatchCommand(CCmdTarget* target, const AFX_MSGMAP_ENTRY& entry, UINT nID, int, void* pExtra) {
  switch (entry.nSig) {
    case AfxSig_vv: (target->*entry.pfn)(); return TRUE;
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
  const AFX_MSGMAP_ENTRY* entry = FindEntry(message, code, nID);
  if (!entry) return FALSE;
  if (handlerInfo) return TRUE;  // only asked whether a handler exists
  return DispatchCommand(this, *entry, nID, nCode, pExtra);
}
