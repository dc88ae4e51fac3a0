/*
 * Saves and loads a series set-up through one routine, Serialize, whose archive calls write or
 * read according to the archive's direction, so their order defines the file format. Save builds
 * the complete archive before it goes to disk. Load fills a scratch copy and hands it over at the
 * end. The fields of an entry come from a table of keys and member pointers, which both directions
 * share.
 */
#include "dataserver/render3d/TopoSeriesFile.h"

#include <algorithm>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/render3d/RenderFileIo.h"
#include "dataserver/render3d/RenderMessages.h"

namespace {

// One key of an entry. Exactly one of value and color is set, and ExchangeEntry tests value to
// choose between a number and a colour; decimals matters for numbers only.
struct EntryKey {
  const char* key;
  double CRender3dPropertiesEx::*value;  // null for a colour
  COLORREF CRender3dPropertiesEx::*color;
  int decimals;
};
// These build table rows from a field name, setting the unused member pointer to null. The key
// texts, spelling included, are part of the file format and must stay as they are for existing
// files.
#define YREL_VALUE(key, field, decimals) {key, &CRender3dPropertiesEx::field, nullptr, decimals}
#define YREL_COLOR(key, field) {key, nullptr, &CRender3dPropertiesEx::field, 0}
// In file order. The first angle is the tilt, the second the rotation.
const EntryKey kEntryKeys[] = {
    YREL_VALUE("Rotation", tilt, 4),
    YREL_VALUE("Tilt", rotation, 4),
    YREL_VALUE("Height", height, 4),
    YREL_VALUE("LigthAmbient", lightAmbientIntensity, 3),
    YREL_COLOR("LigthAmbientColor", lightAmbientColor),
    YREL_VALUE("LigthDiffuse", lightDiffuseIntensity, 3),
    YREL_COLOR("LigthDiffuseColor", lightDiffuseColor),
    YREL_VALUE("LigthSpecular", lightSpecularIntensity, 3),
    YREL_COLOR("LigthSpecularColor", lightSpecularColor),
    YREL_VALUE("LigthDistance", lightDistance, 3),
    YREL_VALUE("LigthAzimut", lightAzimuth, 3),
    YREL_VALUE("LigthElongation", lightElongation, 3),
    YREL_VALUE("MaterialAmbient", materialAmbientIntensity, 3),
    YREL_COLOR("MaterialAmbientColor", materialAmbientColor),
    YREL_VALUE("MaterialDiffuse", materialDiffuseIntensity, 3),
    YREL_COLOR("MaterialDiffuseColor", materialDiffuseColor),
    YREL_VALUE("MaterialSpecular", materialSpecularIntensity, 3),
    YREL_COLOR("MaterialSpecularColor", materialSpecularColor),
    YREL_VALUE("MaterialEmission", materialEmissionIntensity, 3),
    YREL_COLOR("MaterialEmissionColor", materialEmissionColor),
    YREL_VALUE("MaterialShininess", materialShininess, 3),
    YREL_COLOR("BackgroundColor", backgroundColor),
    YREL_VALUE("dProjectionAngle", projectionAngle, 3),
    YREL_VALUE("dProjectionDistance", projectionDistance, 3),
};
#undef YREL_VALUE
#undef YREL_COLOR

// Brings a flag to 0 or 1 after the exchange, so a 5 in the file is read as 1.
BOOL ExchangeFlag(CParameterArchive& a, const char* key, LONG& flag) {
  if (!a.ExchangeLong(key, flag)) return FALSE;
  flag = flag ? 1 : 0;
  return TRUE;
}

// Each entry has its own block, "ListIndex0" for the first. The first failing key ends the
// exchange and can leave the entry partly read, which Load's scratch copy keeps away from the
// caller.
BOOL ExchangeEntry(CParameterArchive& a, LONG index, CRender3dPropertiesEx& e) {
  CSafeString block;
  if (!block.Format("ListIndex%ld", static_cast<long>(index)) || !BeginVersionBlock(a, block)) return FALSE;
  for (const EntryKey& k : kEntryKeys) {
    const BOOL ok = k.value ? ExchangeFiniteDouble(a, k.key, e.*k.value, k.decimals)
                            : ExchangeRequiredULong(a, k.key, e.*k.color);
    if (!ok) return FALSE;
  }
  return a.EndBlock();
}

}  // namespace

