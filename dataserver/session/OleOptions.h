/*
 * Ties an automation interface to an option store through three tables, whose rows name an
 * interface member and the store option, text or option value behind it. The source file expands
 * the tables into method bodies, while the class takes its declarations from the interface's own
 * member list, so both must agree on names and signatures. A call runs from the interface method
 * to a typed helper and from there to the store. Interface and store names may differ, as with
 * BeepBeep and Beep, so a rename on one side must not be carried over to the other.
 */
#pragma once
// COleOptions: the automation view of a session's user options. Every member
// reads or writes one value of the store at once (the profile only on the
// store's save); Apply lets open windows show changed display options.
// Detached (its session gone) it answers 0 or null and changes nothing.
//
// Owner: the session root keeps one and hands out references; while it
// lives the application stays locked. Threads: the main thread.
#include "dataserver/session/UserOptions.h"
#include "interfaces/dataserver/IOleOptions.h"
#include "platform/afx/InterfacePart.h"

// A forward declaration is enough while only a pointer is kept; the source file includes the full
// class for its calls.
class CDarvoSessionRoot;

// Flags: interface name, store option.
#define YREL_OLEOPTIONS_FLAGS(F) \
  F(SavePromptOnCloseWindow, SaveModifiedBoxOnClose) \
  F(ShowChannelsToolbar, ShowChannelsToolbar) \
  F(ShowZoomToolbar, ShowZoomToolbar) \
  F(ShowSliceToolbar, ShowSliceToolbar) \
  F(ShowOverlayToolbar, ShowOverlayToolbar) \
  F(StatusDisplayInImageWindow, StatusDisplayInImageWindow) \
  F(StatusDisplayZoom, StatusDisplayZoom) \
  F(StatusDisplayVoxelSize, StatusDisplayVoxelSize) \
  F(StatusDisplayScanField, StatusDisplayScanField) \
  F(StatusDisplayPinhole, StatusDisplayPinhole) \
  F(StatusDisplayObjective, StatusDisplayObjective) \
  F(StatusDisplayLasers, StatusDisplayLasers) \
  F(StatusDisplayScanSpeed, StatusDisplayScanSpeed) \
  F(StatusDisplayDetectorGain, StatusDisplayDetectorGain) \
  F(StatusDisplayAmplifierGain, StatusDisplayAmplifierGain) \
  F(StatusDisplayAmplifierOffset, StatusDisplayAmplifierOffset) \
  F(StatusDisplayScanMode, StatusDisplayScanMode) \
  F(StatusDisplayBeamSplitters, StatusDisplayBeamSplitters) \
  F(StatusDisplayFilters, StatusDisplayFilters) \
  F(StatusDisplayProcessingSummary, StatusDisplayProcessingSummary) \
  F(StatusDisplayPosition, StatusDisplayPosition) \
  F(PrintStatusDisplay, PrintStatusDisplay) \
  F(StatusPrintZoom, StatusPrintZoom) \
  F(StatusPrintVoxelSize, StatusPrintVoxelSize) \
  F(StatusPrintScanField, StatusPrintScanField) \
  F(StatusPrintPinhole, StatusPrintPinhole) \
  F(StatusPrintObjective, StatusPrintObjective) \
  F(StatusPrintLasers, StatusPrintLasers) \
  F(StatusPrintScanSpeed, StatusPrintScanSpeed) \
  F(StatusPrintDetectorGain, StatusPrintDetectorGain) \
  F(StatusPrintAmplifierGain, StatusPrintAmplifierGain) \
  F(StatusPrintAmplifierOffset, StatusPrintAmplifierOffset) \
  F(StatusPrintScanMode, StatusPrintScanMode) \
  F(StatusPrintBeamSplitters, StatusPrintBeamSplitters) \
  F(StatusPrintFilters, StatusPrintFilters) \
  F(StatusPrintProcessingSummary, StatusPrintProcessingSummary) \
  F(StatusPrintPosition, StatusPrintPosition) \
  F(StatusBarImageSize, StatusBarImageSize) \
  F(StatusBarNumberChannels, StatusBarNumberChannels) \
  F(StatusBarReconstructed, StatusBarReconstructed) \
  F(StatusBarBitsPerPixel, StatusBarBitsPerPixel) \
  F(StatusBarPixelIntensity, StatusBarPixelIntensity) \
  F(StatusBarZoom, StatusBarZoom) \
  F(StatusBarPalette, StatusBarPalette) \
  F(DatabaseListAutoArrange, DatabaseListAutoArrange) \
  F(DatabaseListName, StatusDatabaseListName) \
  F(DatabaseListDescription, StatusDatabaseListDescription) \
  F(DatabaseListNotes, StatusDatabaseListNotes) \
  F(DatabaseListDate, StatusDatabaseListDate) \
  F(DatabaseListType, StatusDatabaseListType) \
  F(DatabaseListFormat, StatusDatabaseListFormat) \
  F(DatabaseListStackSize, StatusDatabaseListStackSize) \
  F(DatabaseListStackSizeMicrons, StatusDatabaseListStackSizeMicrons) \
  F(DatabaseListPosition, StatusDatabaseListPosition) \
  F(DatabaseListPixelDistance, StatusDatabaseListPixelDistance) \
  F(DatabaseListObjective, StatusDatabaseListObjective) \
  F(DatabaseListBeamSplitters, StatusDatabaseListBeamSplitters) \
  F(DatabaseListLaserLines, StatusDatabaseListLaserLines) \
  F(DatabaseListFilters, StatusDatabaseListFilters) \
  F(DatabaseListPinhole, StatusDatabaseListPinhole) \
  F(DatabaseListProcessingSummary, StatusDatabaseListProcessingSummary) \
  F(DatabaseListProcessedSize, StatusDatabaseListProcessedSize) \
  F(DatabaseListImagePathname, StatusDatabaseListImagePathname) \
  F(DatabaseGalleryName, StatusDatabaseGalleryName) \
  F(DatabaseGalleryDate, StatusDatabaseGalleryDate) \
  F(DatabaseGalleryType, StatusDatabaseGalleryType) \
  F(DatabaseGalleryFormat, StatusDatabaseGalleryFormat) \
  F(DatabaseGalleryStackSize, StatusDatabaseGalleryStackSize) \
  F(DatabaseGalleryProcessedSize, StatusDatabaseGalleryProcessedSize) \
  F(DatabaseSeparatPath, DatabaseSeparatePath) \
  F(DatabaseReusePath, DatabaseReusePath) \
  F(ImportSeparatPath, ImportSeparatePath) \
  F(ImportReusePath, ImportReusePath) \
  F(ExportSeparatPath, ExportSeparatePath) \
  F(ExportReusePath, ExportReusePath) \
  F(WarnOverwriteImageInDatabase, DatabaseWarnOverwrite) \
  F(ScanInformationObjective, ScanInformationObjective) \
  F(ScanInformationPixelDepth, ScanInformationPixelDepth) \
  F(ScanInformationStackSize, ScanInformationStackSize) \
  F(ScanInformationScaling, ScanInformationScaling) \
  F(ScanInformationScanTime, ScanInformationScanTime) \
  F(ScanInformationLaser, ScanInformationLaser) \
  F(ScanInformationWavelength, ScanInformationWavelength) \
  F(ScanInformationPosition, ScanInformationPosition) \
  F(BeepBeep, Beep) \
  F(ShutdownLaserOffOnExit, LasersOff) \
  F(StartupDontShowLogo, DontShowLogo) \
  F(ConfigLoadObjective, LoadObjective) \
  F(ConfigLoadFrameSize, LoadFrameSize) \
  F(ConfigLoadSpeed, LoadSpeed) \
  F(ConfigLoadDataDepth, LoadDataDepth) \
  F(ConfigLoadScanDirection, LoadScanDirection) \
  F(ConfigLoadAverage, LoadAverage) \
  F(ConfigLoadPinholeDiameter, LoadPinholeDiameter) \
  F(ConfigLoadDetectorGainAndOffset, LoadDetectorGainAndOffset) \
  F(ConfigLoadZoom, LoadZoom) \
  F(ConfigLoadRotationAndOffset, LoadRotationAndOffset) \
  F(TimeIntervalInsteadOfCycleDelay, TimeInterval)

