/*
 * Moves the option values between the application profile and the members, once at construction
 * and back at destruction or after a confirmed dialog. Two folders are kept apart: the start
 * folder as it was loaded, and the current folder, which follows the user from one file dialog to
 * the next. EnterFcsFolder hands out the current folder and LeaveFcsFolder updates it, so the two
 * calls belong around the same dialog. Save decides which of the two folders the next session
 * starts from.
 */
#include "fcs/display/document/FcsOptions.h"

#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/TextBuffer.h"
#include "fcs/display/document/FcsSettingsDialog.h"
#include "platform/base/PathLayer.h"

namespace {

constexpr const char* kFileFlags = "FcsFileFlags";
constexpr const char* kMove = "FcsMoveDuringMeasure";
constexpr const char* kRawFiles = "FcsRawFiles";
constexpr const char* kKqv = "FcsKqv";

// A folder of the foundation's (a new[] text), as a string.
CSafeString TakeFolder(char* folder) {
  // The text is copied before StrFree gives the buffer back; a null folder becomes an empty
  // string.
  CSafeString text;
  text.Assign(folder ? folder : "");
  StrFree(&folder);
  return text;
}

}  // namespace

CFcsOptions::CFcsOptions() { Load(); }

CFcsOptions::~CFcsOptions() { Save(); }

void CFcsOptions::Load() {
  m_separatePath = GetProfileLong(kFileFlags, "FcsSeparatePath", 1, 0, 1);
  m_reusePath = GetProfileLong(kFileFlags, "FcsReusePath", 1, 0, 1);
  m_saveModifiedBoxOnClose = GetProfileLong(kFileFlags, "SaveModifiedBoxOnClose", 1, 0, 1);
  m_saveVx1FilesInSameDocument = GetProfileLong(kFileFlags, "SaveVX1FilesInSameDocument", 1, 0, 1);
  m_fitAverageType = GetProfileLong(kFileFlags, "FitAverageType", 1, 0, 1);
  GetProfileStringValue(m_startFolder, kFileFlags, "FcsStartPath", TakeFolder(GetDefaultImageFolder()));
  // Loading again therefore discards the folder the user had reached since the last load.
  m_currentFolder = m_startFolder;
  m_move = GetProfileLong(kMove, "Move", 0, 0, 1);
  m_distance = GetProfileDouble(kMove, "Distance", 0.001, 0, 0.05);
  m_velocity = GetProfileLong(kMove, "Velocity", 0, 0, 2);
  m_axisY = GetProfileLong(kMove, "Y", 0, 0, 1);
  m_saveRaw = GetProfileLong(kRawFiles, "Save", 0, 0, 1);
  m_usePiezo = GetProfileLong(kMove, "UsePiezo", 1, 0, 1);
  GetProfileStringValue(m_rawBaseName, kRawFiles, "BaseName", "FcsRaw");
  // Shown in the form the other folders are shown in ("C:\..."), not the
  // system's own.
  CSafeString current = TakeFolder(GetCurrentFolder());
  if (!current.IsEmpty()) current.Assign(yrel::platform::ToDataPath(static_cast<const char*>(current)).c_str());
  // The process's current directory serves only as the default here, for a profile without a
  // stored raw data directory.
  GetProfileStringValue(m_rawDirectory, kRawFiles, "Directory", current);
  m_rawCount = GetProfileLong(kRawFiles, "Count", 0, 0, 100);
  m_markerShape = GetProfileLong(kKqv, "MarkerShape", 1, 0, 2);
  m_markerSize = GetProfileDouble(kKqv, "MarkerSize", 6e-07, 0, 1.0);
}

void CFcsOptions::Save() {
  CProfileWriteBatch batch;
  WriteProfileLong(kFileFlags, "FcsSeparatePath", m_separatePath);
  WriteProfileLong(kFileFlags, "FcsReusePath", m_reusePath);
  WriteProfileLong(kFileFlags, "SaveModifiedBoxOnClose", m_saveModifiedBoxOnClose);
  WriteProfileLong(kFileFlags, "SaveVX1FilesInSameDocument", m_saveVx1FilesInSameDocument);
  WriteProfileLong(kFileFlags, "FitAverageType", m_fitAverageType);
  // With the start folder C:\A and a dialog that ended in D:\B, FcsReusePath 1 stores D:\B and 0
  // stores C:\A again. m_startFolder itself stays as loaded, so switching the flag off before the
  // save brings the old start folder back.
  WriteProfileStringValue(kFileFlags, "FcsStartPath", m_reusePath ? m_currentFolder : m_startFolder);
  WriteProfileLong(kMove, "Move", m_move);
  WriteProfileDouble(kMove, "Distance", m_distance, 9);
  WriteProfileLong(kMove, "Velocity", m_velocity);
  WriteProfileLong(kMove, "Y", m_axisY);
  WriteProfileLong(kMove, "UsePiezo", m_usePiezo);
  WriteProfileLong(kRawFiles, "Save", m_saveRaw);
  WriteProfileStringValue(kRawFiles, "BaseName", m_rawBaseName);
  WriteProfileStringValue(kRawFiles, "Directory", m_rawDirectory);
  WriteProfileLong(kRawFiles, "Count", m_rawCount);
  WriteProfileLong(kKqv, "MarkerShape", m_markerShape);
  WriteProfileDouble(kKqv, "MarkerSize", m_markerSize, 8);
}

BOOL CFcsOptions::EnterFcsFolder(std::string& startFolder) {
  startFolder.clear();
  // The start folder was cleared above, so the caller gets an empty string here and not a leftover
  // from an earlier call.
  if (!m_separatePath) return TRUE;
  startFolder = static_cast<const char*>(m_currentFolder);
  return TRUE;
}

BOOL CFcsOptions::LeaveFcsFolder(const std::string& endedFolder) {
  // An empty folder means there is nothing to take over, so the current folder stays as it was.
  if (!m_separatePath || endedFolder.empty()) return TRUE;
  CSafeString folder;
  // Assigned to a local string first, so that a failed copy leaves the current folder untouched.
  if (folder.Assign(endedFolder.c_str())) m_currentFolder = folder;
  return TRUE;
}

BOOL CFcsOptions::RunSettingsDialog(CFcsControllerSession* session, BOOL imagingPage) {
  CFcsSettingsDialog dialog(*this, session, imagingPage);
  // The dialog gets this object by reference; unless it is confirmed, nothing is written to the
  // profile here, though the destructor still saves whatever the members hold by then.
  if (!dialog.Run()) return FALSE;
  Save();
  return TRUE;
}
