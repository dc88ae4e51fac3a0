/*
 * Gives the owner chain's operations their default bodies: the call goes with its arguments to the
 * object GetForwardLink returns, where virtual dispatch picks an override or the same default
 * again. It climbs link by link until an override answers or the chain ends. The links must not
 * form a ring, or an operation nobody overrides would not return.
 */
#include "main/host/HostLink.h"

// Every operation not overridden climbs to the forward link.
#define YREL_FORWARD_(call)                      \
  CHostLink* next = GetForwardLink();            \
  return next ? next->call : decltype(next->call)()

// With no further link the call does nothing.
#define YREL_FORWARD_VOID_(call)                 \
  if (CHostLink* next = GetForwardLink()) next->call

void CHostLink::OnDialogDestroyed(CYrelDialog* dialog, HWND window) { YREL_FORWARD_VOID_(OnDialogDestroyed(dialog, window)); }
void CHostLink::CloseDialog(HWND window) { YREL_FORWARD_VOID_(CloseDialog(window)); }
// At the end of the chain decltype(next->call)() makes a zero of the operation's own return type,
// a null HWND here, without evaluating the call on the null link.
HWND CHostLink::GetSelectedControl() { YREL_FORWARD_(GetSelectedControl()); }
HWND CHostLink::GetActiveDialogWindow() { YREL_FORWARD_(GetActiveDialogWindow()); }
HWND CHostLink::GetCurrentDialogWindow() { YREL_FORWARD_(GetCurrentDialogWindow()); }
void CHostLink::SelectControl(HWND window) { YREL_FORWARD_VOID_(SelectControl(window)); }
void CHostLink::SetActiveDialogWindow(HWND window) { YREL_FORWARD_VOID_(SetActiveDialogWindow(window)); }
BOOL CHostLink::RequestExit() { YREL_FORWARD_(RequestExit()); }
// If nobody answers, the result is 0 and *distributor is not written, so callers must test the
// result first.
BOOL CHostLink::GetCommandDistributor(IYrelCommandDistributor** distributor) {
  YREL_FORWARD_(GetCommandDistributor(distributor));
}
BOOL CHostLink::RenameDialog(HWND window, CSmallString& name) { YREL_FORWARD_(RenameDialog(window, name)); }
void CHostLink::SetMainDialog(CYrelDialog* dialog, BOOL flag) { YREL_FORWARD_VOID_(SetMainDialog(dialog, flag)); }
BOOL CHostLink::IsMainDialog(CYrelDialog* dialog) { YREL_FORWARD_(IsMainDialog(dialog)); }
void CHostLink::SetUiEditorDialog(CYrelDialog* dialog, BOOL flag) { YREL_FORWARD_VOID_(SetUiEditorDialog(dialog, flag)); }
BOOL CHostLink::IsUiEditorDialog(CYrelDialog* dialog) { YREL_FORWARD_(IsUiEditorDialog(dialog)); }
BOOL CHostLink::IsEditMode() { YREL_FORWARD_(IsEditMode()); }
BOOL CHostLink::QueryShutdown() { YREL_FORWARD_(QueryShutdown()); }
BOOL CHostLink::PreConfigurationLoad() { YREL_FORWARD_(PreConfigurationLoad()); }
void CHostLink::PostConfigurationLoad() { YREL_FORWARD_VOID_(PostConfigurationLoad()); }
BOOL CHostLink::PreConfigurationUnload() { YREL_FORWARD_(PreConfigurationUnload()); }
void CHostLink::PostConfigurationUnload() { YREL_FORWARD_VOID_(PostConfigurationUnload()); }
BOOL CHostLink::GetCommandLine(CSmallString& commandLine) { YREL_FORWARD_(GetCommandLine(commandLine)); }
