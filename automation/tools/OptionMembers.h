#pragma once
// The program options' members, one row each, as the options wrapper
// (COptions) and the options object (CoOptions) expand them:
//   KQV_OPTION_FLAGS(M):   M(name, serverName, recorded) for 16-bit flags;
//   KQV_OPTION_TEXTS(M):   M(name, serverName, recorded) for texts;
//   KQV_OPTION_NUMBERS(M): M(name, serverName, recorded) for 32-bit numbers;
//   KQV_OPTION_CHOICES(M): M(choice, serverIs, serverSet), the Is/Set pairs.
// serverName is the data server's member (IOleOptions); recorded tells
// whether a put is a line of the macro recorder.

#define KQV_OPTION_FLAGS(M)                                                                                           \
  M(SavePromptOnCloseWindow, SavePromptOnCloseWindow, TRUE)                                                           \
  M(ShowChannelsToolbar, ShowChannelsToolbar, TRUE)                                                                   \
  M(ShowZoomToolbar, ShowZoomToolbar, TRUE)                                                                           \
  M(ShowSliceToolbar, ShowSliceToolbar, TRUE)                                                                         \
  M(ShowOverlayToolbar, ShowOverlayToolbar, TRUE)                                                                     \
  M(StatusDisplayInImageWindow, StatusDisplayInImageWindow, TRUE)                                                     \
  M(StatusDisplayZoom, StatusDisplayZoom, TRUE)                                                                       \
  M(StatusDisplayVoxelSize, StatusDisplayVoxelSize, TRUE)                                                             \
  M(StatusDisplayScanField, StatusDisplayScanField, TRUE)                                                             \
  M(StatusDisplayPinhole, StatusDisplayPinhole, TRUE)                                                                 \
  M(StatusDisplayObjective, StatusDisplayObjective, TRUE)                                                             \
  M(StatusDisplayLasers, StatusDisplayLasers, TRUE)                                                                   \
  M(StatusDisplayScanSpeed, StatusDisplayScanSpeed, TRUE)                                                             \
  M(StatusDisplayDetectorGain, StatusDisplayDetectorGain, TRUE)                                                       \
  M(StatusDisplayAmplifierGain, StatusDisplayAmplifierGain, TRUE)                                                     \
  M(StatusDisplayAmplifierOffset, StatusDisplayAmplifierOffset, TRUE)                                                 \
  M(StatusDisplayScanMode, StatusDisplayScanMode, TRUE)                                                               \
  M(StatusDisplayBeamSplitters, StatusDisplayBeamSplitters, TRUE)                                                     \
  M(StatusDisplayFilters, StatusDisplayFilters, TRUE)                                                                 \
  M(StatusDisplayProcessingSummary, StatusDisplayProcessingSummary, TRUE)                                             \
  M(StatusDisplayPosition, StatusDisplayPosition, TRUE)                                                               \
  M(PrintStatusDisplay, PrintStatusDisplay, TRUE)                                                                     \
  M(StatusPrintZoom, StatusPrintZoom, TRUE)                                                                           \
  M(StatusPrintVoxelSize, StatusPrintVoxelSize, TRUE)                                                                 \
  M(StatusPrintScanField, StatusPrintScanField, TRUE)                                                                 \
  M(StatusPrintPinhole, StatusPrintPinhole, TRUE)                                                                     \
  M(StatusPrintObjective, StatusPrintObjective, TRUE)                                                                 \
  M(StatusPrintLasers, StatusPrintLasers, TRUE)                                                                       \
  M(StatusPrintScanSpeed, StatusPrintScanSpeed, TRUE)                                                                 \
  M(StatusPrintDetectorGain, StatusPrintDetectorGain, TRUE)                                                           \
  M(StatusPrintAmplifierGain, StatusPrintAmplifierGain, TRUE)                                                         \
  M(StatusPrintAmplifierOffset, StatusPrintAmplifierOffset, TRUE)                                                     \
  M(StatusPrintScanMode, StatusPrintScanMode, TRUE)                                                                   \
  M(StatusPrintBeamSplitters, StatusPrintBeamSplitters, TRUE)                                                         \
  M(StatusPrintFilters, StatusPrintFilters, TRUE)                                                                     \
  M(StatusPrintProcessingSummary, StatusPrintProcessingSummary, TRUE)                                                 \
  M(StatusPrintPosition, StatusPrintPosition, TRUE)                                                                   \
  M(StatusBarImageSize, StatusBarImageSize, TRUE)                                                                     \
  M(StatusBarNumberChannels, StatusBarNumberChannels, TRUE)                                                           \
  M(StatusBarReconstructed, StatusBarReconstructed, TRUE)                                                             \
  M(StatusBarBitsPerPixel, StatusBarBitsPerPixel, TRUE)                                                               \
  M(StatusBarPixelIntensity, StatusBarPixelIntensity, TRUE)                                                           \
  M(StatusBarZoom, StatusBarZoom, TRUE)                                                                               \
  M(StatusBarPalette, StatusBarPalette, TRUE)                                                                         \
  M(DatabaseListAutoArrange, DatabaseListAutoArrange, TRUE)                                                           \
  M(DatabaseListName, DatabaseListName, TRUE)                                                                         \
  M(DatabaseListDescription, DatabaseListDescription, TRUE)                                                           \
  M(DatabaseListNotes, DatabaseListNotes, TRUE)                                                                       \
  M(DatabaseListDate, DatabaseListDate, TRUE)                                                                         \
  M(DatabaseListType, DatabaseListType, TRUE)                                                                         \
  M(DatabaseListFormat, DatabaseListFormat, TRUE)                                                                     \
  M(DatabaseListStackSize, DatabaseListStackSize, TRUE)                                                               \
  M(DatabaseListStackSizeMycrons, DatabaseListStackSizeMicrons, TRUE)                                                 \
  M(DatabaseListPosition, DatabaseListPosition, TRUE)                                                                 \
  M(DatabaseListPixelDistance, DatabaseListPixelDistance, TRUE)                                                       \
  M(DatabaseListObjective, DatabaseListObjective, TRUE)                                                               \
  M(DatabaseListBeamSplitters, DatabaseListBeamSplitters, TRUE)                                                       \
  M(DatabaseListLaserLines, DatabaseListLaserLines, TRUE)                                                             \
  M(DatabaseListFilters, DatabaseListFilters, TRUE)                                                                   \
  M(DatabaseListPinhole, DatabaseListPinhole, TRUE)                                                                   \
  M(DatabaseListProcessingSummary, DatabaseListProcessingSummary, TRUE)                                               \
  M(DatabaseListProcessedSize, DatabaseListProcessedSize, TRUE)                                                       \
  M(DatabaseListImagePathname, DatabaseListImagePathname, TRUE)                                                       \
  M(DatabaseGalleryName, DatabaseGalleryName, TRUE)                                                                   \
  M(DatabaseGalleryDate, DatabaseGalleryDate, TRUE)                                                                   \
  M(DatabaseGalleryType, DatabaseGalleryType, TRUE)                                                                   \
  M(DatabaseGalleryFormat, DatabaseGalleryFormat, TRUE)                                                               \
  M(DatabaseGalleryStackSize, DatabaseGalleryStackSize, TRUE)                                                         \
  M(DatabaseGalleryProcessedSize, DatabaseGalleryProcessedSize, TRUE)                                                 \
  M(DatabaseSeparatPath, DatabaseSeparatPath, TRUE)                                                                   \
  M(DatabaseReusePath, DatabaseReusePath, TRUE)                                                                       \
  M(ImportSeparatPath, ImportSeparatPath, TRUE)                                                                       \
  M(ImportReusePath, ImportReusePath, TRUE)                                                                           \
  M(ExportSeparatPath, ExportSeparatPath, TRUE)                                                                       \
  M(ExportReusePath, ExportReusePath, TRUE)                                                                           \
  M(UseAutosaveName, UseAutosaveName, TRUE)                                                                           \
  M(WarnOverwriteImageInDatabase, WarnOverwriteImageInDatabase, TRUE)                                                 \
  M(ScanInformationObjective, ScanInformationObjective, TRUE)                                                         \
  M(ScanInformationPixelDepth, ScanInformationPixelDepth, TRUE)                                                       \
  M(ScanInformationStackSize, ScanInformationStackSize, TRUE)                                                         \
  M(ScanInformationScaling, ScanInformationScaling, TRUE)                                                             \
  M(ScanInformationScanTime, ScanInformationScanTime, TRUE)                                                           \
  M(ScanInformationLaser, ScanInformationLaser, TRUE)                                                                 \
  M(ScanInformationWavelength, ScanInformationWavelength, TRUE)                                                       \
  M(ScanInformationPosition, ScanInformationPosition, TRUE)                                                           \
  M(BeepBeep, BeepBeep, TRUE)                                                                                         \
  M(ShutdownLaserOffOnExit, ShutdownLaserOffOnExit, TRUE)                                                             \
  M(StartupDontShowLogo, StartupDontShowLogo, TRUE)                                                                   \
  M(ReuseEnabled, ReuseEnabled, FALSE)                                                                                \
  M(CropEnabled, CropEnabled, FALSE)                                                                                  \
  M(ConfigLoadObjective, ConfigLoadObjective, TRUE)                                                                   \
  M(ConfigLoadFrameSize, ConfigLoadFrameSize, TRUE)                                                                   \
  M(ConfigLoadSpeed, ConfigLoadSpeed, TRUE)                                                                           \
  M(ConfigLoadDataDepth, ConfigLoadDataDepth, TRUE)                                                                   \
  M(ConfigLoadScanDirection, ConfigLoadScanDirection, TRUE)                                                           \
  M(ConfigLoadAverage, ConfigLoadAverage, TRUE)                                                                       \
  M(ConfigLoadPinholeDiameter, ConfigLoadPinholeDiameter, TRUE)                                                       \
  M(ConfigLoadDetectorGainAndOffset, ConfigLoadDetectorGainAndOffset, TRUE)                                           \
  M(ConfigLoadZoom, ConfigLoadZoom, TRUE)                                                                             \
  M(ConfigLoadRotationAndOffset, ConfigLoadRotationAndOffset, TRUE)                                                   \
  M(TimeIntervalInsteadOfCycleDelay, TimeIntervalInsteadOfCycleDelay, TRUE)

