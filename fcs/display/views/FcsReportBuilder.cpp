/*
 * Writes the report on correlation entries into a report editor: aligned text blocks, curve
 * pictures as metafiles, or one table cut into pages. RefreshReport copies the display settings
 * into the view and picks the kind; BuildReport then walks the entries through GetReportEntry and
 * appends header, pictures and results for each, or leaves the work to WriteCompressed. The
 * settings must reach the view first, because CreatePicture reads normalization and fit limits
 * there. For a given record, repetition -1 means the average of its repeats. A text or picture
 * that cannot be made is left out and the report goes on without it.
 */
#include "fcs/display/views/FcsReportBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/topography/DiagramAxis.h"
#include "fcs/display/charts/DiagramCurve.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/charts/FcsDiagram.h"
#include "fcs/display/data/FcsDataInterface.h"
#include "fcs/display/objects/FcsBeamPath.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/report/ReportEditor.h"
#include "fcs/display/report/ReportTable.h"
#include "fcs/display/ui/FcsCorrelationViews.h"
#include "fcs/display/ui/FcsPaneViews.h"
#include "fcs/display/ui/FcsPrintDialogBar.h"
#include "fcs/display/ui/FcsResultTable.h"
#include "fcs/display/ui/FcsTableDialogBar.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "fcs/display/views/FcsFitModel.h"
#include "platform/base/MulDiv.h"
#include "platform/base/WinPrintf.h"
#include "platform/com/OleDate.h"
#include "platform/win/WinUser.h"

namespace {

// Lags up to this value count as no lag and are cut from the front of a curve. The
// cross-correlation particle number also uses it as the smallest divisor it accepts.
constexpr double kNoLag = 1e-20;
constexpr const char* kFlagsSection = "FcsDiagramFlags";
constexpr int kPictureWidth = 5000, kPictureHeight = 1200;
// Axes load their unit texts from the foundation's strings: "\xC2\xB5s".
constexpr int kAxisMicroseconds = 4280;

// The texts keep the number forms of the system's own runtime ("%.3E" of
// 2.5 is "2.500E+000").
std::string Format(const char* format, ...) {
  // The argument list must be closed with va_end before returning, so the text is kept in a local
  // first.
  va_list args;
  va_start(args, format);
  std::string text = yrel::platform::WinFormatV(format, args);
  va_end(args);
  return text;
}

// A string that cannot be loaded ends in bad_alloc, so callers need a try block: the text builders
// report it and return FALSE, CreatePicture returns null.
std::string Load(UINT id) {
  CFcsModuleResources resources;
  CSafeString text;
  if (!text.LoadString(id)) throw std::bad_alloc();
  return static_cast<const char*>(text);
}

// An OLE date in the user's format; empty for 0.
std::string DateText(double date) {
  // 0 means that no date is set; a date that cannot be converted gives the same empty text.
  if (date == 0.0) return std::string();
  SYSTEMTIME time{};
  if (!VariantTimeToSystemTime(date, &time)) return std::string();
  // Twelve-hour clock: hours 0 and 12 both show as 12, told apart by AM and PM, and hour 15 shows
  // as 3 PM.
  const int hour = time.wHour % 12 == 0 ? 12 : time.wHour % 12;
  return Format("%d/%d/%d %d:%02d:%02d %s", time.wMonth, time.wDay, time.wYear, hour, time.wMinute, time.wSecond,
                time.wHour < 12 ? "AM" : "PM");
}

// The separator depends on the text joined so far, not on the position, so empty parts at the
// front leave no leading comma.
std::string Join(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts) joined += (joined.empty() ? "" : ", ") + part;
  return joined;
}

// The string table's report labels.
enum : UINT {
  kTask = 705, kSampleComment = 706, kUser = 707, kMeasured = 708, kMethod = 709, kMethodComment = 710,
  kCategory = 711, kModified = 712, kBeamPath = 718, kBeamSplitters = 719, kEmissionFilter = 720,
  kPinholeDiameter = 721, kTransmission = 722, kLaser = 727, kChannelName = 810, kExcitationPower = 811,
  kBleachMeasure = 812, kResults = 723, kCarrier = 678, kChamber = 679, kPosition = 680, kKinetics = 681,
  kChannel = 683, kResultTypeLabel = 787, kAverage = 789, kCountsPerMolecule = 751, kCountRate = 788,
  // The ids of diffusion times and fractions alternate: 685, 687, 689 are the times and 686, 688,
  // 690 the fractions of components 1 to 3. Only the first of each is named; BuildResultsText
  // reaches the others by adding 2 per component, so the numbering must stay like this.
  kComponents = 684, kDiffusionTime1 = 685, kFraction1 = 686, kParticles = 691, kStructure = 692,
  kTripletFraction = 693, kTripletTime = 694, kChi = 878, kCutSections = 880, kFit = 696, kSuccessful = 644,
  kUnsuccessful = 697, kNotFitted = 642, kFixed = 698, kDeviationTitle = 645, kTime = 209,
  kCorrelationTitle = 577, kNormalizedTitle = 865,
};

}  // namespace

// Installs the factory through which views get their report object. The maker returns null instead
// of throwing when memory is short, and the builder keeps working on the view it was made for.
void RegisterFcsReportBuilder() {
  SetFcsReportMaker([](CFcsView& view) -> IFcsReport* { return new (std::nothrow) CFcsReportBuilder(view); });
}

// The view's own report document takes precedence over the view manager's editor. The result may
// be null, in which case BuildReport gives up before touching anything.
CReportEditor* CFcsReportBuilder::Engine() const {
  if (CReportEditor* engine = m_view.GetReportDocument()) return engine;
  CFcsViewManager* manager = m_view.GetViewManager();
  return manager ? manager->GetReportEditor() : nullptr;
}

