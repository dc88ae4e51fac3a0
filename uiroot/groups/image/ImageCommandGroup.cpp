/*
 * Publishes four commands from a table of names and ids and answers them by calling the host when
 * asked. BuildCommands makes one record per table row, and each click then arrives in Execute,
 * which picks the host call by id. The status window is the one command with a checked state:
 * Execute toggles it, IsChecked reads it back, and OnEvent tells the listeners to ask again. Help
 * takes its own path, from the instrument flags to a string resource to WinHelp.
 */
#include "uiroot/groups/image/ImageCommandGroup.h"

#include "platform/base/Module.h"
#include "platform/base/Resources.h"
#include "platform/win/WinHelp.h"
#include "uiroot/groups/image/ImageMessages.h"

namespace frontis {

namespace {

struct ImageCommand {
  const char* name;
  LONG id;
};

// "FullScreeen" is the name the configurations bind.
constexpr ImageCommand kCommands[CImageCommandGroup::kCommandCount] = {
    {"Image.CloseAllWindows", CImageCommandGroup::kCloseAll},
    {"Image.FullScreeen", CImageCommandGroup::kFullScreen},
    {"Image.ScanInfo", CImageCommandGroup::kScanInfo},
    {"DeviceInfo.Help", CImageCommandGroup::kHelp},
};

constexpr LONG kEventStatusDisplay = 11;

// False means the host could not be asked, and the answer is then left as it was; a plain "no"
// comes back as true with answer false.
bool Ask(IKqvInfo* info, HRESULT (STDMETHODCALLTYPE IKqvInfo::*member)(VARIANT_BOOL*), bool& answer) {
  VARIANT_BOOL value = VARIANT_FALSE;
  if (FAILED((info->*member)(&value))) return false;
  answer = value != VARIANT_FALSE;
  return true;
}

}  // namespace

bool CImageCommandGroup::BuildCommands() {
  int base = 0;
  if (!BeginBuild(kCommandCount, base)) return false;
  for (int k = 0; k < kCommandCount; ++k) {
    Record* record = BuildRecord(base, k, kCommands[k].name, kCommands[k].id);
    if (!record) return false;
    record->ExecuteCommand = &CImageCommandGroup::Execute;
    if (kCommands[k].id == kScanInfo) record->IsChecked = &CImageCommandGroup::IsChecked;
  }
  return true;
}

BOOL CImageCommandGroup::Execute(LONG id) {
  // Help needs the info object alone, so it is handled before the Kqv() check and works without
  // that object.
  if (id == kHelp) return OpenHelp();
  IKqv* kqv = Kqv();
  if (!kqv) return FALSE;
  VARIANT_BOOL answer = VARIANT_FALSE;
  switch (id) {
    case kCloseAll:
      return SUCCEEDED(kqv->CloseAllImageWindows(-1, &answer)) && answer;
    case kFullScreen:
      // Full screen is refused until a user is logged in.
      if (FAILED(kqv->IsLoggedIn(&answer)) || !answer) return FALSE;
      return SUCCEEDED(kqv->FullScreen());
    case kScanInfo: {
      VARIANT_BOOL visible = VARIANT_FALSE;
      // The command is a toggle, so the present state must be known first; if it cannot be read,
      // nothing is shown or hidden.
      if (FAILED(kqv->IsStatusDialogVisible(&visible))) return FALSE;
      return SUCCEEDED(kqv->ShowStatusDialog(visible ? FALSE : TRUE, &answer));
    }
    default:
      return FALSE;
  }
}

int CImageCommandGroup::IsChecked(LONG id) {
  if (id != kScanInfo || !Kqv()) return FALSE;
  VARIANT_BOOL visible = VARIANT_FALSE;
  return SUCCEEDED(Kqv()->IsStatusDialogVisible(&visible)) && visible;
}

BOOL CImageCommandGroup::OpenHelp() {
  IKqvInfo* info = Info();
  if (!info) return FALSE;
  bool kqv = false, fcs = false, kaltor = false;
  // All three flags must be read, since one missing answer could select the wrong help file.
  if (!Ask(info, &IKqvInfo::IsKQV, kqv) || !Ask(info, &IKqvInfo::IsFCS, fcs) ||
      !Ask(info, &IKqvInfo::IsKaltor, kaltor))
    return FALSE;
  UINT resource = 0;
  // The order decides: Kaltor wins over the other two flags, and KQV together with FCS has a file
  // of its own. For example kaltor false, kqv true and fcs true give IDS_HELP_KQV_FCS.
  if (kaltor) resource = IDS_HELP_KALTOR;
  else if (kqv) resource = fcs ? IDS_HELP_KQV_FCS : IDS_HELP_KQV;
  else if (fcs) resource = IDS_HELP_FCS;
  char file[260] = {};
  if (resource && LoadStringA(YREL_THIS_MODULE(), resource, file, sizeof file) <= 0) return FALSE;
  return WinHelpA(nullptr, file, HELP_FINDER, 0) != FALSE;
}

void CImageCommandGroup::OnEvent(LONG eventNumber, const VARIANT&) {
  // Firing the id makes listeners query IsChecked again; the event's value is not used.
  if (eventNumber == kEventStatusDisplay) FireCommandChanged(kScanInfo);
}

}  // namespace frontis
