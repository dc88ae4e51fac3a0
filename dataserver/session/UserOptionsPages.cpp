/*
 * Holds the table of option pages and turns it into dialog templates. MakePages lists the controls
 * of each page together with the option each one edits, and UserOptionsPages builds that table
 * once and shares it. EnsureUserOptionsTemplates registers the host dialog and, through
 * MakePageTemplate, one child template per page. The order of the table is also the layout: rows
 * run down a column and continue in the next, and spins and "..." buttons attach to the control
 * listed before them. The dialog code walks the same table to load and save.
 */
#include "dataserver/session/UserOptionsPages.h"

#include <cstring>

#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"

namespace {

using Control = UserOptionsControl;
// Adds the k prefix, so the table names integer options without it, whereas T takes the full
// enumerator name. A name that CUserOptions does not have fails to compile.
#define I(name) CUserOptions::k##name
#define T(name) CUserOptions::name
// An integer of -1 means that no option is tied to the control, as for the two colour buttons and
// the live image box. The dialog's load and save passes skip such check boxes.
#define C(kind, id, text, integer) Control{Control::kind, id, text, integer}
// Buttons of one choice share the option and differ in value. On loading, the button whose value
// equals the stored number is checked; on saving, the checked button's value is stored. Two
// buttons with the same option and value would both be checked on loading.
#define R(id, text, integer, value) Control{Control::kRadio, id, text, integer, value}
// A textOption of -1 marks an edit that holds a number: 2639, 1386, 2386 and 2382 are bound to
// members by the dialog's OnInitDialog and saved from there.
#define E(id, textOption) Control{Control::kEdit, id, "", -1, 0, textOption}
// Ties only the combo's text to an option. The list entries are added at run time by the dialog,
// from the registry or the recent files.
#define K(id, textOption) Control{Control::kCombo, id, "", -1, 0, textOption}
// Labels store nothing, but their ids still matter: OnUpdate enables and disables labels such as
// 2638 together with the edits they describe.
#define L(id, text) Control{Control::kLabel, id, text}
// The caption decides the placement: exactly "..." puts the button beside the control listed
// before it, while any other caption gives it a row of its own.
#define B(id, text) Control{Control::kButton, id, text}
// Has to be listed directly after its edit, because the layout places it on the row of the
// preceding control.
#define S(id) Control{Control::kSpin, id, ""}

// The pages become tabs in this order. The control ids are repeated as plain numbers in the
// dialog's code, in OnUpdate and in the button and edit tables, so an id changed here has to be
// changed there too. Moving a control within its page moves it on screen and in the tab order.
// Radio buttons of one option have to stay next to each other, or MakePageTemplate splits them
// into separate groups.
std::vector<UserOptionsPage> MakePages() {
  return {
      {3118, "Program Start", {
        L(65535, "Startup configuration :"),
        K(2398, T(kConfiguration)),
        C(kCheck, 2400, "Don't show logo :", I(DontShowLogo)),
        C(kCheck, 2399, "Light manager :", I(Lightmanager)),
      }},
      {3117, "Shutdown", {
        C(kCheck, 2397, "Lasers off on Exit", I(LasersOff)),
      }},
      {3120, "Image Display", {
        C(kCheck, 2892, "Show \"Channels\" Toolbar", I(ShowChannelsToolbar)),
        C(kCheck, 2897, "Show \"Zoom\" Toolbar", I(ShowZoomToolbar)),
        C(kCheck, 2894, "Show \"Slice\" Toolbar", I(ShowSliceToolbar)),
        C(kCheck, 2893, "Show \"Overlay\" Toolbar", I(ShowOverlayToolbar)),
        C(kCheck, 2896, "Switch to \"mono\" on activation of a palette", I(AutoSwitchToMono)),
        C(kCheck, 2895, "Switch to \"color\" on deactivation of a palette", I(AutoSwitchToColor)),
        C(kCheck, 2898, "Remember color palette", I(RememberPalette)),
        C(kCheck, 10047, "Size the scan area frame at its edges", I(CropFrameEdgeSizing)),
        C(kCheck, 10048, "Offer the deconvolved display of sections", I(DeconvolutionDisplay)),
        C(kColorButton, 10045, "Image background", -1),
        C(kColorButton, 10046, "Diagram background", -1),
      }},
      {3114, "Save", {
        R(2227, "Image files to subdirectory of the database", I(SaveModel), 0),
        R(2226, "Database and image files to the same directory", I(SaveModel), 1),
        R(2225, "Create a sub directory", I(SaveModel), 2),
        C(kCheck, 2656, "Save prompt at closing modified windows", I(SaveModifiedBoxOnClose)),
        C(kCheck, 3016, "Warning before overwrite existing recordsets", I(DatabaseWarnOverwrite)),
        C(kCheck, 2584, "Remember \"Name\", \"Description\" and \"Notes\" in the save dialog", I(RememberDialogEntries)),
      }},
      {3105, "Autosave", {
        R(2296, "No autosave", I(UseAutoSave), 0),
        R(1382, "Use KQV image database and auto increment image name", I(UseAutoSave), 1),
        R(1378, "Export to Attofluor format", I(UseAutoSave), 2),
        R(1389, "Export to MetaFluor format", I(UseAutoSave), 3),
        L(2638, "Base image name :"),
        E(2636, T(kAutoSaveBaseName)),
        L(2641, "Counter value:"),
        E(2639, -1),
        S(2640),
        L(2642, "Database :"),
        K(2637, T(kAutoSaveDatabasePath)),
        B(1379, "..."),
        L(1385, "Base directory :"),
        E(1384, T(kMetaBaseDirectory)),
        B(1383, "..."),
        L(1391, "Sub directory base name :"),
        E(1390, T(kMetaSubDirectoryBase)),
        L(1388, "Sub directory counter value:"),
        E(1386, -1),
        S(1387),
        L(1375, "Experimental directory :"),
        E(1381, T(kAttoExperimentalDirectory)),
        B(1380, "..."),
      }},
      {3106, "Database General", {
        R(2222, "Form", I(DatabaseStartView), 0),
        R(2224, "List", I(DatabaseStartView), 1),
        R(2223, "Gallery", I(DatabaseStartView), 2),
        R(1858, "First record", I(DatabaseFormInitalRecord), 0),
        R(1860, "Middle record", I(DatabaseFormInitalRecord), 1),
        R(1859, "Last record", I(DatabaseFormInitalRecord), 2),
        C(kCheck, 1604, "Use separate path for \"Create\" and \"Open\"", I(DatabaseSeparatePath)),
        R(1603, "Save most recently used path at exit and reuse at next program start", I(DatabaseReusePath), 1),
        R(1615, "Use the following path at program start :", I(DatabaseReusePath), 0),
        E(1609, T(kDatabaseStartPath)),
        B(1610, "..."),
        B(1614, "User default path"),
      }},
      {3108, "Database Table Viewer", {
        C(kCheck, 2351, "Name", I(StatusDatabaseListName)),
        C(kCheck, 2346, "Description", I(StatusDatabaseListDescription)),
        C(kCheck, 2352, "Notes", I(StatusDatabaseListNotes)),
        C(kCheck, 2345, "Date / Time", I(StatusDatabaseListDate)),
        C(kCheck, 2361, "Scan Mode", I(StatusDatabaseListType)),
        C(kCheck, 2348, "Pixel Depth", I(StatusDatabaseListFormat)),
        C(kCheck, 2359, "Stack Size ( Pixel )", I(StatusDatabaseListStackSize)),
        C(kCheck, 2360, "Stack Size ( \xC2\xB5m )", I(StatusDatabaseListStackSizeMicrons)),
        C(kCheck, 2356, "Position", I(StatusDatabaseListPosition)),
        C(kCheck, 2355, "Scaling", I(StatusDatabaseListPixelDistance)),
        C(kCheck, 2353, "Objective", I(StatusDatabaseListObjective)),
        C(kCheck, 2344, "Beam Splitters", I(StatusDatabaseListBeamSplitters)),
        C(kCheck, 2350, "Wavelength", I(StatusDatabaseListLaserLines)),
        C(kCheck, 2347, "Filters", I(StatusDatabaseListFilters)),
        C(kCheck, 2354, "Pinhole", I(StatusDatabaseListPinhole)),
        C(kCheck, 2358, "Processing Summary", I(StatusDatabaseListProcessingSummary)),
        C(kCheck, 2357, "Processed Size", I(StatusDatabaseListProcessedSize)),
        C(kCheck, 2349, "Image Pathname", I(StatusDatabaseListImagePathname)),
        C(kCheck, 2362, "User", I(StatusDatabaseListUser)),
        R(1377, "Automatic column width calculation", I(DatabaseListAutoArrange), 1),
        R(3014, "Save and use interactive column width setting", I(DatabaseListAutoArrange), 0),
      }},
      {3107, "Database Gallery Viewer", {
        C(kCheck, 2340, "Name", I(StatusDatabaseGalleryName)),
        C(kCheck, 2338, "Date / Time", I(StatusDatabaseGalleryDate)),
        C(kCheck, 2343, "Scan Mode", I(StatusDatabaseGalleryType)),
        C(kCheck, 2339, "Pixel Depth", I(StatusDatabaseGalleryFormat)),
        C(kCheck, 2342, "Stack Size ( Pixel )", I(StatusDatabaseGalleryStackSize)),
        C(kCheck, 2341, "Processed Size", I(StatusDatabaseGalleryProcessedSize)),
      }},
      {3111, "Import / Export", {
        C(kCheck, 2065, "Use separate path for \"Import\"", I(ImportSeparatePath)),
        R(2064, "Reuse the last import path", I(ImportReusePath), 1),
        R(2069, "Use the following import path :", I(ImportReusePath), 0),
        E(2066, T(kImportStartPath)),
        B(2067, "..."),
        B(2068, "User default path"),
        C(kCheck, 1782, "Use separate path for \"Export\"", I(ExportSeparatePath)),
        R(1781, "Reuse the last export path", I(ExportReusePath), 1),
        R(1787, "Use the following export path :", I(ExportReusePath), 0),
        E(1783, T(kExportStartPath)),
        B(1784, "..."),
        B(1786, "User default path"),
      }},
      {3115, "Scan Information", {
        C(kCheck, 2370, "Objective", I(ScanInformationObjective)),
        C(kCheck, 2371, "Pixel Depth", I(ScanInformationPixelDepth)),
        C(kCheck, 2375, "Stack Size", I(ScanInformationStackSize)),
        C(kCheck, 2373, "Scaling", I(ScanInformationScaling)),
        C(kCheck, 2374, "Scan Time", I(ScanInformationScanTime)),
        C(kCheck, 2367, "Laser", I(ScanInformationLaser)),
        C(kCheck, 2376, "Wavelength", I(ScanInformationWavelength)),
        C(kCheck, 2372, "Position", I(ScanInformationPosition)),
        C(kCheck, 2363, "Average", I(ScanInformationAverage)),
        C(kCheck, 2366, "Free RAM", I(ScanInformationFreeRam)),
        C(kCheck, 2365, "Free space on the pagefile", I(ScanInformationFreePageFile)),
        C(kCheck, 2364, "Free space on local harddisks", I(ScanInformationFreeHarddisk)),
        C(kCheck, 2369, "Image memory type", I(ScanInformationMemoryType)),
        C(kCheck, 2368, "Memory amount for next scan", I(ScanInformationMemoryNextScan)),
      }},
      {3109, "Image Status Display", {
        C(kCheck, 2828, "Show status diplay upon opening of a new image display", I(StatusDisplayInImageWindow)),
        C(kCheck, 2825, "Scan Mode", I(StatusDisplayScanMode)),
        C(kCheck, 2830, "Scaling", I(StatusDisplayVoxelSize)),
        C(kCheck, 2824, "Stack Size ( \xC2\xB5m )", I(StatusDisplayScanField)),
        C(kCheck, 2831, "Zoom", I(StatusDisplayZoom)),
        C(kCheck, 2802, "Objective", I(StatusDisplayObjective)),
        C(kCheck, 2827, "Pixel Time", I(StatusDisplayScanSpeed)),
        C(kCheck, 2826, "Position", I(StatusDisplayPosition)),
        C(kCheck, 2822, "Average", I(StatusDisplayAverage)),
        C(kCheck, 2829, "User", I(StatusDisplayUser)),
        C(kCheck, 2799, "Detector Gain", I(StatusDisplayDetectorGain)),
        C(kCheck, 2789, "Amplifier Gain", I(StatusDisplayAmplifierGain)),
        C(kCheck, 2790, "Amplifier Offset", I(StatusDisplayAmplifierOffset)),
        C(kCheck, 2803, "Pinhole", I(StatusDisplayPinhole)),
        C(kCheck, 2800, "Filters", I(StatusDisplayFilters)),
        C(kCheck, 2801, "Wavelength", I(StatusDisplayLasers)),
        C(kCheck, 2798, "Beam Splitters", I(StatusDisplayBeamSplitters)),
        C(kCheck, 2823, "Processing Summary", I(StatusDisplayProcessingSummary)),
        C(kCheck, 2791, "Stack Size ( Pixel )", I(StatusBarImageSize)),
        C(kCheck, 2792, "Number Channels", I(StatusBarNumberChannels)),
        C(kCheck, 2796, "Raw / Reconstruction", I(StatusBarReconstructed)),
        C(kCheck, 2794, "Pixel Depth", I(StatusBarBitsPerPixel)),
        C(kCheck, 2795, "Pixel Intensity ( Mouse )", I(StatusBarPixelIntensity)),
        C(kCheck, 2797, "Display Zoom", I(StatusBarZoom)),
        C(kCheck, 2793, "Palette", I(StatusBarPalette)),
      }},
      {3112, "Print Status Display", {
        C(kCheck, 2818, "Print Status Information", I(PrintStatusDisplay)),
        C(kCheck, 2815, "Scan Mode", I(StatusPrintScanMode)),
        C(kCheck, 2820, "Scaling", I(StatusPrintVoxelSize)),
        C(kCheck, 2814, "Stack Size ( \xC2\xB5m )", I(StatusPrintScanField)),
        C(kCheck, 2821, "Zoom", I(StatusPrintZoom)),
        C(kCheck, 2811, "Objective", I(StatusPrintObjective)),
        C(kCheck, 2817, "Pixel Time", I(StatusPrintScanSpeed)),
        C(kCheck, 2816, "Position", I(StatusPrintPosition)),
        C(kCheck, 2806, "Average", I(StatusPrintAverage)),
        C(kCheck, 2808, "Detector Gain", I(StatusPrintDetectorGain)),
        C(kCheck, 2804, "Amplifier Gain", I(StatusPrintAmplifierGain)),
        C(kCheck, 2805, "Amplifier Offset", I(StatusPrintAmplifierOffset)),
        C(kCheck, 2812, "Pinhole", I(StatusPrintPinhole)),
        C(kCheck, 2809, "Filters", I(StatusPrintFilters)),
        C(kCheck, 2810, "Wavelength", I(StatusPrintLasers)),
        C(kCheck, 2807, "Beam Splitters", I(StatusPrintBeamSplitters)),
        C(kCheck, 2813, "Processing Summary", I(StatusPrintProcessingSummary)),
        C(kCheck, 2819, "User", I(StatusPrintUser)),
      }},
      {3113, "Recording / Reuse", {
        C(kCheck, 1525, "Objective", I(LoadObjective)),
        C(kCheck, 1524, "Frame Size", I(LoadFrameSize)),
        C(kCheck, 1530, "Speed", I(LoadSpeed)),
        C(kCheck, 1522, "Data Depth", I(LoadDataDepth)),
        C(kCheck, 1529, "Scan Direction", I(LoadScanDirection)),
        C(kCheck, 1521, "Average", I(LoadAverage)),
        C(kCheck, 1526, "Pinhole Diameter", I(LoadPinholeDiameter)),
        C(kCheck, 1523, "Detector Gain and Offset", I(LoadDetectorGainAndOffset)),
        C(kCheck, 1531, "Zoom", I(LoadZoom)),
        C(kCheck, 1528, "Rotation and Offset", I(LoadRotationAndOffset)),
        C(kCheck, 1527, "Set Objective for Reuse", I(ReuseObjective)),
      }},
      {3119, "Timeseries", {
        R(2886, "Cycle Delay", I(TimeInterval), 0),
        R(2887, "Time Interval", I(TimeInterval), 1),
        R(2890, "Seconds", I(MeanOfRoisUnit), 0),
        R(2889, "Minutes", I(MeanOfRoisUnit), 1),
        R(2888, "Hours", I(MeanOfRoisUnit), 2),
      }},
      {3116, "Scan Mean of ROIs", {
        R(2377, "Automatic scaling", I(MeanOfRoiScalingType), 0),
        R(2390, "Fixed time range", I(MeanOfRoiScalingType), 1),
        R(2385, "Fixed cycle range", I(MeanOfRoiScalingType), 2),
        L(2389, "Seconds :"),
        E(2386, -1),
        S(2388),
        L(2387, "s"),
        L(2384, "Cycles :"),
        E(2382, -1),
        S(2383),
        R(2392, "One diagram", I(MeanOfRoiDiagramType), 0),
        R(2379, "Channels diagrams", I(MeanOfRoiDiagramType), 1),
        R(2393, "ROIs diagrams", I(MeanOfRoiDiagramType), 2),
        C(kCheck, 2378, "Black graphs", I(MeanOfRoiMonoDiagram)),
        C(kCheck, 2391, "Also display the live image", -1),
        C(kCheck, 2396, "Scan the whole image", I(MeanOfRoiWholeImage)),
        C(kCheck, 2395, "Save the whole time series", I(MeanOfRoiTimeSlices)),
      }},
      {3110, "Temporary Files", {
        R(2058, "Use &RAM", I(UseDiskForImageMemory), 0),
        R(2057, "Use &Disk (temporary file)", I(UseDiskForImageMemory), 1),
        R(2868, "Use the system's temporary path", I(TempSeparatePath), 0),
        R(2869, "Use the following path", I(TempSeparatePath), 1),
        E(2871, T(kTemporaryFilesPath)),
        B(2870, "..."),
      }},
  };
}

#undef I
#undef T
#undef C
#undef R
#undef E
#undef K
#undef L
#undef B
#undef S

// The first row starts below the tab control's four rows of tabs (each
// 24 pixels, 16 units), the last ends above its bottom edge.
constexpr int kPageTop = 68, kRowHeight = 12, kRowsPerColumn = 10, kColumnWidth = 140;
// Check boxes and radio buttons are 130 units wide, 12 of them the mark; a
// character of the dialog font is about 4 units wide and a line 8 high.
constexpr int kControlWidth = 130, kMarkWidth = 12, kCharWidth = 4, kLineHeight = 8;

// A long caption of a check box or radio button wraps over as many lines
// as it needs (whole words: a line is given a few characters to spare).
int CaptionLines(const Control& c) {
  // Other kinds count as one line whatever the length of their text, so a long label gets no extra
  // row.
  if (c.kind != Control::kCheck && c.kind != Control::kRadio) return 1;
  // (130 - 12) / 4 gives 29 characters, less 4 to spare makes 25 for each line of a wrapped
  // caption.
  const int perLine = (kControlWidth - kMarkWidth) / kCharWidth - 4;
  // Counts bytes, so the micro sign, written as two bytes in the table, counts twice.
  const int length = static_cast<int>(std::strlen(c.text));
  // Up to 29 characters stay on one line, where no word wrap can waste space. Longer captions are
  // divided by 25 and rounded up: 30 characters give 2 lines, and the 68 of "Save most recently
  // used path at exit and reuse at next program start" give 3.
  return length <= perLine + 4 ? 1 : (length + perLine - 1) / perLine;
}

// One row per control, in columns; a spin and a "..." button stand to the
// right of the control before them.
DialogTemplate MakePageTemplate(const UserOptionsPage& page) {
  DialogTemplate t;
  // A page is a child without WS_VISIBLE, so it stays hidden on creation until it is shown.
  t.style = WS_CHILD;
  t.caption = page.caption;
  t.cx = 420;
  t.cy = 170;
  // Starts before the first row, because the step to the next row is taken ahead of placing a
  // control. The first control of a page therefore must not be a spin or a "..." button.
  int row = -1, column = 0;
  // -2 matches no option and also differs from the -1 of controls without one, so the first radio
  // button always opens a group.
  int lastOption = -2;
  for (const Control& c : page.controls) {
    // Such a control takes no row: row and column stay as the previous control left them, so both
    // share one y.
    const bool beside = c.kind == Control::kSpin || (c.kind == Control::kButton && std::strcmp(c.text, "...") == 0);
    const int lines = CaptionLines(c);
    // Converts the caption's height to whole rows, rounding up. Two lines need 2 * 8 + 2 = 18
    // units and so 2 rows of 12; three lines need 26 units and so 3 rows.
    const int rows = lines > 1 ? (lines * kLineHeight + 2 + kRowHeight - 1) / kRowHeight : 1;
    if (!beside) {
      // A control that would run past the tenth row moves to the next column as a whole, so a
      // wrapped caption is not split. On the "Autosave" page the counter edit 2639 takes row 9
      // with its spin beside it; label 2642 would be on row 10 and goes to the top of column 1, at
      // x = 146 and y = 68.
      if (++row + rows > kRowsPerColumn) {
        row = 0;
        ++column;
      }
    }
    const int x = 6 + column * kColumnWidth, y = kPageTop + row * kRowHeight;
    DWORD style = WS_VISIBLE | WS_TABSTOP;
    const char* cls = WC_BUTTON;
    // Defaults that suit check boxes and radio buttons; the cases below change them for the kinds
    // that differ.
    int left = x, width = kControlWidth, height = 10;
    switch (c.kind) {
      case Control::kCheck: style |= BS_AUTOCHECKBOX; break;
      case Control::kRadio:
        style |= BS_AUTORADIOBUTTON;
        // Windows clears the other automatic radio buttons in the same group, and a group runs up
        // to the next WS_GROUP. On "Database General", 1858 differs in option from 2223 and starts
        // a new group; without that, choosing "First record" would clear the chosen start view.
        if (c.integer != lastOption) style |= WS_GROUP;
        break;
      // BS_OWNERDRAW leaves the painting to the dialog, which fills the button with the chosen
      // colour in WindowProc.
      case Control::kColorButton: style |= BS_OWNERDRAW; width = 40; height = 11; break;
      case Control::kButton:
        style |= BS_PUSHBUTTON;
        // The preceding edit or combo is 100 units wide, so 104 leaves a gap of 4 before the small
        // button.
        if (beside) left = x + 104, width = 20;
        else width = 70;
        height = 11;
        break;
      case Control::kEdit: cls = WC_EDIT; style |= ES_AUTOHSCROLL | WS_BORDER; width = 100; height = 11; break;
      // For a drop-down combo the template height includes the opened list, hence 60 although the
      // closed box takes about one row.
      case Control::kCombo: cls = WC_COMBOBOX; style |= CBS_DROPDOWN | WS_VSCROLL; width = 100; height = 60; break;
      // The style is assigned, not added to, which drops WS_TABSTOP: the Tab key stops at the edit
      // and passes over its arrows. At x + 100 the spin touches the right edge of the edit.
      case Control::kSpin: cls = UPDOWN_CLASS; style = WS_VISIBLE | UDS_ARROWKEYS; left = x + 100, width = 8, height = 11; break;
      case Control::kLabel: cls = WC_STATIC; style = WS_VISIBLE; break;
    }
    // More than one line occurs only for check boxes and radio buttons, so this button style never
    // reaches an edit or a combo, where the same bit would mean something else.
    if (lines > 1) style |= BS_MULTILINE, height = lines * kLineHeight + 2;
    // Any control other than a radio button resets this, so buttons of one option with something
    // listed between them would fall into two groups.
    lastOption = c.kind == Control::kRadio ? c.integer : -2;
    t.items.push_back({cls, c.text, c.id, style, 0, left, y, width, height});
    // Skips the further rows that a wrapped caption covers, so the next control starts below it:
    // after a three-line caption on row 1, row becomes 3 and the next control takes row 4.
    if (!beside) row += rows - 1;
  }
  return t;
}

}  // namespace