HWND CFcsReportBuilder::Window() const { return m_view.GetSafeHwnd(); }

// Without a view manager or its correlation bar each curve is black. In CreatePicture index 0 is
// the measured curve and index 1 the fit.
COLORREF CFcsReportBuilder::GetCurveColor(int index) const {
  CFcsViewManager* manager = m_view.GetViewManager();
  if (!manager || !manager->GetCorrelationBar()) return RGB(0, 0, 0);
  static const COLORREF kColours[8] = {RGB(0, 0, 0),     RGB(192, 0, 0),   RGB(0, 0, 192),   RGB(0, 192, 0),
                                       RGB(192, 0, 192), RGB(192, 192, 0), RGB(0, 192, 192), RGB(0, 255, 127)};
  // The double modulo keeps negative indices inside the table: -1 becomes 7, and 9 becomes 1.
  return kColours[((index % 8) + 8) % 8];
}

// Writes one label and value line whose value starts at column indent + width. With indent 4,
// width 12 and an eight-letter label, the line is 12 characters long and gets 4 blanks, so the
// value starts at column 16. Callers derive width from the longest label, since a label reaching
// past the column gets no blank before its value.
void CFcsReportBuilder::AppendLabelLine(std::string& text, int indent, const std::string& label, int width,
                                        const std::string& value) {
  std::string line(static_cast<size_t>(std::max(0, indent)), ' ');
  line += label;
  const size_t column = static_cast<size_t>(std::max(0, indent + width));
  if (line.size() < column) line.append(column - line.size(), ' ');
  // Multi-line values, such as comments, continue under the value column. CR, LF and the pair CR
  // LF each count as one break and are all written as CR LF; without the look-ahead a pair would
  // produce an extra empty line.
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
      line += "\r\n";
      line.append(column, ' ');
    } else {
      line += c;
    }
  }
  text += line + "\r\n";
}

// Finds the n-th reportable entry, counted from 0, and returns FALSE when there is none, which
// ends the loop in BuildReport. Each call scans from the first record again, so the choice in the
// print bar and the selection must not change during a report. The outputs are set only on
// success.
BOOL CFcsReportBuilder::GetReportEntry(int n, int& record, int& repetition, BOOL forceAll) {
  CFcsViewManager* manager = m_view.GetViewManager();
  CFcsTableDialogBar* table = manager ? manager->GetTableBar() : nullptr;
  CFcsPrintDialogBar* print = manager ? manager->GetPrintBar() : nullptr;
  const BOOL hide = table && table->IsHidingUnusedRows();
  enum { kAll, kSelected, kCurrent } mode;
  // Without a print bar there is no choice to follow, so all entries are reported, just as with
  // forceAll.
  if (forceAll || !print || print->IsPrintAll())
    mode = kAll;
  else if (print->IsPrintSelection())
    mode = kSelected;
  else if (print->IsPrintCurrent())
    mode = kCurrent;
  else
    return FALSE;
  IFcsData& data = m_view;
  // One filter serves all modes: the entry must be complete, must not be excluded while the table
  // hides unused rows, and must be selected when only the selection is printed.
  const auto counts = [&](int g, int r) {
    return data.IsComplete(g, r) && !(hide && data.GetExcluded(g, r)) && (mode != kSelected || data.GetSelected(g, r));
  };
  // The current entry is a list of one, so n = 1 already ends the loop.
  if (mode == kCurrent) {
    int g = -1, r = -1;
    if (n != 0 || !data.GetCurrentCorrelation(g, r) || g < 0 || !counts(g, r)) return FALSE;
    record = g, repetition = r;
    return TRUE;
  }
  int found = 0;
  const int records = data.GetTotalNumberCorrelations();
  for (int g = 0; g < records; ++g) {
    const int repeats = data.GetRepeatCount(g);
    for (int i = 0; i <= repeats; ++i) {
      // The pass after the last repeat stands for the average, written as -1: three repeats give
      // 0, 1, 2, -1.
      const int r = i < repeats ? i : -1;
      // With fewer than two repeats there is no separate average, so a single measurement is
      // reported once, as repetition 0.
      if (r < 0 && repeats < 2) break;
      if (!counts(g, r)) continue;
      // Only entries that passed the filter are counted, so n has no fixed relation to the record
      // number.
      if (found++ == n) {
        record = g, repetition = r;
        return TRUE;
      }
    }
  }
  return FALSE;
}