// Texts: interface name, store text.
#define YREL_OLEOPTIONS_TEXTS(T) \
  T(DatabaseStartPath, kDatabaseStartPath) \
  T(ImportStartPath, kImportStartPath) \
  T(ExportStartPath, kExportStartPath) \
  T(AutoSaveBaseName, kAutoSaveBaseName) \
  T(AutoSaveDatabaseName, kAutoSaveDatabasePath) \
  T(StartupConfiguration, kConfiguration)

// Is/Set method pairs: test name, setter name, store option, value.
#define YREL_OLEOPTIONS_CHOICES(E) \
  E(SaveModelSubdirectory, SaveModelSubdirectory, SaveModel, 0) \
  E(SaveModelSameDirectory, SaveModelSameDirectory, SaveModel, 1) \
  E(SaveModelCreateSubdirectory, SaveModelCreateSubdirectory, SaveModel, 2) \
  E(DatabaseStartViewForm, DatabaseStartViewForm, DatabaseStartView, 0) \
  E(DatabaseStartViewList, DatabaseStartViewList, DatabaseStartView, 1) \
  E(DatabaseStartViewGallery, DatabaseStartViewGallery, DatabaseStartView, 2) \
  E(InitalRecordsetFirst, InitalRecordsetFirst, DatabaseFormInitalRecord, 0) \
  E(InitalRecordsetMiddle, InitalRecordsetMiddle, DatabaseFormInitalRecord, 1) \
  E(InitalRecordsetsetLast, InitalRecordsetLast, DatabaseFormInitalRecord, 2)