BOOL CTopoSeriesFile::Serialize(CParameterArchive& a, CTopoSeriesSetup& s) {
  const bool reading = !a.IsWriting();
  if (!ExchangeVersionEntry(a, kVersionKey) || !BeginVersionBlock(a, "ModeInformation") ||
      !a.ExchangeLong("NumberProjections", s.numberProjections) ||
      !ExchangeFiniteDouble(a, "FirstAngle", s.firstAngle, 3) ||
      !ExchangeFiniteDouble(a, "DifferenceAngle", s.differenceAngle, 3))
    return FALSE;
  // Values are limited on reading only: 5000 projections in a file become 1000, while writing puts
  // out what the set-up holds.
  if (reading) {
    // The ranges of the tool window's fields.
    s.numberProjections = std::clamp<LONG>(s.numberProjections, 1, 1000);
    s.firstAngle = std::clamp(s.firstAngle, -360.0, 360.0);
    s.differenceAngle = std::clamp(s.differenceAngle, -360.0, 360.0);
  }
  // The file uses the stored numbers, so the position list, mode 2, is written as 3. On reading, a
  // number ModeFromStored does not know leaves the mode as it was.
  LONG stored = CTopoSeriesSetup::StoredMode(s.mode);
  if (!a.ExchangeLong("Mode", stored)) return FALSE;
  if (reading) CTopoSeriesSetup::ModeFromStored(stored, s.mode);
  // The set can be picked only now, because GetModeSettings goes by the mode that was just read.
  CTopoSeriesSettings* set = s.EnsureSettings() ? s.GetModeSettings() : nullptr;
  if (!set) return FALSE;
  const bool list = s.mode == CTopoSeriesSetup::kPositionList;
  // These keys exist in list mode only, so the mode has to come before them in the file.
  if (list && (!ExchangeFlag(a, "InterpolateLight", set->interpolateLight) ||
               !ExchangeFlag(a, "InterpolateMaterial", set->interpolateMaterial) ||
               !ExchangeFlag(a, "InterpolateViewAngle", set->interpolateViewAngle)))
    return FALSE;
  if (!a.EndBlock() || !BeginVersionBlock(a, "SizeInformation")) return FALSE;
  // On writing this is the size put out; on reading the file's count replaces it.
  LONG listSize = set->GetSize();
  if (!ExchangeCount(a, "ListSize", listSize, 0, kMaxFileListSize)) return FALSE;
  // Only the list takes the file's size; the turn and the start-and-end set keep their one and two
  // entries.
  if (reading && list && !set->SetSize(listSize)) return FALSE;
  if (!a.EndBlock() || !BeginVersionBlock(a, "List")) return FALSE;
  for (LONG i = 0; i < listSize; ++i) {
    // Takes what does not fit: with ListSize 5 in start-and-end mode, entries 0 and 1 reach the
    // set and 2 to 4 are read into this and lost. With ListSize 1, entry 1 keeps its old values.
    CRender3dPropertiesEx dropped;
    CRender3dPropertiesEx& entry = i < set->GetSize() ? set->ElementAt(i) : dropped;
    if (!ExchangeEntry(a, i, entry)) return FALSE;
  }
  // SyncFlags carries the flags of the mode's set to the other sets. It runs after writing as
  // well, so saving can also change the set-up.
  return a.EndBlock() && s.SyncFlags();
}

BOOL CTopoSeriesFile::Save(const char* path, CTopoSeriesSetup& setup) {
  CParameterArchive archive;
  archive.SetTextForm(TRUE);
  archive.StartWriting();
  if (!Serialize(archive, setup)) {
    ReportMessage(kMsgRenderFileCannotWrite, path ? path : "");
    return FALSE;
  }
  return WriteArchiveFile(path, archive, FALSE);
}

BOOL CTopoSeriesFile::Load(const char* path, CTopoSeriesSetup& setup) {
  CParameterArchive archive;
  if (!ReadArchiveFile(path, archive, FALSE)) return FALSE;
  // Starting from the caller's values lets everything the file does not carry, such as the other
  // modes' sets, survive the load.
  CTopoSeriesSetup scratch;
  if (!scratch.CopyFrom(setup)) {
    ReportOutOfMemory();
    return FALSE;
  }
  if (!Serialize(archive, scratch)) {
    ReportMessage(kMsgRenderFileCannotRead, path);
    return FALSE;
  }
  // A loaded start and end stays where the file put it.
  if (scratch.mode == CTopoSeriesSetup::kStartAndEnd) scratch.follow = false;
  if (!setup.CopyFrom(scratch)) {
    ReportOutOfMemory();
    return FALSE;
  }
  return TRUE;
}
