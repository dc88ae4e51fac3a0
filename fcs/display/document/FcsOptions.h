#pragma once
// CFcsOptions: the display server's user options for FCS work: file
// handling, raw data files, moving the stage during a measurement, the
// piezo stage, the position marker and fit averaging. Loaded from the
// application profile at construction, saved after the settings dialog was
// confirmed and at destruction. It ends the option query chain: it answers
// every query from its values.
//
// The process's current directory is never changed: entering the FCS
// folder around a file dialog hands the dialog its start folder, and
// leaving takes back the folder where the user ended.
//
// Owner: the automation root (a base). Threads: the main thread.
#include <string>

#include "dataserver/foundation/SafeString.h"
#include "fcs/display/data/FcsOptionQuery.h"

class CFcsControllerSession;

class CFcsOptions : public IFcsOptionQuery {
 public:
  CFcsOptions();
  ~CFcsOptions() override;
  CFcsOptions(const CFcsOptions&) = delete;
  CFcsOptions& operator=(const CFcsOptions&) = delete;

  // Reads every key (the constructor does); writes every key.
  void Load();
  void Save();

  // The folder an FCS file dialog starts in (empty: the process's current
  // directory, when FcsSeparatePath is 0). TRUE.
  BOOL EnterFcsFolder(std::string& startFolder);
  // The folder the dialog ended in becomes the current FCS folder (unless
  // FcsSeparatePath is 0 or the folder is empty). TRUE.
  BOOL LeaveFcsFolder(const std::string& endedFolder);

  // The "Settings" dialog; TRUE when confirmed (the options are then saved).
  BOOL RunSettingsDialog(CFcsControllerSession* session, BOOL imagingPage);

  // ---- the option query chain ends here ----
  IFcsOptionQuery* GetNext() override { return nullptr; }
  BOOL IsMoveDuringMeasure() override { return m_move; }
  double GetMoveDistance() override { return m_distance; }
  LONG GetMoveVelocityIndex() override { return m_velocity; }
  LONG GetMoveAxis() override { return m_axisY; }
  BOOL IsSaveRawData() override { return m_saveRaw; }
  LONG GetRawFileCount() override { return m_rawCount; }
  BOOL GetRawFileBaseName(CSafeString& text) override { return text.Assign(m_rawBaseName); }
  BOOL GetRawFileDirectory(CSafeString& text) override { return text.Assign(m_rawDirectory); }
  BOOL IsMarkerCircle() override { return m_markerShape == 0; }
  BOOL IsMarkerCross() override { return m_markerShape == 1; }
  BOOL IsMarkerCircleAndCross() override { return m_markerShape == 2; }
  double GetMarkerSize() override { return m_markerSize; }
  LONG GetFitAverageType() override { return m_fitAverageType; }
  BOOL IsUsePiezo() override { return m_usePiezo; }

  // Section "FcsFileFlags".
  LONG m_separatePath = 1, m_reusePath = 1, m_saveModifiedBoxOnClose = 1, m_saveVx1FilesInSameDocument = 1;
  LONG m_fitAverageType = 1;
  CSafeString m_startFolder;    // FcsStartPath
  CSafeString m_currentFolder;  // the current FCS folder
  // Section "FcsMoveDuringMeasure".
  LONG m_move = 0, m_velocity = 0, m_axisY = 0, m_usePiezo = 1;
  double m_distance = 0.001;  // metres
  // Section "FcsRawFiles".
  LONG m_saveRaw = 0, m_rawCount = 0;
  CSafeString m_rawBaseName, m_rawDirectory;
  // Section "FcsKqv".
  LONG m_markerShape = 1;
  double m_markerSize = 6e-07;  // metres
};