#define KQV_OPTION_TEXTS(M)                                                                                           \
  M(DatabaseStartPath, DatabaseStartPath, TRUE)                                                                       \
  M(ImportStartPath, ImportStartPath, TRUE)                                                                           \
  M(ExportStartPath, ExportStartPath, TRUE)                                                                           \
  M(AutoSaveBaseName, AutoSaveBaseName, TRUE)                                                                         \
  M(AutoSaveDatabaseName, AutoSaveDatabaseName, TRUE)                                                                 \
  M(StartupConfiguration, StartupConfiguration, TRUE)

#define KQV_OPTION_NUMBERS(M)                                                                                         \
  M(AutosaveCount, AutosaveCount, TRUE)

#define KQV_OPTION_CHOICES(M)                                                                                         \
  M(SaveModelSubdirectory, IsSaveModelSubdirectory, SetSaveModelSubdirectory)                                         \
  M(SaveModelSameDirectory, IsSaveModelSameDirectory, SetSaveModelSameDirectory)                                      \
  M(SaveModelCreateSubdirectory, IsSaveModelCreateSubdirectory, SetSaveModelCreateSubdirectory)                       \
  M(DatabaseStartViewForm, IsDatabaseStartViewForm, SetDatabaseStartViewForm)                                         \
  M(DatabaseStartViewList, IsDatabaseStartViewList, SetDatabaseStartViewList)                                         \
  M(DatabaseStartViewGallery, IsDatabaseStartViewGallery, SetDatabaseStartViewGallery)                                \
  M(InitalRecordsetFirst, IsInitalRecordsetFirst, SetInitalRecordsetFirst)                                            \
  M(InitalRecordsetMiddle, IsInitalRecordsetMiddle, SetInitalRecordsetMiddle)                                         \
  M(InitalRecordsetLast, IsInitalRecordsetsetLast, SetInitalRecordsetLast)
