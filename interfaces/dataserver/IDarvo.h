#pragma once
// The data server's automation interface (coclass Document, "Darvo.Document")
// and the event numbers it fires. DISPIDs, parameter types and identities are
// a contract; I2 results are -1 for TRUE and 0 for FALSE.
#include "platform/com/DispatchInterface.h"

DEFINE_GUID(LIBID_Darvo, 0x9494FC10, 0xDA66, 0x11CF, 0x9F, 0x80, 0x00, 0x00, 0x92, 0x90, 0x2E, 0xE9);
DEFINE_GUID(CLSID_DarvoDocument, 0x4D7EC780, 0xDA4C, 0x11CF, 0x9F, 0x80, 0x00, 0x00, 0x92, 0x90, 0x2E, 0xE9);
constexpr const char* kDarvoDocumentProgId = "Darvo.Document";
constexpr const char* kDarvoDocumentName = "Darvo Document";

// Events the data server fires through the client's handler (ThrowEvent).
enum enumDataserverEvents {
  eRootScanStopping = 1,
  eRootScanStopped = 2,
  eRootClosing = 3,
  eRootReuse = 5,
  eRootLineSelectionChanged = 6,
  eRootRangeSelectionChanged = 7,
  eRootLinescanLineChanged = 8,
  eRootRecentFilelistChanged = 9,
  eRootCropAreaChanged = 10,
  eRootStatusDialogVisibiltyChanged = 11,
  eRootRoisListValidStateChanged = 12,
  eRootBleachRoiListValidStateChanged = 13,
  eRootScanTimeChanged = 14,
  eRootNoodleModeChanged = 15,
  eRootPointscanPointChanged = 18,
  eImageWindowLButtonMouseMoveEvent = 201,
  eImageWindowNoButtonMouseMoveEvent = 202,
  eImageWindowLeftButtonDownEvent = 203,
  eImageWindowLeftButtonUpEvent = 204,
  eImageWindowDisplaySwitched = 205,
  eImageWindowTopLevelWindowChanged = 206,
  eFcsMouseCursorModeChanged = 401,
  eRoiFilesChanged = 501,
};

