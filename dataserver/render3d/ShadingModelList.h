#pragma once
// CShadingModelList: the shading models of the 3D rendering tool window:
// entry 0 is the built-in default model (a new parameter set, no file), then
// one set per readable ".rnd" file of the "GLRENDER" folder beside the
// program, in name order. Adding saves the working set under a new unique
// file name; removing deletes a model's file.
// Owner: the 3D rendering tool window; its thread only.
#include <memory>
#include <vector>

#include "dataserver/render3d/RenderC3dParameters.h"

// The ".rnd" files of the shading-model folder, in name order, as program
// paths; FALSE when the folder is unknown.
BOOL ListShadingModelFiles(std::vector<CSafeString>& paths);
// A free file name in the folder for a model named `name` (the name made a
// file name, then with 1, 2, ... appended; the file is claimed empty).
// FALSE, reported as "Unable to write shading model data.", when none can
// be had or the name keeps no file-name character.
BOOL MakeShadingModelPath(CSafeString& path, const char* name);

class CShadingModelList {
 public:
  CShadingModelList();

  // Rebuilds the list from the folder; unreadable files are skipped
  // silently. FALSE (the default model alone) when the folder is unknown.
  BOOL Reload();
  // Names the working set `name`, gives it a free file name in the folder
  // (the name, then the name with 1, 2, ... appended) and saves it there,
  // then reloads. "Unable to write shading model data." when no name can be
  // had (the set keeps its name and path); the save's own messages.
  BOOL Add(CRenderC3dParameters& working, const char* name);
  // Deletes the file of entry `index` (> 0) and reloads; FALSE for the
  // default model or a model without a file, and, reported, when the file
  // cannot be deleted.
  BOOL Remove(int index);

  int GetCount() const { return static_cast<int>(m_models.size()); }
  // Null outside 0..count-1.
  const CRenderC3dParameters* GetAt(int index) const;

 private:
  std::vector<std::unique_ptr<CRenderC3dParameters>> m_models;
};
