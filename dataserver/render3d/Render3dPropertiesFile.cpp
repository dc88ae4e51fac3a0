// The file side of the render properties record: a single render property
// file is the record's text archive with its closing zero byte.
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/foundation/Render3dProperties.h"
#include "dataserver/render3d/RenderFileIo.h"
#include "dataserver/render3d/RenderMessages.h"

BOOL CRender3dProperties::SaveToFile(const char* path, BOOL silent) {
  CParameterArchive archive;
  archive.SetTextForm(TRUE);
  archive.StartWriting();
  if (!Serialize(archive)) {
    if (!silent) ReportMessage(kMsgRenderFileCannotWrite, path ? path : "");
    return FALSE;
  }
  return WriteArchiveFile(path, archive, silent);
}

BOOL CRender3dProperties::LoadFromFile(const char* path, BOOL silent) {
  CParameterArchive archive;
  if (!ReadArchiveFile(path, archive, silent)) return FALSE;
  if (!Serialize(archive)) {
    if (!silent) ReportMessage(kMsgRenderFileCannotRead, path ? path : "");
    return FALSE;
  }
  return filePath.Assign(path) ? TRUE : FALSE;
}