// Built on the first call and kept for the life of the program. Callers share one constant table,
// so the templates and the dialog's load and save passes see the same controls in the same order.
const std::vector<UserOptionsPage>& UserOptionsPages() {
  static const std::vector<UserOptionsPage> pages = MakePages();
  return pages;
}

// The static initializer runs its body once, however often the dialog is opened, so no template is
// registered twice. It has to be called before a dialog or tab page is created from these ids.
void EnsureUserOptionsTemplates() {
  static const bool made = [] {
    DialogTemplate host;
    host.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    host.caption = "Settings";
    host.cx = 432;
    host.cy = 226;
    // TCS_MULTILINE lets the tabs form several rows, and TCS_FIXEDWIDTH makes them take the width
    // that the dialog's SizeTabs sets. The control ends at y = 5 + 195 = 200, above the buttons at
    // 206.
    host.items.push_back({WC_TABCONTROL, "", kUserOptionsTab, WS_VISIBLE | WS_TABSTOP | TCS_MULTILINE | TCS_FIXEDWIDTH, 0, 5, 5, 422, 195});
    // The standard ids IDOK and IDCANCEL lead to the dialog class's usual handling, and Run tests
    // its result against IDOK.
    host.items.push_back({WC_BUTTON, "&OK", IDOK, BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 316, 206, 50, 14});
    host.items.push_back({WC_BUTTON, "&Cancel", IDCANCEL, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 372, 206, 50, 14});
    yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(kUserOptionsTemplate), host);
    // Registers each page under the templateId that Run later passes to AddTabPage, so a page
    // added to the table needs no further registration.
    for (const UserOptionsPage& page : UserOptionsPages())
      yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(page.templateId), MakePageTemplate(page));
    return true;
  }();
  (void)made;
}