// Collects all lines first and formats them afterwards, because the value column depends on the
// longest label. FALSE means missing measurement parameters, no beam path or a failure while
// building; TRUE with an empty text means there is nothing to show in the short form.
BOOL CFcsReportBuilder::BuildHeaderText(BOOL full, int record, int repetition, std::string& text) {
  text.clear();
  IFcsData& data = m_view;
  // The cast yields null both for a missing object and for parameters of another class; either way
  // there is no header.
  auto* parameters = dynamic_cast<CFcsMeasureParameters*>(data.GetMeasureParameters(record));
  CFcsBeamPath* path = parameters ? parameters->FindBeamPath() : nullptr;
  if (!parameters || !path) return FALSE;
  CFcsViewManager* manager = m_view.GetViewManager();
  // The short form is tied to the table bar: without it the header stays empty, which is not an
  // error.
  if (!full && !(manager && manager->GetTableBar())) return TRUE;
  try {
    struct Line {
      UINT label;
      std::string suffix;  // the laser's name after "Excitation Power"
      std::string value;
      bool outer;          // at indent 0 with the wider width
    };
    std::vector<Line> lines;
    const auto add = [&](UINT label, std::string value, bool outer) { lines.push_back({label, "", value, outer}); };
    add(kTask, static_cast<const char*>(parameters->MeasureTask), true);
    add(kSampleComment, static_cast<const char*>(parameters->MeasureSampleComment), false);
    add(kMeasured, DateText(data.GetMeasureDate(record, repetition)), false);
    add(kUser, static_cast<const char*>(parameters->MeasureUser), false);
    add(kMethod, static_cast<const char*>(parameters->GetMethodNameText()), true);
    add(kMethodComment, static_cast<const char*>(parameters->MethodComment), false);
    add(kModified, DateText(parameters->MethodDateTime), false);
    add(kCategory, static_cast<const char*>(parameters->MethodCategory), false);
    add(kBeamPath, static_cast<const char*>(path->m_name), true);
    std::vector<std::string> names, filters, pinholes, splitters, transmissions;
    // Detector channels are numbered from 1 in the report and from 0 in the record list. A pinhole
    // appears only with a positive diameter, so that list can be shorter than the names: 0.00007 m
    // gives "70 µm".
    for (LONG ch = 0; ch < path->m_detectors.GetSize(); ++ch) {
      const FcsDetectorRecord* detector = path->m_detectors.GetRecord(ch);
      names.push_back(Format("Ch%ld: ", static_cast<long>(ch) + 1) + static_cast<const char*>(detector->Name));
      filters.push_back(Format("Ch%ld: %s", static_cast<long>(ch) + 1, static_cast<const char*>(detector->FilterName)));
      if (detector->PinholeDiameter > 0)
        pinholes.push_back(Format("Ch%ld: %.0lf \xC2\xB5m", static_cast<long>(ch) + 1, detector->PinholeDiameter * 1e6));
    }
    for (LONG i = 0; i < path->m_beamSplitters.GetSize(); ++i)
      if (const char* name = path->m_beamSplitters.GetRecord(i)->Filter; name && *name) splitters.push_back(name);
    for (LONG i = 0; i < path->m_attenuators.GetSize(); ++i) {
      const FcsAttenuatorRecord* a = path->m_attenuators.GetRecord(i);
      if (!a->Acquire) continue;
      // Below one percent a decimal is kept so that weak lines do not round to nothing: 0.005
      // gives "0.5 %", while 0.25 gives "25 %".
      transmissions.push_back(Format("%.0lf nm: %.*lf %%", a->Wavelength * 1e9, a->RelativePower < 0.01 ? 1 : 0,
                                     a->RelativePower * 100.0));
    }
    add(kChannelName, Join(names), false);
    add(kBeamSplitters, Join(splitters), false);
    add(kEmissionFilter, Join(filters), false);
    add(kPinholeDiameter, Join(pinholes), true);
    add(kTransmission, Join(transmissions), true);
    // Only lasers in use count towards the limit of ten; switched-off ones are skipped without
    // using up a place.
    int lasers = 0;
    for (LONG i = 0; i < parameters->m_lasers.GetSize() && lasers < 10; ++i) {
      const FcsLaserRecord* laser = parameters->m_lasers.GetRecord(i);
      if (!laser->LaserAcquire) continue;
      ++lasers;
      lines.push_back({kExcitationPower, std::string(" ") + static_cast<const char*>(laser->LaserName),
                       Format("%.0lf %% of %.1lf mW", laser->LaserRelativePower * 100.0, laser->LaserPower * 1000.0),
                       true});
    }
    add(kBleachMeasure,
        Format("%.0lf s / %.0lf s / %ld", parameters->BleachTime, parameters->MeasureTime,
               static_cast<long>(parameters->MeasureRepeatCount)),
        true);
    // The width starts from a fixed set of labels, so the column stays put from entry to entry. Of
    // the lines added above, only the excitation power lines are missing from the set, and a long
    // laser name there can push the column further right.
    size_t m = 0;
    for (UINT id : {705u, 706u, 707u, 708u, 709u, 710u, 711u, 712u, 718u, 719u, 720u, 721u, 722u, 727u, 810u, 812u})
      m = std::max(m, Load(id).size());
    for (const Line& line : lines) m = std::max(m, Load(line.label).size() + line.suffix.size());
    const int width = static_cast<int>(m);
    for (const Line& line : lines) {
      const std::string label = Load(line.label) + line.suffix;
      // Outer and indented lines share one value column: 0 + width + 7 equals 4 + width + 3. With
      // a longest label of 20 both start their values at column 27. The short form prints four of
      // the lines without indent, at column 23.
      if (full) {
        AppendLabelLine(text, line.outer ? 0 : 4, label, line.outer ? width + 7 : width + 3, line.value);
      } else if (line.label == kTask || line.label == kSampleComment || line.label == kMeasured ||
                 line.label == kMethod) {
        AppendLabelLine(text, 0, label, width + 3, line.value);
      }
    }
  } catch (...) {
    text.clear();
    ReportOutOfMemory();
    return FALSE;
  }
  return TRUE;
}