#define IDARVO_MEMBERS(M) \
  M(PROPGET, 1, KetraVersion, (RETVAL BSTR * value)) \
  M(PROPGET, 2, UiVersion, (RETVAL BSTR * value)) \
  M(PROPGET, 125, FcsSelectKqvImagePositions, (RETVAL SHORT * value)) \
  M(PROPPUT, 125, FcsSelectKqvImagePositions, (SHORT value)) \
  M(PROPGET, 126, FcsSelectKqvCorsshair, (RETVAL SHORT * value)) \
  M(PROPPUT, 126, FcsSelectKqvCorsshair, (SHORT value)) \
  M(PROPGET, 127, FcsSelectKqvCorsshairLock, (RETVAL SHORT * value)) \
  M(PROPPUT, 127, FcsSelectKqvCorsshairLock, (SHORT value)) \
  M(METHOD, 3, Login, (RETVAL SHORT * result)) \
  M(METHOD, 4, Logout, (RETVAL SHORT * result)) \
  M(METHOD, 6, SetParentWindowHandle, (LONG Window)) \
  M(METHOD, 7, BootHardware, (SHORT Dummy, RETVAL SHORT * result)) \
  M(METHOD, 8, StartBootHardware, (SHORT Dummy, RETVAL SHORT * result)) \
  M(METHOD, 9, BootHardwareReady, (RETVAL SHORT * result)) \
  M(METHOD, 10, ShutDownHardware, ()) \
  M(METHOD, 11, Reboot, (RETVAL SHORT * result)) \
  M(METHOD, 12, SetEventHandler, (IDispatch * pDispatchPointer, RETVAL SHORT * result)) \
  M(METHOD, 13, ReleaseEventHandler, ()) \
  M(METHOD, 14, Ketra, (RETVAL IDispatch * *result)) \
  M(METHOD, 15, Recording, (RETVAL IDispatch * *result)) \
  M(METHOD, 16, RecordingDocuments, (RETVAL IDispatch * *result)) \
  M(METHOD, 17, ActiveRecordingDocument, (RETVAL IDispatch * *result)) \
  M(METHOD, 18, Options, (RETVAL IDispatch * *result)) \
  M(METHOD, 19, PredefinedChannelColors, (RETVAL IDispatch * *result)) \
  M(METHOD, 20, MRUDatabases, (RETVAL IDispatch * *result)) \
  M(METHOD, 21, DyeDatabase, (RETVAL IDispatch * *result)) \
  M(METHOD, 22, RoiList, (RETVAL IDispatch * *result)) \
  M(METHOD, 23, RoiFiles, (RETVAL IDispatch * *result)) \
  M(METHOD, 24, Rastrion, (RETVAL IDispatch * *result)) \
  M(METHOD, 25, GuidedModeDatabase, (RETVAL IDispatch * *result)) \
  M(METHOD, 26, StartScan, (RETVAL IDispatch * *result)) \
  M(METHOD, 27, StartContinuousScan, (RETVAL IDispatch * *result)) \
  M(METHOD, 28, StartFastScan, (RETVAL IDispatch * *result)) \
  M(METHOD, 29, StartInvisibleScan, (RETVAL IDispatch * *result)) \
  M(METHOD, 30, StartInvisibleContinuousScan, (RETVAL IDispatch * *result)) \
  M(METHOD, 31, ScanVerticalPlaneAndSelectRange, (DOUBLE InitialUpperPosition, DOUBLE InitialLowerPosition, DOUBLE InitialActualPosition, RETVAL IDispatch * *result)) \
  M(METHOD, 32, StartAutoBC, (LONG TrackMultiplexOrder, RETVAL IDispatch * *result)) \
  M(METHOD, 33, StartScanMeanOfRois, (RETVAL IDispatch * *result)) \
  M(METHOD, 34, ScanPlaneAndSelectPoint, (RETVAL IDispatch * *result)) \
  M(METHOD, 35, NewScanWindow, (RETVAL IDispatch * *result)) \
  M(METHOD, 36, MakeNewImageDocument, (LONG DimensionX, LONG DimensionY, LONG DimensionZ, LONG DimensionT, LONG Channels, LONG DataType, SHORT Visible, RETVAL IDispatch * *result)) \
  M(METHOD, 37, MakeNewLinescanImageDocument, (LONG DimensionX, LONG DimensionZ, LONG DimensionT, LONG Channels, LONG DataType, SHORT Visible, RETVAL IDispatch * *result)) \
  M(METHOD, 38, ScanPlaneAndSelectHorizontal, (DOUBLE InitialLinePositionX, DOUBLE InitialLinePositionY, RETVAL IDispatch * *result)) \
  M(METHOD, 39, HorizontalSelectLine, (DOUBLE InitialLinePositionX, DOUBLE InitialLinePositionY, RETVAL IDispatch * *result)) \
  M(METHOD, 40, Bleach, (LONG MultiplexOrder, RETVAL SHORT * result)) \
  M(METHOD, 41, AutoDdsShiftCorrection, (LONG TrackMultiplexOrder, RETVAL SHORT * result)) \
  M(METHOD, 42, StopScan, (DOUBLE SecondsToWait, RETVAL SHORT * result)) \
  M(METHOD, 43, SetMarker, (LONG NumberMarker, RETVAL SHORT * result)) \
  M(METHOD, 44, CreateBackupRecording, (RETVAL IDispatch * *result)) \
  M(METHOD, 45, IsScanning, (RETVAL SHORT * result)) \
  M(METHOD, 46, GetLastScanDestination, (RETVAL IDispatch * *result)) \
  M(METHOD, 47, GetSelectedHorizontalLineX, (RETVAL DOUBLE * result)) \
  M(METHOD, 48, GetSelectedHorizontalLineY, (RETVAL DOUBLE * result)) \
  M(METHOD, 49, GetSelectedUpperPosition, (RETVAL DOUBLE * result)) \
  M(METHOD, 50, SetSelectedUpperPosition, (DOUBLE Position)) \
  M(METHOD, 51, GetSelectedLowerPosition, (RETVAL DOUBLE * result)) \
  M(METHOD, 52, SetSelectedLowerPosition, (DOUBLE Position)) \
  M(METHOD, 53, GetSelectedCurrentPosition, (RETVAL DOUBLE * result)) \
  M(METHOD, 54, SetSelectedCurrentPosition, (DOUBLE Position)) \
  M(METHOD, 55, OpenRecording, (BSTR DatbasePathname, LONG IdRecording, RETVAL IDispatch * *result)) \
  M(METHOD, 56, ImageDatabaseForReadAccess, (BSTR FileName, RETVAL IDispatch * *result)) \
  M(METHOD, 57, OpenFluorescenceDatabase, (BSTR DatabasePathname, BSTR SqlString, RETVAL IDispatch * *result)) \
  M(METHOD, 58, SaveRecording, (RETVAL SHORT * result)) \
  M(METHOD, 59, SaveRecordingAs, (RETVAL SHORT * result)) \
  M(METHOD, 60, OpenDatabase, (BSTR Pathname, RETVAL SHORT * result)) \
  M(METHOD, 61, NewDatabase, (BSTR Pathname, RETVAL SHORT * result)) \
  M(METHOD, 62, ImportRecording, (BSTR RecordingPathname, RETVAL IDispatch * *result)) \
  M(METHOD, 63, ExportRecording, (RETVAL SHORT * result)) \
  M(METHOD, 64, CalculateProjection, (RETVAL IDispatch * *result)) \
  M(METHOD, 65, CalculateDepthCoding, (RETVAL IDispatch * *result)) \
  M(METHOD, 66, CalculateStereoImage, (RETVAL IDispatch * *result)) \
  M(METHOD, 67, CalculateRatio, (RETVAL IDispatch * *result)) \
  M(METHOD, 68, CalculateAdd, (RETVAL IDispatch * *result)) \
  M(METHOD, 69, CalculateSubtract, (RETVAL IDispatch * *result)) \
  M(METHOD, 70, CalculateMultiply, (RETVAL IDispatch * *result)) \
  M(METHOD, 71, CalculateDivide, (RETVAL IDispatch * *result)) \
  M(METHOD, 72, CalculateFilter, (RETVAL IDispatch * *result)) \
  M(METHOD, 73, NewRecordingWithCurrentBandC, (RETVAL IDispatch * *result)) \
  M(METHOD, 74, DuplicateRecordingDocument, (RETVAL IDispatch * *result)) \
  M(METHOD, 75, DisplayChannelCopy, (RETVAL IDispatch * *result)) \
  M(METHOD, 76, CalculateProjectionModlessDialog, (RETVAL SHORT * result)) \
  M(METHOD, 77, CalculateDepthCodingModlessDialog, (RETVAL SHORT * result)) \
  M(METHOD, 78, CalculateStereoImageModlessDialog, (RETVAL SHORT * result)) \
  M(METHOD, 79, CalculateRatioModlessDialog, (RETVAL SHORT * result)) \
  M(METHOD, 80, CalculateAddModlessDialog, (RETVAL SHORT * result)) \
  M(METHOD, 81, CalculateSubtractModlessDialog, (RETVAL SHORT * result)) \
  M(METHOD, 82, CalculateMultiplyModlessDialog, (RETVAL SHORT * result)) \
  M(METHOD, 83, CalculateDivideModlessDialog, (RETVAL SHORT * result)) \
  M(METHOD, 84, CalculateFilterModlessDialog, (RETVAL SHORT * result)) \
  M(METHOD, 85, CalculatePixelShiftModlessDialog, (RETVAL SHORT * result)) \
  M(METHOD, 86, InterpolateContrastModlessDialog, (RETVAL SHORT * result)) \
  M(METHOD, 87, DisplayChannelCopyModlessDialog, (RETVAL SHORT * result)) \
  M(METHOD, 88, CalculateDeconvolutionDialog, (RETVAL SHORT * result)) \
  M(METHOD, 89, CalculateIonConcentrationDialog, (RETVAL SHORT * result)) \
  M(METHOD, 90, DefineRoisModlessDialog, (RETVAL SHORT * result)) \
  M(METHOD, 91, DefineBleachRoisModlessDialog, (LONG MultiplexOrder, RETVAL SHORT * result)) \
  M(METHOD, 92, OptionsDialog, ()) \
  M(METHOD, 93, LinearUnmixingModelessDialog, (RETVAL SHORT * result)) \
  M(METHOD, 94, ImageScalingModalDialog, (RETVAL SHORT * result)) \
  M(METHOD, 95, DspLoadDisplay, (RETVAL SHORT * result)) \
  M(METHOD, 96, ShowStatusDialog, (SHORT Show, RETVAL SHORT * result)) \
  M(METHOD, 97, IsStatusDialogVisible, (RETVAL SHORT * result)) \
  M(METHOD, 98, MultiImagePrintWindow, (RETVAL SHORT * result)) \
  M(METHOD, 99, UpdateRoiDialog, ()) \
  M(METHOD, 100, CameraDialog, (RETVAL SHORT * result)) \
  M(METHOD, 101, TubusSliderDialog, (LONG Position, RETVAL SHORT * result)) \
  M(METHOD, 102, DyeDatabaseDialog, (RETVAL SHORT * result)) \
  M(METHOD, 103, CloseAllImageWindows, (SHORT AskForSaveModified, RETVAL SHORT * result)) \
  M(METHOD, 104, CloseAllDatabaseWindows, (RETVAL SHORT * result)) \
  M(METHOD, 105, CloseAllDialogs, ()) \
  M(METHOD, 106, OpenGuidedModeDatabase, (RETVAL SHORT * result)) \
  M(METHOD, 107, ExportToGuidedMode, (RETVAL SHORT * result)) \
  M(METHOD, 108, ReuseFromGuidedMode, (LONG slIDRecording, RETVAL SHORT * result)) \
  M(METHOD, 109, TestGrid, (RETVAL SHORT * result)) \
  M(METHOD, 110, FullScreen, ()) \
  M(METHOD, 111, IsValidRoi, (RETVAL SHORT * result)) \
  M(METHOD, 112, IsValidBleachRoi, (RETVAL SHORT * result)) \
  M(METHOD, 113, CameraControl, (RETVAL SHORT * result)) \
  M(METHOD, 114, Corvisto, (RETVAL IDispatch * *result)) \
  M(METHOD, 115, FcsIsValidKqvImagePositionSelected, (RETVAL SHORT * result)) \
  M(METHOD, 116, FcsAddCurrentKqvImagePosToList, (RETVAL SHORT * result)) \
  M(METHOD, 117, FcsDeleteKqvImagePos, (LONG Index, RETVAL SHORT * result)) \
  M(METHOD, 118, OptionsFcsFcs, ()) \
  M(METHOD, 119, IsFcsKqv, (RETVAL SHORT * result)) \
  M(METHOD, 120, FcsCanAddKqvPositions, (RETVAL SHORT * result)) \
  M(METHOD, 121, FcsGetKqvCoordinates, (DOUBLE * PositionX, DOUBLE * PositionY, DOUBLE * PositionZ, RETVAL SHORT * result)) \
  M(METHOD, 122, FcsBurnKqvCoordinatesToOverlay, ()) \
  M(METHOD, 123, FcsUpdateKqvCoordinatesToOverlay, ()) \
  M(METHOD, 124, FcsStopMeasureAndWait, (RETVAL SHORT * result)) \
  M(METHOD, 128, StartBootHardwareExt, (SHORT Dummy, BSTR Database, RETVAL SHORT * result)) \
  M(METHOD, 129, CalculateTopography, (IDispatch * Destination, IDispatch * Source, LONG SourceChannel, DOUBLE ThresholdLow, DOUBLE ThresholdHigh, RETVAL IDispatch * *result)) \
  M(METHOD, 130, SaveModifiedBeforeScan, (RETVAL SHORT * result)) \
  M(METHOD, 131, SetBleachRegionFrame, (RETVAL SHORT * result)) \
  M(METHOD, 132, LineScanNeedsOverview, (RETVAL SHORT * result))
YREL_DISPINTERFACE(IDarvo, IDARVO_MEMBERS, 0x9494FC11, 0xDA66, 0x11CF, 0x9F, 0x80, 0x00, 0x00, 0x92, 0x90, 0x2E, 0xE9);