// CCmdTarget brings reference counting and the dispatch and interface maps. The second base joins
// IOleOptions to it, so the interface methods are members of this class itself and not of a nested
// part class.
class COleOptions : public CCmdTarget, public AfxInterfacePart<COleOptions, IOleOptions> {
  // Dynamic creation needs a constructor without arguments, which is why the store and the session
  // arrive later through Attach.
  DECLARE_DYNCREATE(COleOptions)
 public:
  // The new object is detached but already usable: flags read as off and texts as null until
  // Attach is called.
  COleOptions();
  // Uses neither the store nor the session, so it may run after both have gone, when a client
  // releases its reference late.
  ~COleOptions() override;

  // Neither pointer is owned or counted; both must stay valid until Detach or another Attach. Each
  // method tests just the pointer it uses, so with a store and a null session the options still
  // work while Apply does nothing.
  void Attach(CUserOptions* options, CDarvoSessionRoot* session) {
    m_pOptions = options;
    m_pSession = session;
  }
  // Must be called before the store or the session is destroyed, because clients may still hold
  // references and go on calling. Later writes return S_OK and are dropped without an error.
  void Detach() { Attach(nullptr, nullptr); }
  // Looks at the store alone; a missing session does not make the object count as detached.
  BOOL IsAttached() const { return m_pOptions != nullptr; }

  // Declares an override for each member of the interface's list. A member added to that list also
  // needs a table row or a handwritten body in the source file, otherwise the program does not
  // link.
  YREL_DISP_OVERRIDES(IOLEOPTIONS_MEMBERS)

  DECLARE_DISPATCH_MAP()
  DECLARE_INTERFACE_MAP()

 private:
  // The store's Is decides what counts as on, so an option with several modes, such as auto-save,
  // can be read as a plain flag too.
  HRESULT GetFlag(CUserOptions::IntegerOption option, SHORT* value) const;
  // Reports S_OK even when detached, so a client cannot tell from the result whether the value was
  // kept.
  HRESULT PutFlag(CUserOptions::IntegerOption option, SHORT value);
  // The caller owns the returned BSTR and must free it. Null together with S_OK means an empty
  // text or a detached object, while E_OUTOFMEMORY means the conversion gave nothing.
  HRESULT GetText(CUserOptions::TextOption option, BSTR* value) const;
  // The BSTR remains the caller's; the store receives a UTF-8 conversion of it.
  HRESULT PutText(CUserOptions::TextOption option, BSTR value);
  // Tests for equality, so of the methods sharing one option at most one answers -1: with
  // DatabaseStartView at 2, the Gallery test gives -1 and the Form and List tests give 0.
  HRESULT IsChoice(CUserOptions::IntegerOption option, long choice, SHORT* result) const;
  // Choices of a group share one integer, so setting one replaces the others:
  // SetSaveModelSameDirectory writes 1 over whatever SaveModel held. There is no method to unset a
  // choice.
  HRESULT SetChoice(CUserOptions::IntegerOption option, long choice);

  // Not owned; null means detached, and every use must test it first.
  CUserOptions* m_pOptions = nullptr;
  // Not owned; needed for refreshing image windows and for the FCS query, not for reading or
  // writing options.
  CDarvoSessionRoot* m_pSession = nullptr;
};