// Builds the list of results for one entry. The short form shows only what the result table shows,
// so it needs the table bar and gives an empty text without it; the full form ignores the table's
// column choice.
BOOL CFcsReportBuilder::BuildResultsText(BOOL full, int record, int repetition, std::string& text) {
  text.clear();
  IFcsData& data = m_view;
  CFcsViewManager* manager = m_view.GetViewManager();
  CFcsTableDialogBar* table = manager ? manager->GetTableBar() : nullptr;
  if (!full && !table) return TRUE;
  const int g = record, r = repetition;
  try {
    const LONG state = data.GetFitState(g, r);
    const bool fitted = state == 1;
    // The count indexes the three-element arrays of times and fractions below, so it is forced
    // into 1 to 3 whatever the data holds.
    const LONG components = std::clamp<LONG>(data.GetFitNumberComponents(g, r), 1, 3);
    const bool triplet = data.GetUseTriplet(g, r) != 0;
    const int repeats = data.GetRepeatCount(g);
    // The average can arrive as -1 or as the index just after the last repeat; with three repeats
    // that is 3.
    const bool average = r < 0 || (repeats > 1 && r == repeats);
    // Type 0 marks a parameter held constant in the fit, and its value gets the "fixed" text
    // appended.
    const auto fixed = [&](LONG type, std::string value) { return type == 0 ? value + Load(kFixed) : value; };

    // These texts stay empty when the data has no value for them; their lines still appear, with a
    // blank value. Indices from the data start at 0 and are shown from 1.
    std::string carrier, chamber, position, kinetics, channel, cpm, rate;
    // Each data set is one carrier's measurement: its number is the carrier's.
    if (const int set = data.GetDataSetIndex(g); set >= 0) carrier = Format("%ld", static_cast<long>(set) + 1);
    // Rows become letters while the alphabet lasts: row 1, column 2 gives "B/3", and row 26,
    // column 0 gives "27/1". If one of the three indices is negative, chamber stays empty and the
    // sample position takes its line.
    const int c = data.GetChamberIndex(g), row = data.GetChamberRow(g), column = data.GetChamberColumn(g);
    if (c >= 0 && row >= 0 && column >= 0)
      chamber = row < 26 ? Format("%c/%ld", 'A' + row, static_cast<long>(column) + 1)
                         : Format("%ld/%ld", static_cast<long>(row) + 1, static_cast<long>(column) + 1);
    if (const int p = data.GetSamplePositionIndex(g); p >= 0) position = Format("%ld", static_cast<long>(p) + 1);
    if (const int k = data.GetKineticsIndex(g); k >= 0) kinetics = Format("%ld", static_cast<long>(k) + 1);
    CSafeString name;
    if (data.GetCorrelationName(g, name)) channel = static_cast<const char*>(name);
    // Rates are divided by 1000 for kHz, so 12400 prints as "12 kHz"; zero and negative values
    // leave the text empty.
    if (const double v = data.GetCountsPerMolecule(g, r); v > 0) cpm = Format("%.0lf kHz", v * 0.001);
    if (const double v = data.GetMeanCountRate(g, r); v > 0) rate = Format("%.0lf kHz", v * 0.001);
    auto* parameters = dynamic_cast<CFcsMeasureParameters*>(data.GetMeasureParameters(g));
    const bool usesKinetics = parameters && parameters->Kinetics;

    // The number of particles; a cross correlation's from its two auto-correlations.
    std::string particles;
    const double n = data.GetFitNumberParticles(g, r);
    if (data.GetCorrelationChannelB(g) < 2) {
      particles = Format("%.3lf", n);
    } else {
      const LONG first = data.GetCorrelationChannelA(g), second = data.GetCorrelationChannelB(g);
      // The partner auto-correlations are looked up only within the same data set. Its first
      // record is this record minus its place in the set: record 7 at place 2 makes the search
      // start at 5.
      const int start = g - std::max(0, data.GetCorrelationInDataSet(g));
      int n1 = -1, n2 = -1;
      for (int e = start; e < start + data.GetNumberCorrelations(g); ++e) {
        // Channel B is 0 for an auto-correlation, so other cross-correlations of the set are
        // passed over.
        if (data.GetCorrelationChannelB(e) != 0) continue;
        if (data.GetCorrelationChannelA(e) == first) n1 = e;
        if (data.GetCorrelationChannelA(e) == second) n2 = e;
      }
      // The product of both auto-correlation numbers is divided by the cross-correlation's own: 4
      // and 6 with 8 give 3.000. The text stays empty if a partner is missing or the divisor is
      // practically zero.
      if (n1 >= 0 && n2 >= 0 && n >= kNoLag)
        particles = Format("%.3lf", data.GetFitNumberParticles(n1, r) * data.GetFitNumberParticles(n2, r) / n);
    }
    particles = fixed(data.GetFitNumberParticlesType(g, r), particles);

    struct Line {
      UINT label;
      int column;  // the table column that shows it, -1: always
      std::string value;
    };
    std::vector<Line> lines = {{kCarrier, kResultCarrier, carrier}};
    // Chamber and position are alternatives for the same place and follow the same table column,
    // so exactly one of them is listed.
    if (!chamber.empty())
      lines.push_back({kChamber, kResultChamber, chamber});
    else
      lines.push_back({kPosition, kResultChamber, position});
    if (usesKinetics) lines.push_back({kKinetics, kResultKinetics, kinetics});
    lines.push_back({kChannel, kResultChannel, channel});
    lines.push_back({kResultTypeLabel, kResultType, average ? Load(kAverage) : ""});
    lines.push_back({kCountsPerMolecule, kResultCountsPerMolecule, cpm});
    lines.push_back({kCountRate, kResultCountRate, rate});
    // Fit parameters are listed only for a successful fit; otherwise a single line names the
    // state.
    if (fitted) {
      const double times[3] = {data.GetFitDiffusionTime1(g, r), data.GetFitDiffusionTime2(g, r),
                               data.GetFitDiffusionTime3(g, r)};
      const LONG timeTypes[3] = {data.GetFitDiffusionTime1Type(g, r), data.GetFitDiffusionTime2Type(g, r),
                                 data.GetFitDiffusionTime3Type(g, r)};
      const double fractions[3] = {data.GetFitFraction1(g, r), data.GetFitFraction2(g, r), data.GetFitFraction3(g, r)};
      const LONG fractionTypes[3] = {data.GetFitFraction1Type(g, r), data.GetFitFraction2Type(g, r),
                                     data.GetFitFraction3Type(g, r)};
      lines.push_back({kComponents, kResultComponents, Format("%ld", static_cast<long>(components))});
      // Label ids advance by 2 per component and table columns by 1, so the third time uses label
      // 689 and column kResultDiffusionTime1 + 2. Times are held in seconds and shown in
      // microseconds.
      for (int j = 0; j < components; ++j)
        lines.push_back({static_cast<UINT>(kDiffusionTime1 + 2 * j), kResultDiffusionTime1 + j,
                         fixed(timeTypes[j], Format("%.0lf \xC2\xB5s", times[j] * 1e6))});
      for (int j = 0; j < components; ++j)
        lines.push_back({static_cast<UINT>(kFraction1 + 2 * j), kResultFraction1 + j,
                         fixed(fractionTypes[j], Format("%.1lf %%", fractions[j] * 100.0))});
      lines.push_back({kParticles, kResultNumberParticles, particles});
      lines.push_back({kStructure, kResultStructureParameter,
                       fixed(data.GetFitStructureParamType(g, r), Format("%.1lf", data.GetFitStructureParam(g, r)))});
      if (triplet) {
        lines.push_back({kTripletFraction, kResultTripletFraction,
                         fixed(data.GetFitTripletFractionType(g, r),
                               Format("%.0lf %%", data.GetFitTripletFraction(g, r) * 100.0))});
        lines.push_back({kTripletTime, kResultTripletTime,
                         fixed(data.GetFitTripletLifetimeType(g, r),
                               Format("%.2lf \xC2\xB5s", data.GetFitTripletLifetime(g, r) * 1e6))});
      }
      // The value is shown times 0.001, the same scale as in the fit parameters form: 1234 prints
      // as "1.234E+000".
      lines.push_back({kChi, kResultChi, Format("%.3E", data.GetChi(g, r) * 0.001)});
      lines.push_back({kCutSections, kResultCutSections, Format("%d", static_cast<int>(data.GetNumberCutSections(g, r)))});
    } else {
      // State 2 is a failed fit and 0 an entry never fitted; another state leaves the value blank.
      // Column -1 keeps the line visible whatever columns the table shows.
      const UINT stateText = state == 2 ? UINT{kUnsuccessful} : state == 0 ? UINT{kNotFitted} : 0u;
      lines.push_back({kFit, -1, stateText ? Load(stateText) : ""});
    }
    // Measured over the labels of all components and the triplet, not only those listed, so the
    // value column is the same for fitted and unfitted entries. The 3 added below are the blanks
    // after the longest label.
    size_t w = 0;
    for (UINT id : {678u, 679u, 680u, 681u, 683u, 787u, 751u, 788u, 684u, 685u, 686u, 687u, 688u, 689u, 690u, 691u,
                    692u, 693u, 694u, 878u, 880u})
      w = std::max(w, Load(id).size());
    const int width = static_cast<int>(w) + 3;
    if (full) text = Load(kResults) + "\r\n";
    // The table pointer is used only in the short form, and that form has already returned if
    // there was no table. The order of the tests matters here.
    for (const Line& line : lines)
      if (full || line.column < 0 || table->IsColumnShown(line.column))
        AppendLabelLine(text, 4, Load(line.label), width, line.value);
  } catch (...) {
    text.clear();
    ReportOutOfMemory();
    return FALSE;
  }
  return TRUE;
}

