/*
 * Writes an overlay's regions to a new list file in a fixed order: the regions are packed first,
 * then the name is asked, a free file name claimed and the file written. No list file exists until
 * the name is claimed, so the earlier exits have none to delete.
 */
#include "dataserver/toolbars/tools/NewRoiList.h"

#include <cstdlib>
#include <cstring>

#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/toolbars/tools/AddRoiListDialog.h"
#include "dataserver/toolbars/tools/RoiListFile.h"
#include "platform/base/FileApi.h"

NewRoiListResult SaveNewRoiList(const CVectorOverlay* overlay, CWnd* parent, char* path, int pathSize) {
  if (!overlay) {
    ReportMessage(kMsgLowOnMemory);
    return NewRoiListResult::kFailed;
  }
  int size = 0;
  BYTE* block = overlay->SaveToBuffer(size);  // none for an empty overlay
  // A null block with size -1 is an empty overlay and still gives a list; a null block with
  // another size is a failure.
  if (!block && size != -1) {
    ReportMessage(kMsgLowOnMemory);
    return NewRoiListResult::kFailed;
  }
  struct Free {
    BYTE* block;
    ~Free() { std::free(block); }
  } owned{block};
  CAddRoiListDialog dialog(parent);
  if (dialog.DoModal() != IDOK) return NewRoiListResult::kCancelled;
  CSafeString pattern, unique;
  if (!GetDefaultRegionListPath(pattern)) {
    ReportMessage(kMsgLowOnMemory);
    return NewRoiListResult::kFailed;
  }
  if (!MakeUniqueFileName(unique, pattern, ".rls", dialog.m_name)) {
    ReportMessage(kMsgRoiListNoName);
    return NewRoiListResult::kFailed;
  }
  CRoiListFile list;
  if (!list.SetDescription(dialog.m_name) || !list.SetFileName(unique)) {
    ReportMessage(kMsgLowOnMemory);
    return NewRoiListResult::kFailed;
  }
  if (!list.Write(block, block ? static_cast<size_t>(size) : 0)) {
    DeleteFileA(unique);  // the claimed empty name
    return NewRoiListResult::kFailed;
  }
  if (path && pathSize > 0) {
    // strncpy leaves no terminator when the path fills the buffer, so the last byte is set by
    // hand; a longer path is cut.
    std::strncpy(path, unique, static_cast<size_t>(pathSize) - 1);
    path[pathSize - 1] = 0;
  }
  return NewRoiListResult::kSaved;
}
