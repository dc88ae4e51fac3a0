// The render series files (".r3d") of the render series tool window.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dataserver/render3d/RenderFileIo.h"
#include "dataserver/render3d/RenderSeriesFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CParameterArchive archive;
  if (!SetArchiveFileBytes(archive, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  RenderSeriesFileContents contents;
  contents.mode = CRenderSeriesSettings::kPositionList;
  CRenderSeriesFile::Exchange(archive, contents, TRUE);
  return 0;
}
