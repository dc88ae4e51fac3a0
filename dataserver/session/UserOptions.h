#pragma once
// CUserOptions: the session's user settings, loaded from the data server's
// profile (HKEY_CURRENT_USER\Software\Gorm Kvist Pelm GmbH\Darvo\<section>)
// when it is made and written back by Save and when it goes. The members are
// the live values: a setter changes them at once, the profile only on Save.
//
// Owner: the session root, one per session. Threads: the main thread only.
//
// File dialogs never change the process's current directory: Enter<Kind>
// Directory hands the dialog the folder it should open in, Leave<Kind>
// Directory takes the folder the user ended in.
#include <string>
#include <vector>

#include "dataserver/session/IntegerOptions.h"
#include "platform/base/WinTypes.h"

class CUserOptions {
 public:
  enum IntegerOption {
#define YREL_OPTION_ID_(name, section, key, def, lo, hi) k##name,
    YREL_INTEGER_OPTIONS(YREL_OPTION_ID_)
#undef YREL_OPTION_ID_
        kIntegerOptionCount
  };
  enum PathKind { kDatabasePath, kImportPath, kExportPath };
  static constexpr int kColumnCount = 20;

  CUserOptions();  // loads
  ~CUserOptions();  // saves
  CUserOptions(const CUserOptions&) = delete;
  CUserOptions& operator=(const CUserOptions&) = delete;

  void Load();
  void Save() const;

  // Generic access by identifier; Set checks no range.
  long Get(IntegerOption option) const { return m_values[option]; }
  BOOL Is(IntegerOption option) const { return m_values[option] != 0; }
  void Set(IntegerOption option, long value) { m_values[option] = value; }
  // The profile place and limits of an option (for the options object).
  static const char* SectionOf(IntegerOption option);
  static const char* KeyOf(IntegerOption option);
  static long DefaultOf(IntegerOption option);
  static long MinimumOf(IntegerOption option);
  static long MaximumOf(IntegerOption option);

  // Is<Key>, Get<Key> and Set<Key> of every integer option.
#define YREL_OPTION_ACCESS_(name, section, key, def, lo, hi) \
  BOOL Is##name() const { return m_values[k##name] != 0; }   \
  long Get##name() const { return m_values[k##name]; }       \
  void Set##name(long value) { m_values[k##name] = value; }
  YREL_INTEGER_OPTIONS(YREL_OPTION_ACCESS_)
#undef YREL_OPTION_ACCESS_

  // Enumerated values.
  BOOL IsDatabaseStartViewForm() const { return GetDatabaseStartView() == 0; }
  BOOL IsDatabaseStartViewList() const { return GetDatabaseStartView() == 1; }
  BOOL IsDatabaseStartViewGallery() const { return GetDatabaseStartView() == 2; }
  BOOL IsInitialRecordFirst() const { return GetDatabaseFormInitalRecord() == 0; }
  BOOL IsInitialRecordMiddle() const { return GetDatabaseFormInitalRecord() == 1; }
  BOOL IsInitialRecordLast() const { return GetDatabaseFormInitalRecord() == 2; }
  BOOL IsMeanOfRoisUnitSeconds() const { return GetMeanOfRoisUnit() == 0; }
  BOOL IsMeanOfRoisUnitMinutes() const { return GetMeanOfRoisUnit() == 1; }
  BOOL IsMeanOfRoisUnitHours() const { return GetMeanOfRoisUnit() == 2; }
  BOOL IsMeanOfRoiScalingAutomatic() const { return GetMeanOfRoiScalingType() == 0; }
  BOOL IsMeanOfRoiScalingFixedTime() const { return GetMeanOfRoiScalingType() == 1; }
  BOOL IsMeanOfRoiScalingFixedCycles() const { return GetMeanOfRoiScalingType() == 2; }
  BOOL IsMeanOfRoiDiagramOne() const { return GetMeanOfRoiDiagramType() == 0; }
  BOOL IsMeanOfRoiDiagramChannels() const { return GetMeanOfRoiDiagramType() == 1; }
  BOOL IsMeanOfRoiDiagramRois() const { return GetMeanOfRoiDiagramType() == 2; }
  BOOL IsPointScanScalingAutomatic() const { return GetPointScanScalingType() == 0; }
  BOOL IsPointScanScalingFixedTime() const { return GetPointScanScalingType() == 1; }
  BOOL IsPointScanScalingFixedCycles() const { return GetPointScanScalingType() == 2; }
  BOOL IsPointScanDiagramOne() const { return GetPointScanDiagramType() == 0; }
  BOOL IsPointScanDiagramChannels() const { return GetPointScanDiagramType() == 1; }

