#pragma once
// The user options of a session as an automation object (obtained through
// IDarvo::Options only; no class factory). Flags are I2: -1 on, 0 off.
// DISPIDs, names (their spellings included) and identities are a contract.
#include "platform/com/DispatchInterface.h"

DEFINE_GUID(CLSID_OleOptions, 0x6A185F2D, 0xECC6, 0x11D0, 0xA9, 0xE5, 0x00, 0x80, 0x5F, 0xC1, 0x3A, 0x04);

#define IOLEOPTIONS_MEMBERS(M) \
  YREL_DISP_RW(M, 1, SavePromptOnCloseWindow, SHORT) \
  YREL_DISP_RW(M, 2, ShowChannelsToolbar, SHORT) \
  YREL_DISP_RW(M, 3, ShowZoomToolbar, SHORT) \
  YREL_DISP_RW(M, 4, ShowSliceToolbar, SHORT) \
  YREL_DISP_RW(M, 5, ShowOverlayToolbar, SHORT) \
  YREL_DISP_RW(M, 6, StatusDisplayInImageWindow, SHORT) \
  YREL_DISP_RW(M, 7, StatusDisplayZoom, SHORT) \
  YREL_DISP_RW(M, 8, StatusDisplayVoxelSize, SHORT) \
  YREL_DISP_RW(M, 9, StatusDisplayScanField, SHORT) \
  YREL_DISP_RW(M, 10, StatusDisplayPinhole, SHORT) \
  YREL_DISP_RW(M, 11, StatusDisplayObjective, SHORT) \
  YREL_DISP_RW(M, 12, StatusDisplayLasers, SHORT) \
  YREL_DISP_RW(M, 13, StatusDisplayScanSpeed, SHORT) \
  YREL_DISP_RW(M, 14, StatusDisplayDetectorGain, SHORT) \
  YREL_DISP_RW(M, 15, StatusDisplayAmplifierGain, SHORT) \
  YREL_DISP_RW(M, 16, StatusDisplayAmplifierOffset, SHORT) \
  YREL_DISP_RW(M, 17, StatusDisplayScanMode, SHORT) \
  YREL_DISP_RW(M, 18, StatusDisplayBeamSplitters, SHORT) \
  YREL_DISP_RW(M, 19, StatusDisplayFilters, SHORT) \
  YREL_DISP_RW(M, 20, StatusDisplayProcessingSummary, SHORT) \
  YREL_DISP_RW(M, 21, StatusDisplayPosition, SHORT) \
  YREL_DISP_RW(M, 22, PrintStatusDisplay, SHORT) \
  YREL_DISP_RW(M, 23, StatusPrintZoom, SHORT) \
  YREL_DISP_RW(M, 24, StatusPrintVoxelSize, SHORT) \
  YREL_DISP_RW(M, 25, StatusPrintScanField, SHORT) \
  YREL_DISP_RW(M, 26, StatusPrintPinhole, SHORT) \
  YREL_DISP_RW(M, 27, StatusPrintObjective, SHORT) \
  YREL_DISP_RW(M, 28, StatusPrintLasers, SHORT) \
  YREL_DISP_RW(M, 29, StatusPrintScanSpeed, SHORT) \
  YREL_DISP_RW(M, 30, StatusPrintDetectorGain, SHORT) \
  YREL_DISP_RW(M, 31, StatusPrintAmplifierGain, SHORT) \
  YREL_DISP_RW(M, 32, StatusPrintAmplifierOffset, SHORT) \
  YREL_DISP_RW(M, 33, StatusPrintScanMode, SHORT) \
  YREL_DISP_RW(M, 34, StatusPrintBeamSplitters, SHORT) \
  YREL_DISP_RW(M, 35, StatusPrintFilters, SHORT) \
  YREL_DISP_RW(M, 36, StatusPrintProcessingSummary, SHORT) \
  YREL_DISP_RW(M, 37, StatusPrintPosition, SHORT) \
  YREL_DISP_RW(M, 38, StatusBarImageSize, SHORT) \
  YREL_DISP_RW(M, 39, StatusBarNumberChannels, SHORT) \
  YREL_DISP_RW(M, 40, StatusBarReconstructed, SHORT) \
  YREL_DISP_RW(M, 41, StatusBarBitsPerPixel, SHORT) \
  YREL_DISP_RW(M, 42, StatusBarPixelIntensity, SHORT) \
  YREL_DISP_RW(M, 43, StatusBarZoom, SHORT) \
  YREL_DISP_RW(M, 44, StatusBarPalette, SHORT) \
  YREL_DISP_RW(M, 45, DatabaseListAutoArrange, SHORT) \
  YREL_DISP_RW(M, 46, DatabaseListName, SHORT) \
  YREL_DISP_RW(M, 47, DatabaseListDescription, SHORT) \
  YREL_DISP_RW(M, 48, DatabaseListNotes, SHORT) \
  YREL_DISP_RW(M, 49, DatabaseListDate, SHORT) \
  YREL_DISP_RW(M, 50, DatabaseListType, SHORT) \
  YREL_DISP_RW(M, 51, DatabaseListFormat, SHORT) \
  YREL_DISP_RW(M, 52, DatabaseListStackSize, SHORT) \
  YREL_DISP_RW(M, 53, DatabaseListStackSizeMicrons, SHORT) \
  M(NAME, 53, DatabaseListStackSizeMycrons, ()) \
  YREL_DISP_RW(M, 54, DatabaseListPosition, SHORT) \
  YREL_DISP_RW(M, 55, DatabaseListPixelDistance, SHORT) \
  YREL_DISP_RW(M, 56, DatabaseListObjective, SHORT) \
  YREL_DISP_RW(M, 57, DatabaseListBeamSplitters, SHORT) \
  YREL_DISP_RW(M, 58, DatabaseListLaserLines, SHORT) \
  YREL_DISP_RW(M, 59, DatabaseListFilters, SHORT) \
  YREL_DISP_RW(M, 60, DatabaseListPinhole, SHORT) \
  YREL_DISP_RW(M, 61, DatabaseListProcessingSummary, SHORT) \
  YREL_DISP_RW(M, 62, DatabaseListProcessedSize, SHORT) \
  YREL_DISP_RW(M, 63, DatabaseListImagePathname, SHORT) \
  YREL_DISP_RW(M, 64, DatabaseGalleryName, SHORT) \
  YREL_DISP_RW(M, 65, DatabaseGalleryDate, SHORT) \
  YREL_DISP_RW(M, 66, DatabaseGalleryType, SHORT) \
  YREL_DISP_RW(M, 67, DatabaseGalleryFormat, SHORT) \
  YREL_DISP_RW(M, 68, DatabaseGalleryStackSize, SHORT) \
  YREL_DISP_RW(M, 69, DatabaseGalleryProcessedSize, SHORT) \
  YREL_DISP_RW(M, 70, DatabaseSeparatPath, SHORT) \
  YREL_DISP_RW(M, 71, DatabaseReusePath, SHORT) \
  YREL_DISP_RW(M, 72, ImportSeparatPath, SHORT) \
  YREL_DISP_RW(M, 73, ImportReusePath, SHORT) \
  YREL_DISP_RW(M, 74, ExportSeparatPath, SHORT) \
  YREL_DISP_RW(M, 75, ExportReusePath, SHORT) \
  YREL_DISP_RW(M, 76, DatabaseStartPath, BSTR) \
  YREL_DISP_RW(M, 77, ImportStartPath, BSTR) \
  YREL_DISP_RW(M, 78, ExportStartPath, BSTR) \
  YREL_DISP_RW(M, 79, AutosaveCount, LONG) \
  YREL_DISP_RW(M, 80, UseAutosaveName, SHORT) \
  YREL_DISP_RW(M, 81, AutoSaveBaseName, BSTR) \
  YREL_DISP_RW(M, 82, AutoSaveDatabaseName, BSTR) \
  YREL_DISP_RW(M, 83, WarnOverwriteImageInDatabase, SHORT) \
  YREL_DISP_RW(M, 84, ScanInformationObjective, SHORT) \
  YREL_DISP_RW(M, 85, ScanInformationPixelDepth, SHORT) \
  YREL_DISP_RW(M, 86, ScanInformationStackSize, SHORT) \
  YREL_DISP_RW(M, 87, ScanInformationScaling, SHORT) \
  YREL_DISP_RW(M, 88, ScanInformationScanTime, SHORT) \
  YREL_DISP_RW(M, 89, ScanInformationLaser, SHORT) \
  YREL_DISP_RW(M, 90, ScanInformationWavelength, SHORT) \
  YREL_DISP_RW(M, 91, ScanInformationPosition, SHORT) \
  YREL_DISP_RW(M, 92, BeepBeep, SHORT) \
  YREL_DISP_RW(M, 93, ShutdownLaserOffOnExit, SHORT) \
  YREL_DISP_RW(M, 94, StartupDontShowLogo, SHORT) \
  YREL_DISP_RW(M, 95, StartupConfiguration, BSTR) \
  YREL_DISP_RW(M, 96, ReuseEnabled, SHORT) \
  YREL_DISP_RW(M, 97, CropEnabled, SHORT) \
  M(METHOD, 98, Apply, ()) \
  M(METHOD, 99, IsSaveModelSubdirectory, (RETVAL SHORT * result)) \
  M(METHOD, 100, SetSaveModelSubdirectory, ()) \
  M(METHOD, 101, IsSaveModelSameDirectory, (RETVAL SHORT * result)) \
  M(METHOD, 102, SetSaveModelSameDirectory, ()) \
  M(METHOD, 103, IsSaveModelCreateSubdirectory, (RETVAL SHORT * result)) \
  M(METHOD, 104, SetSaveModelCreateSubdirectory, ()) \
  M(METHOD, 105, IsDatabaseStartViewForm, (RETVAL SHORT * result)) \
  M(METHOD, 106, SetDatabaseStartViewForm, ()) \
  M(METHOD, 107, IsDatabaseStartViewList, (RETVAL SHORT * result)) \
  M(METHOD, 108, SetDatabaseStartViewList, ()) \
  M(METHOD, 109, IsDatabaseStartViewGallery, (RETVAL SHORT * result)) \
  M(METHOD, 110, SetDatabaseStartViewGallery, ()) \
  M(METHOD, 111, IsInitalRecordsetFirst, (RETVAL SHORT * result)) \
  M(METHOD, 112, SetInitalRecordsetFirst, ()) \
  M(METHOD, 113, IsInitalRecordsetMiddle, (RETVAL SHORT * result)) \
  M(METHOD, 114, SetInitalRecordsetMiddle, ()) \
  M(METHOD, 115, IsInitalRecordsetsetLast, (RETVAL SHORT * result)) \
  M(METHOD, 116, SetInitalRecordsetLast, ()) \
  YREL_DISP_RW(M, 119, ConfigLoadObjective, SHORT) \
  YREL_DISP_RW(M, 120, ConfigLoadFrameSize, SHORT) \
  YREL_DISP_RW(M, 121, ConfigLoadSpeed, SHORT) \
  YREL_DISP_RW(M, 122, ConfigLoadDataDepth, SHORT) \
  YREL_DISP_RW(M, 123, ConfigLoadScanDirection, SHORT) \
  YREL_DISP_RW(M, 124, ConfigLoadAverage, SHORT) \
  YREL_DISP_RW(M, 125, ConfigLoadPinholeDiameter, SHORT) \
  YREL_DISP_RW(M, 126, ConfigLoadDetectorGainAndOffset, SHORT) \
  YREL_DISP_RW(M, 127, ConfigLoadZoom, SHORT) \
  YREL_DISP_RW(M, 128, ConfigLoadRotationAndOffset, SHORT) \
  YREL_DISP_RW(M, 129, TimeIntervalInsteadOfCycleDelay, SHORT) \
  M(METHOD, 130, IsFcsMoveDuringMeasure, (RETVAL SHORT * result))
YREL_DISPINTERFACE(IOleOptions, IOLEOPTIONS_MEMBERS, 0x6A185F2C, 0xECC6, 0x11D0, 0xA9, 0xE5, 0x00, 0x80, 0x5F, 0xC1,
                   0x3A, 0x04);