// Fetches a curve and drops its leading points without a positive lag, which a logarithmic axis
// could not show. The caller owns both arrays and frees them with delete[]. The result can be 0
// with arrays still allocated, when no lag is positive, so callers take ownership before looking
// at the count.
int CFcsReportBuilder::GetCorrelationCurve(int record, int repetition, double** values, double** lagTimes) {
  *values = *lagTimes = nullptr;
  IFcsData& data = m_view;
  const int count = data.GetCorrelation(record, repetition, values, lagTimes);
  if (count <= 0 || !*values || !*lagTimes) {
    // One array may have been delivered without the other; deleting a null pointer does nothing,
    // so both are simply released.
    delete[] *values, delete[] *lagTimes;
    *values = *lagTimes = nullptr;
    return 0;
  }
  // The negated comparison also skips a lag that is not a number.
  int first = 0;
  while (first < count && !((*lagTimes)[first] > kNoLag)) ++first;
  // The remaining points move to the front, so index 0 is the first positive lag. FitPoints and
  // the fit limits in CreatePicture count from there.
  std::copy(*values + first, *values + count, *values);
  std::copy(*lagTimes + first, *lagTimes + count, *lagTimes);
  return count - first;
}

// Evaluates the fitted model at the measured lags of the fit range, or the measured values minus
// the model when deviation is set. On success the caller owns x and y; on failure both are null
// and count is 0. start receives the index of the first fit point in the trimmed curve.
BOOL CFcsReportBuilder::FitPoints(int record, int repetition, double** x, double** y, int& count, int& start,
                                  BOOL deviation) {
  *x = *y = nullptr;
  count = 0;
  IFcsData& data = m_view;
  if (data.GetFitState(record, repetition) != 1) return FALSE;
  double *values = nullptr, *tau = nullptr;
  const int points = GetCorrelationCurve(record, repetition, &values, &tau);
  std::unique_ptr<double[]> keepValues(values), keepTau(tau);
  start = data.GetSkipStart(record, repetition);
  // The end is inclusive and limited to the last point: with 100 points, start 10 and a stored end
  // of 150 it becomes 99, which gives 90 points. A range of fewer than two points is refused
  // below.
  const int end = std::min<int>(data.GetSkipEnd(record, repetition), points - 1);
  CFcsFitModel model;
  model.ReadFit(data, record, repetition);
  if (points <= 0 || start < 0 || start >= end || !model.IsValid()) return FALSE;
  const int n = end - start + 1;
  // The arrays stay in owners until every point is computed, so leaving at a lag the model cannot
  // evaluate frees them.
  std::unique_ptr<double[]> lags(new double[n]), fit(new double[n]);
  for (int i = 0; i < n; ++i) {
    lags[i] = tau[start + i];
    if (!model.Evaluate(lags[i], fit[i])) return FALSE;
    if (deviation) fit[i] = values[start + i] - fit[i];
  }
  *x = lags.release();
  *y = fit.release();
  count = n;
  return TRUE;
}