  // Never stored.
  BOOL IsMeanOfRoiLiveImage() const { return m_liveImage; }
  void SetMeanOfRoiLiveImage(BOOL on) { m_liveImage = on; }
  BOOL IsReuseEnabled() const { return m_reuseEnabled; }
  BOOL IsCropEnabled() const { return m_cropEnabled; }
  void SetReuseEnabled(BOOL on) { m_reuseEnabled = on; }
  void SetCropEnabled(BOOL on) { m_cropEnabled = on; }

  // Reals ("SecondsRange", seconds, 3 decimals in the profile).
  double GetMeanOfRoiSecondsRange() const { return m_meanOfRoiSeconds; }
  void SetMeanOfRoiSecondsRange(double seconds) { m_meanOfRoiSeconds = seconds; }
  double GetPointScanSecondsRange() const { return m_pointScanSeconds; }
  void SetPointScanSecondsRange(double seconds) { m_pointScanSeconds = seconds; }

  // Texts.
  enum TextOption {
    kDatabaseStartPath,
    kImportStartPath,
    kExportStartPath,
    kAutoSaveDatabasePath,
    kAutoSaveBaseName,
    kAttoExperimentalDirectory,
    kMetaBaseDirectory,
    kMetaSubDirectoryBase,
    kConfiguration,
    kTemporaryFilesPath,
    kTextOptionCount
  };
  const std::string& GetText(TextOption option) const { return m_texts[option]; }
  void SetText(TextOption option, const std::string& text) { m_texts[option] = text; }
  static const char* TextKeyOf(TextOption option);

  // The folder of temporary image files: "TemporaryFilesPath" when
  // "TempSeparatePath" is set, else empty (the system's). TRUE.
  BOOL GetTemporaryFilesPath(std::string& out) const;
  // "Attofluor 6.0" in auto-save mode 2, "MetaFluor 3.0 (*.inf)" in mode 3;
  // empty and FALSE otherwise.
  BOOL GetAutoSaveExportFormatName(std::string& out) const;
  // The file or folder of the next auto-saved export; mode 3 advances the
  // sub-folder counter. FALSE (out empty) when there is none.
  BOOL GetAutoSaveExportPath(std::string& out);

  // The table columns of the database list view.
  BOOL LoadColumnsDisplayOrder();
  BOOL LoadColumnsWidth();
  // TRUE when order[0..count) is a permutation of 0..count-1 (then kept).
  BOOL SetColumnsDisplayOrder(const int* order, int count);
  BOOL GetColumnDisplayOrder(int& out, int index) const;
  BOOL SetColumnsWidth(const int* widths, int count);
  BOOL GetColumnWidth(int& out, int index) const;
  // Writes the column order and widths to the profile (Save writes them too).
  BOOL SaveColumns() const;

  // The folders of the database, import and export file dialogs. Enter
  // gives the folder the dialog opens in (empty: the dialog's own choice
  // when the kind shares the common folder); Leave takes the folder the
  // dialog ended in (ignored for a kind without a separate folder). Both
  // answer TRUE; Enter FALSE when the kind has no folder to give or its
  // folder cannot be entered (gone since it was kept).
  BOOL EnterDirectory(PathKind kind, std::string& folder) const;
  BOOL LeaveDirectory(PathKind kind, const std::string& folder);
  BOOL EnterDatabaseDirectory(std::string& folder) const { return EnterDirectory(kDatabasePath, folder); }
  BOOL LeaveDatabaseDirectory(const std::string& folder) { return LeaveDirectory(kDatabasePath, folder); }
  BOOL EnterImportDirectory(std::string& folder) const { return EnterDirectory(kImportPath, folder); }
  BOOL LeaveImportDirectory(const std::string& folder) { return LeaveDirectory(kImportPath, folder); }
  BOOL EnterExportDirectory(std::string& folder) const { return EnterDirectory(kExportPath, folder); }
  BOOL LeaveExportDirectory(const std::string& folder) { return LeaveDirectory(kExportPath, folder); }
  const std::string& GetLastUsedPath(PathKind kind) const { return m_lastUsed[kind]; }

 private:
  long m_values[kIntegerOptionCount];
  std::string m_texts[kTextOptionCount];
  std::string m_lastUsed[3];
  double m_meanOfRoiSeconds = 10.0;
  double m_pointScanSeconds = 1.0;
  BOOL m_liveImage = TRUE;
  BOOL m_reuseEnabled = TRUE;
  BOOL m_cropEnabled = TRUE;
  std::vector<int> m_columnOrder;  // empty: the natural order
  std::vector<int> m_columnWidths;  // empty: 100 pixels each
};
