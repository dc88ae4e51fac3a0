/*
 * Builds the text report of one method by reading the database's current method and beam path
 * property by property. Compose first moves the database to both records, then fills a Lines
 * object from top to bottom and hands the text out only when the whole pass succeeded. The helpers
 * above it format numbers, join the values of several channels with commas and pad by characters,
 * so that a micro sign does not shift the columns. Which channels appear is decided by their
 * emission filter names, and which fit columns appear by the channel pairs of the correlations.
 */
#include "fcs/methodui/dialogs/MethodDetailsReport.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "fcs/methodui/FluxpanelResource.h"
#include "fcs/methodui/dialogs/HostedDialog.h"

namespace {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The result is cut at 511 characters. Longer texts such as the method comment are therefore added
// to the report without passing through here.
std::string Format(const char* format, ...) {
  char text[512] = {};
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// A text of nothing but blanks and tabs becomes empty, which Compose relies on to recognise a
// channel without a filter.
std::string TrimmedRight(const CString& text) {
  std::string s = text.str();
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string all;
  // The separator depends on the text gathered so far, so an empty list gives an empty text and
  // there is no trailing comma.
  for (const std::string& part : parts) all += (all.empty() ? "" : ", ") + part;
  return all;
}

// Characters, not bytes, of a UTF-8 text ("\u00b5" is one).
size_t Characters(const std::string& text) {
  size_t count = 0;
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

// Blanks up to a column.
void PadTo(std::string& line, size_t column) {
  const size_t length = Characters(line);
  // A line already at or past the column stays as it is, and the value then follows the label
  // directly.
  if (length < column) line.append(column - length, ' ');
}

// The report's lines, each ended by "\r\n".
class Lines {
 public:
  void Add(const std::string& label, const std::string& value) {
    std::string line = label;
    PadTo(line, CMethodDetailsReport::kValueColumn);
    text_ += line + value + "\r\n";
  }
  void Heading(const std::string& label) { text_ += label + "\r\n"; }
  void Empty() { text_ += "\r\n"; }
  // A label and values, value k starting at column 38 + 15 k.
  void Columns(const std::string& label, const std::vector<std::string>& values) {
    std::string line = label;
    for (size_t k = 0; k < values.size(); ++k) {
      // Padding is measured from the line's start, so the values begin at 38, 53 and 68 whatever
      // the width of the one before, as long as it fits its column.
      PadTo(line, CMethodDetailsReport::kValueColumn + CMethodDetailsReport::kFitColumnWidth * k);
      line += values[k];
    }
    text_ += line + "\r\n";
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// "%d nm: %.*f %%" for every acquired attenuator power, with `power`.
template <class Power>
std::string Transmissions(CKqvProxy<IFcsMeasureParameters>& p, Power power) {
  std::vector<std::string> parts;
  const LONG count = p.get_AttenuatorPowersCount();
  for (LONG i = 0; i < count; ++i) {
    // Wavelengths that are not acquired are left out of the list altogether.
    if (!p.get_AttenuatorPowersAcquire(i)) continue;
    // The powers are fractions. 0.25 is shown as "25 %", while 0.005 falls below one percent and
    // gets a decimal, "0.5 %".
    const double percent = power(i) * 100;
    parts.push_back(Format("%d nm: %.*f %%", static_cast<int>(p.get_AttenuatorPowersWavelength(i) * 1e9),
                           percent < 1 ? 1 : 0, percent));
  }
  return Joined(parts);
}

}  // namespace

BOOL CMethodDetailsReport::Compose(CFcsServerLink& link, const MethodListRow& row, CString& text, UINT& failure) {
  CKqvProxy<IFcsMethodDatabase>& database = link.methodDatabase.driver;
  // The moves come before any reading, because the parameter and beam path objects used below
  // belong to the database and are read after it stands on the wanted records.
  if (!FcsCall([&] { return database.MethodMoveSilent(row.name) != 0; })) {
    failure = IDS_FLUX_METHOD_NOT_FOUND;
    return FALSE;
  }
  if (!FcsCall([&] { return database.BeamPathMoveSilent(row.beamPath) != 0; })) {
    failure = IDS_FLUX_BEAM_PATH_NOT_FOUND;
    return FALSE;
  }
  CKqvProxy<IFcsMeasureParameters>& p = link.methodDatabase.methodParameters.driver;
  CKqvProxy<IFcsBeamPath>& b = link.methodDatabase.beamPath.driver;
  Lines lines;
  // All reading happens inside one call, so a failure anywhere gives up the whole report instead
  // of leaving a partial one; `text` is untouched in that case.
  const bool composed = FcsCall([&] {
    const std::string filter[2] = {TrimmedRight(b.get_DetectorFilterName(0L)), TrimmedRight(b.get_DetectorFilterName(1L))};
    // A channel exists when it has an emission filter. The names, filters, pinhole positions and
    // diameters below all follow this test.
    const bool exists[2] = {!filter[0].empty(), !filter[1].empty()};

    lines.Add("Method", row.name.str());
    std::string comment = TrimmedRight(p.get_MethodComment());
    // Continuation lines of the comment are indented to the value column. The search resumes
    // behind the blanks just inserted, at + 1 + 38, so it does not look through them again.
    for (size_t at = comment.find('\n'); at != std::string::npos; at = comment.find('\n', at + 1 + kValueColumn))
      comment.insert(at + 1, kValueColumn, ' ');
    lines.Add("   Method Comment", comment);
    lines.Add("   Modified", CHostedDialog::DateText(row.modified).str());
    lines.Add("   Category", row.category.str());
    lines.Add("   User", row.user.str());
    lines.Empty();

    lines.Add("Beam Path", row.beamPath.str());
    std::vector<std::string> names, filters, positions;
    for (LONG c = 0; c < 2; ++c) {
      if (!exists[c]) continue;
      const std::string name = TrimmedRight(b.get_DetectorName(c));
      // A channel with a filter but no name still gets its entry, as "Ch1: -".
      names.push_back(Format("Ch%ld: %s", static_cast<long>(c + 1), name.empty() ? "-" : name.c_str()));
      filters.push_back(Format("Ch%ld: %s", static_cast<long>(c + 1), filter[c].c_str()));
    }
    lines.Add("   Channel Name", Joined(names));
    lines.Add("   Beam Splitter", b.get_BeamSplitterFilterName(0L).str() + ", " + b.get_BeamSplitterFilterName(1L).str());
    lines.Add("   Emission Filter", Joined(filters));
    const DATE adjusted = b.get_PinholeAdjustment();
    // A date of 0 stands for a beam path that was not adjusted; its pinhole positions are then
    // left out too.
    lines.Add("   Pinhole Adjustment", adjusted == 0 ? std::string("not adjusted") : CHostedDialog::DateText(adjusted).str());
    if (adjusted != 0) {
      for (LONG c = 0; c < 2; ++c)
        if (exists[c])
          positions.push_back(Format("Ch%ld: %d/", static_cast<long>(c + 1), static_cast<int>(b.get_DetectorPinholePositionX(c))) +
                              Format("%d/", static_cast<int>(b.get_DetectorPinholePositionY(c))) +
                              Format("%d", static_cast<int>(b.get_DetectorPinholePositionZ(c))));
      lines.Add("   Pinhole Pos. (x/y/z)", Joined(positions));
    }
    // Position 0 is read only if there is a collimator; otherwise the value stays empty.
    lines.Add("   Collimator", b.get_CollimatorCount() > 0 ? Format("%d", static_cast<int>(b.get_CollimatorPosition(0L))) : "");
    lines.Empty();

    lines.Add("Dust Filter", p.get_AutoCut() ? "On" : "Off");
    lines.Add("   Intensity deviation", Format("%.3f", p.get_AutoCutThresholdHighIntensity()));
    lines.Empty();
    lines.Add("AOTF Step", Format("%d", static_cast<int>(p.get_AOTFFactor())));
    lines.Empty();

    std::vector<std::string> diameters;
    const LONG pinholes = p.get_PinholeDiametersCount();
    // The index is also the channel's index in `exists`, which has two entries, hence the second
    // limit.
    for (LONG i = 0; i < pinholes && i < 2; ++i) {
      if (!exists[i]) continue;
      const std::string name = p.get_PinholeDiametersName(i).str();
      // The channel number is the last character of the pinhole's name, so a name ending in "2"
      // gives "Ch2". The empty name is handled apart because size() - 1 would wrap around.
      const std::string last = name.empty() ? std::string() : name.substr(name.size() - 1);
      diameters.push_back(Format("Ch%s: %d \u00b5m", last.c_str(), static_cast<int>(p.get_PinholeDiametersDiameter(i) * 1e6)));
    }
    lines.Add("Pinhole Diameter", Joined(diameters));
    lines.Empty();

    lines.Add("Excitation Transmission", Transmissions(p, [&](LONG i) { return p.get_AttenuatorPowersPower(i); }));
    const LONG lasers = p.get_LaserCount();
    // One line for each laser, with the power turned from watts to milliwatts: a relative power of
    // 0.5 and a power of 0.025 read "50 % of 25.0 mW".
    for (LONG i = 0; i < lasers; ++i)
      lines.Add("Excitation Power " + p.get_LaserName(i).str(),
                Format("%d %% of %.1f mW", static_cast<int>(p.get_LaserRelativePower(i) * 100), p.get_LaserPower(i) * 1000));
    lines.Empty();

    lines.Add("Bleach with higher laser power", p.get_HigherLaserPowerBleachMode() ? "On" : "Off");
    // The same list as for the excitation, with the bleach powers in place of the normal ones; the
    // acquire flags are shared.
    lines.Add("    Bleach Excitation Transmission",
              Transmissions(p, [&](LONG i) { return p.GetAttenuatorPowersHighBleachPower(i, 0L); }));
    lines.Empty();
    lines.Add("Use additional laser shutter", p.get_EnableAdditionalLaserShutter() ? "On" : "Off");
    lines.Empty();

    lines.Heading("Times");
    lines.Add("   Bleach Time", Format("%d s", static_cast<int>(p.get_BleachTime())));
    lines.Add("   Measure Time", Format("%d s", static_cast<int>(p.get_MeasureTime())));
    lines.Add("   Repeat Count", Format("%d", static_cast<int>(p.get_MeasureRepeatCount())));
    lines.Empty();

    const bool kinetics = p.get_Kinetics() != 0;
    lines.Add("Kinetics", kinetics ? "" : "No");
    if (kinetics) {
      // The half second keeps a duration just short of a full minute from losing it: 599.7 s gives
      // 600.2 / 60 and so 10 min. Other remainders are cut, so 90 s reads 1 min.
      lines.Add("   Duration", Format("%d min", static_cast<int>((p.get_KineticsMeasureDuration() + 0.5) / 60)));
      lines.Add("   Number", Format("%d", static_cast<int>(p.get_KineticsCount())));
      const LONG shape = p.get_KineticsType();
      // Any type other than 0 and 1 is shown as "log".
      lines.Add("   Shape", shape == 0 ? "const" : shape == 1 ? "lin" : "log");
    }
    lines.Empty();

    // The fit columns: channel 1, channel 2 and their cross correlation.
    static const char* const kTitles[3] = {"Channel 1", "Channel 2", "Cross"};
    bool marked[3] = {false, false, false};
    const LONG correlations = p.get_CorrelationCount();
    for (LONG j = 0; j < correlations && j < 3; ++j) {
      const int a = static_cast<int>(p.get_CorrelationChannelA(j)), bb = static_cast<int>(p.get_CorrelationChannelB(j));
      // Channel pair (1, 0) marks the first column, (2, 0) the second and (1, 2) the cross
      // correlation; other pairs mark none.
      const int column = a == 1 && bb == 0 ? 0 : a == 2 && bb == 0 ? 1 : a == 1 && bb == 2 ? 2 : -1;
      if (column >= 0) marked[column] = true;
    }
    // `shown` holds the indices that the fit rows pass to the database, in the same order as the
    // titles, so values and titles stay aligned.
    std::vector<LONG> shown;
    std::vector<std::string> titles;
    for (LONG j = 0; j < correlations && j < 3; ++j)
      if (marked[j]) shown.push_back(j), titles.push_back(kTitles[j]);
    lines.Columns("Fit (Fixed Values)", titles);
    // Calls `value` once for each shown column and writes the results as one row.
    auto row3 = [&](const char* label, auto value) {
      std::vector<std::string> values;
      for (LONG j : shown) values.push_back(value(j));
      lines.Columns(label, values);
    };
    // Wraps a value so that it appears only when its type is 0, fixed; any other type gives "-".
    // `type` and `text` are copied into the returned function because they are gone when this one
    // returns.
    auto fixed = [&](auto type, auto text) {
      return [=, &p](LONG j) { return type(j) == 0 ? text(j) : std::string("-"); };
    };
    row3("   Number of Components", [&](LONG j) { return Format("%d", static_cast<int>(p.get_FitNumberComponents(j))); });
    row3("   Diff. Time 1 [\u00b5s]", fixed([&](LONG j) { return p.get_FitDiffusionTime1Type(j); },
                                       [&](LONG j) { return Format("%.0f", p.get_FitDiffusionTime1(j) * 1e6); }));
    row3("   Diff. Time 2 [\u00b5s]", fixed([&](LONG j) { return p.get_FitDiffusionTime2Type(j); },
                                       [&](LONG j) { return Format("%.0f", p.get_FitDiffusionTime2(j) * 1e6); }));
    row3("   Diff. Time 3 [\u00b5s]", fixed([&](LONG j) { return p.get_FitDiffusionTime3Type(j); },
                                       [&](LONG j) { return Format("%.0f", p.get_FitDiffusionTime3(j) * 1e6); }));
    row3("   Fraction 1 [%]", fixed([&](LONG j) { return p.get_FitFraction1Type(j); },
                                  [&](LONG j) { return Format("%.0f", p.get_FitFraction1(j) * 100); }));
    row3("   Fraction 2 [%]", fixed([&](LONG j) { return p.get_FitFraction2Type(j); },
                                  [&](LONG j) { return Format("%.0f", p.get_FitFraction2(j) * 100); }));
    row3("   Fraction 3 [%]", fixed([&](LONG j) { return p.get_FitFraction3Type(j); },
                                  [&](LONG j) { return Format("%.0f", p.get_FitFraction3(j) * 100); }));
    // The particle number property serves two rows. Columns 1 and 2 show it here and leave the
    // cross column blank; the "Correlation" row does the opposite.
    row3("   Number of Particles", [&](LONG j) {
      if (j == 2) return std::string();
      return p.get_FitNumberParticlesType(j) == 0 ? Format("%.3f", p.get_FitNumberParticles(j)) : std::string("-");
    });
    row3("   Correlation", [&](LONG j) {
      if (j != 2) return std::string();
      return p.get_FitNumberParticlesType(j) == 0 ? Format("%.3f", p.get_FitNumberParticles(j)) : std::string("-");
    });
    row3("   Struct. Parameter", fixed([&](LONG j) { return p.get_FitStructureParamType(j); },
                                    [&](LONG j) { return Format("%.1f", p.get_FitStructureParam(j)); }));
    row3("   Triplet Fraction [%]", fixed([&](LONG j) { return p.get_FitTripletFractionType(j); },
                                        [&](LONG j) { return Format("%.0f", p.get_FitTripletFraction(j) * 100); }));
    row3("   Triplet Time [\u00b5s]", fixed([&](LONG j) { return p.get_FitTripletLifetimeType(j); },
                                       [&](LONG j) { return Format("%.2f", p.get_FitTripletLifetime(j) * 1e6); }));
    // The database holds the number of channels skipped, the report the first one used: 0 skipped
    // reads as channel 1.
    row3("   Start Channel", [&](LONG j) { return Format("%d", static_cast<int>(p.get_FitSkipStartChannels(j) + 1)); });
    row3("   End Channel", [&](LONG j) {
      const ULONG end = static_cast<ULONG>(p.get_FitSkipEndChannels(j) + 1);
      // Ends from 100000000 upwards mean no limit and are written as "max"; a stored 199 reads
      // 200.
      return end >= 100000000UL ? std::string("max") : Format("%d", static_cast<int>(end));
    });
    lines.Empty();
    lines.Add("Fit Average Type",
              p.get_FitAverageType() ? "Average of correlation results" : "Average of fit results");
    return true;
  });
  // A failure while reading is reported with the same message as a method that was not found.
  if (!composed) {
    failure = IDS_FLUX_METHOD_NOT_FOUND;
    return FALSE;
  }
  text = CString(lines.Text());
  return TRUE;
}