// For callers that need only the curve itself: the start index is dropped, and null output
// pointers give FALSE.
BOOL CFcsReportBuilder::ComputeFitCurve(int record, int repetition, double** x, double** y, int& count) {
  int start = 0;
  return x && y && FitPoints(record, repetition, x, y, count, start, FALSE);
}

BOOL CFcsReportBuilder::ComputeFitDeviation(int record, int repetition, double** x, double** y, int& count) {
  int start = 0;
  return x && y && FitPoints(record, repetition, x, y, count, start, TRUE);
}

HENHMETAFILE CFcsReportBuilder::CreateCorrelationPicture(int record, int repetition) {
  return CreatePicture(record, repetition, FALSE);
}

HENHMETAFILE CFcsReportBuilder::CreateFitDeviationPicture(int record, int repetition) {
  return CreatePicture(record, repetition, TRUE);
}

// Draws one entry into an enhanced metafile that the caller must delete. The correlation picture
// shows the measured curve with its fit, if there is one; the deviation picture needs a fit. Null
// means nothing to draw or a failure. The view's selected entry is changed on the way and not
// restored.
HENHMETAFILE CFcsReportBuilder::CreatePicture(int record, int repetition, BOOL deviation) {
  try {
    double *values = nullptr, *tau = nullptr;
    const int points = GetCorrelationCurve(record, repetition, &values, &tau);
    std::unique_ptr<double[]> keepValues(values), keepTau(tau);
    // This hides the measured curve, but its points still take part in the axis ranges.
    const BOOL onlyFit = GetProfileLong(kFlagsSection, "OnlyFitCurve", 0, 0, 1);
    const BOOL useLimits = m_view.m_useFitLimits;
    // The shown range is the reported entry's, not the current one's.
    m_view.SelectEntry(record, repetition);
    // Factor and offset found on the measured curve are kept and applied to the fit later, so that
    // both curves stay on one scale.
    double factor = 1.0, offset = 0.0;
    if (!deviation && m_view.m_normalizationMode != 0 && points > 0)
      m_view.NormalizeCurve(values, points, &factor, &offset);
    int first = 0, shown = points;
    // The limits may come in either order and the upper one is exclusive: 20 and 80, or 80 and 20,
    // give first 20 and 60 points. Both values are clamped to the curve, so the loops below cannot
    // run past it.
    if (useLimits && m_view.GetFirstFitLimit() >= 0) {
      first = std::clamp(std::min(m_view.GetFirstFitLimit(), m_view.GetLastFitLimit()), 0, points);
      shown = std::clamp(std::abs(m_view.GetLastFitLimit() - m_view.GetFirstFitLimit()), 0, points - first);
    }
    double *fx = nullptr, *fy = nullptr;
    int fitCount = 0, fitStart = 0;
    const BOOL haveFit = FitPoints(record, repetition, &fx, &fy, fitCount, fitStart, deviation);
    std::unique_ptr<double[]> keepFx(fx), keepFy(fy);
    if (deviation && !haveFit) return nullptr;
    if (shown <= 0 && !haveFit) return nullptr;
    // Besides the plain minimum, the smallest positive value is tracked, because a logarithmic
    // axis cannot start at zero or below. The maxima begin just above zero, so a curve that is
    // negative throughout gets an upper bound of practically 0.
    double xMin = 1e50, xPos = 1e50, xMax = 1e-50, yMin = 1e50, yPos = 1e50, yMax = 1e-50;
    const auto take = [](double v, double& lo, double& pos, double& hi) {
      lo = std::min(lo, v), hi = std::max(hi, v);
      if (v > 0) pos = std::min(pos, v);
    };
    // For the deviation picture the measured curve sets only the lag range; the vertical range
    // comes from the differences.
    for (int i = first; i < first + shown; ++i) {
      take(tau[i], xMin, xPos, xMax);
      if (!deviation) take(values[i], yMin, yPos, yMax);
    }
    CFcsDiagram diagram;
    diagram.SetBackground(TRUE, RGB(255, 255, 255));
    diagram.SetGrid(TRUE, RGB(208, 208, 208), 1, PS_SOLID);
    diagram.SetForegroundColor(RGB(0, 0, 0));
    const auto addPair = [&](const double* xs, const double* ys, int n, int colour, BOOL visible) {
      auto* sx = new CDiagramCurve;
      auto* sy = new CDiagramCurve;
      sx->SetDoubleValues(xs, n, TRUE);
      sy->SetDoubleValues(ys, n, TRUE);
      sy->SetSimpleStyle(GetCurveColor(colour), 1, PS_SOLID);
      sx->SetVisible(visible), sy->SetVisible(visible);
      // The adds work on separate pointers, so sx and sy still name the curves if an add fails and
      // they have to be deleted here.
      CDiagramCurve *px = sx, *py = sy;
      if (!diagram.AddXSeries(px, TRUE)) delete sx;
      if (!diagram.AddYSeries(py, TRUE)) delete sy;
    };
    if (!deviation && shown > 0) addPair(tau + first, values + first, shown, 0, !onlyFit);
    if (haveFit) {
      if (!deviation && m_view.m_normalizationMode != 0) CFcsView::ApplyNormalization(fy, fitCount, factor, offset);
      // The fit's points from the shown range's start on, never beyond its last point.
      const int from = std::max(0, first - fitStart);
      // Fit indices are relative to fitStart: with first 20 and fitStart 5, fit point 15 is curve
      // point 20. This limits only the points that set the axis ranges; the whole fit is added to
      // the diagram.
      const int take2 = std::min(fitCount - from, deviation ? fitCount : shown);
      for (int i = from; i < from + take2 && i < fitCount; ++i) {
        take(fx[i], xMin, xPos, xMax);
        take(fy[i], yMin, yPos, yMax);
      }
      addPair(fx, fy, fitCount, 1, TRUE);
    }
    auto* time = new CDiagramAxis;
    // Lags are in seconds and are labelled in microseconds.
    time->SetUnitFactor(0, 1000000.0);
    time->SetUnitTextId(0, kAxisMicroseconds);
    time->SetAlternateUnitTextId(0, kAxisMicroseconds);
    time->m_labelFontSize = time->m_titleFontSize = 9;
    time->ResetZoom();
    time->SetTitleText(Load(kTime).c_str());
    time->SetTickCount(10);
    const BOOL logX = GetProfileLong(kFlagsSection, deviation ? "FitDeviationLogarithmicX" : "CorrelationLogarithmicX",
                                     1, 0, 1);
    time->SetLogarithmic(logX);
    time->SetRange(logX ? xPos : xMin, xMax);
    auto* g = new CDiagramAxis;
    g->SetUnitFactor(0, 1.0);
    g->m_labelFontSize = g->m_titleFontSize = 9;
    g->ResetZoom();
    g->SetTitleText(Load(deviation ? kDeviationTitle
                                   : m_view.m_normalizationMode != 0 ? kNormalizedTitle : kCorrelationTitle)
                        .c_str());
    g->SetTickCount(8);
    // Deviations lie on both sides of zero, so their vertical axis is always linear.
    const BOOL logY = !deviation && GetProfileLong(kFlagsSection, "CorrelationLogarithmicY", 1, 0, 1);
    g->SetLogarithmic(logY);
    g->SetRange(logY ? yPos : yMin, yMax);
    diagram.SetXAxis(time);
    diagram.SetYAxis(g);
    if (!deviation) {
      // The fit range marked on the measured curve.
      IFcsData& data = m_view;
      diagram.SetCursor1(data.GetSkipStart(record, repetition));
      diagram.SetCursor2(data.GetSkipEnd(record, repetition));
      diagram.m_cursor1XLine = diagram.m_cursor2XLine = !onlyFit;
    }
    // 5000 x 1200 units of the screen's pixels: the frame says so in 0.01 mm.
    RECT frame{0, 0, kPictureWidth, kPictureHeight};
    HDC screen = ::GetDC(nullptr);
    const int dpiX = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96, dpiY = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    // The frame is in 0.01 mm and an inch has 2540 of these: at 96 dpi the 1200 units of height
    // become 31750. Without a screen device context 96 dpi is assumed.
    const RECT bounds{0, 0, MulDiv(kPictureWidth, 2540, dpiX), MulDiv(kPictureHeight, 2540, dpiY)};
    HDC recorder = CreateEnhMetaFileA(screen, nullptr, &bounds, nullptr);
    if (screen) ::ReleaseDC(nullptr, screen);
    if (!recorder) return nullptr;
    ::FillRect(recorder, &frame, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    // The drawing area is 5000 units wide, so lines one unit thick and 9-point labels are enlarged
    // fivefold to stay readable once the picture is shrunk to the page.
    diagram.SetLineScale(5.0);
    diagram.SetFontScale(5.0);
    diagram.Draw(recorder, &frame, TRUE);
    return CloseEnhMetaFile(recorder);
  } catch (...) {
    return nullptr;  // the pictures are made silently
  }
}

// An empty text counts as success without calling the editor.
BOOL CFcsReportBuilder::Append(CReportEditor& engine, const std::string& text) {
  return text.empty() || engine.InsertText(Window(), text.data(), static_cast<int>(text.size()), FALSE) == kReportOk;
}

// Writes the short header of record 0 once, followed by the result table cut into parts that fit
// the page. A missing or empty export and a page without room for rows are not errors; FALSE comes
// only from a part that cannot be copied.
BOOL CFcsReportBuilder::WriteCompressed(CReportEditor& engine, BOOL currentOnly, BOOL selected) {
  std::string header;
  if (BuildHeaderText(FALSE, 0, 0, header)) Append(engine, header);
  Append(engine, "\r\n");
  CFcsViewManager* manager = m_view.GetViewManager();
  auto* correlation = manager ? dynamic_cast<CFcsCorrelationView*>(manager->GetView(kFcsViewCorrelation)) : nullptr;
  CFcsTableView* tableView = correlation ? correlation->GetTablePane() : nullptr;
  CReportTable table;
  if (!tableView || !tableView->ExportTable(table, currentOnly, selected)) return TRUE;
  // The row count is read after the header went in, so it is the space already used: 60 lines per
  // page, 8 used and 2 heading lines leave 50 rows per part.
  const int lines = engine.GetRowCount(), perPage = engine.m_linesPerPage, width = engine.m_columnsPerLine;
  const int rowsPerPart = perPage - lines - table.GetHeadingLines();
  // rowsPerPart is the step of the row loop, which would never end with zero or a negative value.
  if (rowsPerPart <= 0) return TRUE;
  const int rows = table.GetRows(), columns = table.GetColumns();
  for (int firstRow = 0; firstRow < rows; firstRow += rowsPerPart) {
    const int endRow = std::min(rows, firstRow + rowsPerPart);
    for (int firstColumn = 0; firstColumn < columns;) {
      // Takes as many columns as fit the line, but at least one, so that a column wider than the
      // page still moves the loop on. Widths 10, 20, 30 and 25 on a line of 70 give a part of
      // three columns and then one with the last.
      int endColumn = firstColumn + 1, sum = table.GetColumnWidth(firstColumn);
      while (endColumn < columns && sum + table.GetColumnWidth(endColumn) <= width) sum += table.GetColumnWidth(endColumn++);
      CReportTable part;
      if (!table.CopyRange(part, firstColumn, firstRow, endColumn, endRow)) return FALSE;
      engine.InsertTable(Window(), &part, FALSE);
      Append(engine, "\r\n");
      // A part with the full number of rows fills its page and ends with a form feed; a shorter
      // one is followed by a blank line, and the next column part can share the page.
      Append(engine, endRow - firstRow < rowsPerPart ? "\r\n" : "\f");
      firstColumn = endColumn;
    }
  }
  return TRUE;
}

// A negative record starts a new report over all entries that GetReportEntry delivers; any other
// record appends just that entry at the end. Returns FALSE only without an editor; pieces that
// fail are skipped.
BOOL CFcsReportBuilder::BuildReport(int record, int repetition, int kind, BOOL forceAll) {
  CReportEditor* engine = Engine();
  if (!engine) return FALSE;
  HCURSOR cursor = ::SetCursor(LoadCursor(nullptr, IDC_WAIT));
  // The preview page is remembered and set again at the end, so the user stays on the page shown
  // before the rebuild.
  const int shownPage = engine->GetPreviewPage();
  CFcsViewManager* manager = m_view.GetViewManager();
  CFcsPrintDialogBar* print = manager ? manager->GetPrintBar() : nullptr;
  const BOOL full = kind == kFull;
  const BOOL currentOnly = !forceAll && print && print->IsPrintCurrent();
  const BOOL selected = (!forceAll || currentOnly) && print && print->IsPrintSelection();
  if (record < 0) {
    // The count restarts only with a new report; appended entries continue it, which keeps the
    // standard form's page breaks in step.
    m_entries = 0;
    engine->Select(Window(), -1, -1, 0, 0, FALSE);
    engine->InsertText(Window(), "", 0, FALSE);
  } else {
    engine->MoveToEnd(Window(), FALSE);
  }
  if (kind == kCompressed) {
    WriteCompressed(*engine, currentOnly, selected);
  } else {
    const int width = engine->m_columnsPerLine;
    // The loop has no bound of its own: it ends when no n-th entry is found, or after one pass for
    // a single given record.
    for (int n = 0;; ++n) {
      int g = record, r = repetition;
      if (record < 0 && !GetReportEntry(n, g, r, forceAll)) break;
      if (record >= 0 && n > 0) break;
      std::string text;
      if (BuildHeaderText(full, g, r, text)) Append(*engine, text);
      // The standard form has the correlation picture only, the full form adds the fit deviation.
      // An unfitted entry yields no deviation picture and is simply skipped there.
      for (int picture = 0; picture < (full ? 2 : 1); ++picture) {
        HENHMETAFILE made = picture == 0 ? CreateCorrelationPicture(g, r) : CreateFitDeviationPicture(g, r);
        if (!made) continue;
        engine->MoveToEnd(Window(), FALSE);
        engine->InsertPicture(Window(), width, 0.2 * width, made, FALSE);
        // The handle is still owned here after the insert and must be deleted for each picture, or
        // a long report would pile up metafiles.
        DeleteEnhMetaFile(made);
        Append(*engine, "\r\n");
      }
      if (BuildResultsText(full, g, r, text)) Append(*engine, text);
      ++m_entries;
      // The full form gives each entry its own page. The standard form puts two on a page: after
      // entries 2, 4 and so on comes a form feed, after the odd ones three line breaks.
      Append(*engine, full || m_entries % 2 == 0 ? "\f" : "\r\n\r\n\r\n");
    }
  }
  engine->SetPreviewPage(shownPage);
  if (Window()) engine->UpdatePreviewScrollBar(Window());
  ::SetCursor(cursor);
  return TRUE;
}

// Rebuilds the whole report from the current settings. Fit limits and normalization go into the
// view before BuildReport runs, since the pictures take them from there; without a view manager
// the view keeps its normalization.
BOOL CFcsReportBuilder::RefreshReport() {
  m_view.m_useFitLimits = GetProfileLong(kFlagsSection, "StartWithLowerFitLimit", 0, 0, 1);
  if (CFcsViewManager* manager = m_view.GetViewManager()) {
    const CFcsViewManager::Normalization& n = manager->GetNormalization();
    m_view.m_normalizationMode = n.mode;
    m_view.m_firstMarker = n.firstMarker;
    m_view.m_secondMarker = n.secondMarker;
  }
  CFcsViewManager* manager = m_view.GetViewManager();
  CFcsPrintDialogBar* print = manager ? manager->GetPrintBar() : nullptr;
  // Without a print bar the full form is used, which is also the choice when neither compressed
  // nor standard is set.
  const int kind = !print ? kFull : print->IsCompressedReport() ? kCompressed : print->IsStandardReport() ? kStandard : kFull;
  return BuildReport(-1, -1, kind, FALSE);
}
