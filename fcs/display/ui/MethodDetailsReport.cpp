/*
 * Builds the plain text description of a measurement method, with labels in a left column and
 * values beside them. One UTF-8 string is passed along and only appended to; AppendReportField
 * finds the current column by looking back to the last line break, so the fields of a line must be
 * written from left to right. Line writes one label and value, while the fit table at the end
 * writes one cell per correlation. Stored values in metres, seconds, watts and fractions are
 * scaled to display units on the way.
 */
#include "fcs/display/ui/MethodDetailsReport.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "dataserver/foundation/SafeString.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/objects/FcsBeamPath.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "platform/com/Variant.h"

namespace {

// Both widths count characters, and the label width includes the indent. In the fit table the
// first cell thus starts at column 38 and the second at column 53.
constexpr int kLabelWidth = 38, kCellWidth = 15;
// Wavelengths of an attenuator and of its bleach power entry are the same
// line when they differ by less than this (metres).
constexpr double kWavelengthMatch = 5e-10;

// The arguments are not checked against the format, which is why callers cast integers to long for
// %ld.
template <typename... Args>
std::string Format(const char* format, Args... args) {
  // Holds 255 bytes and the terminator; snprintf cuts longer output.
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

// Seconds with the decimals they need: "0.2", "10", "1.25".
std::string Seconds(double seconds) {
  // Zeros are stripped only as far as the point, so 10 goes from "10.000000" to "10." to "10" and
  // keeps its own zero.
  std::string text = Format("%.6f", seconds);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  // A tiny negative value such as -0.0000001 rounds to "-0.000000" and is stripped to "-0".
  return text == "-0" ? "0" : text;
}

// Counts the first byte of every UTF-8 character.
int IsLead(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0; }

const char* OnOff(long flag) { return flag ? "On" : "Off"; }

// A date value in the user's locale; empty for 0.
std::string DateText(double date) {
  if (date == 0) return "";
  VARIANT source, text;
  VariantInit(&source);
  VariantInit(&text);
  source.vt = VT_DATE;
  source.date = date;
  std::string result;
  if (SUCCEEDED(VariantChangeTypeEx(&text, &source, LOCALE_USER_DEFAULT, 0, VT_BSTR)) && text.bstrVal) {
    CSafeString narrow;
    if (narrow.AssignWide(text.bstrVal)) result = static_cast<const char*>(narrow);
  }
  // Frees the string made by the conversion. It also runs after a failed conversion, which is fine
  // because text was initialised; the result is then empty.
  VariantClear(&text);
  return result;
}

// The value gets width 0, so nothing is padded after it. A value of several lines, such as a
// comment, continues at the column where it began, normally 38.
void Line(std::string& text, int indent, const char* label, const std::string& value) {
  AppendReportField(text, indent, label, kLabelWidth);
  AppendReportField(text, 0, value.c_str(), 0);
  text += "\r\n";
}

void Join(std::string& list, const std::string& item) {
  if (!list.empty()) list += ", ";
  list += item;
}

// Takes metres and a fraction. Below 1 % one decimal is kept so that small powers do not round to
// 0: 4.88e-7 and 0.005 give "488 nm: 0.5 %", while 0.25 gives "25 %".
std::string Transmission(double wavelength, double power) {
  return Format("%.0lf nm: %.*lf %%", wavelength * 1e9, power < 0.01 ? 1 : 0, power * 100);
}

// A fit cell: the value when its type is 0 (fixed), else "-".
std::string FitCell(long type, const char* format, double value) { return type == 0 ? Format(format, value) : "-"; }

}  // namespace

// Appends the indent and the value, then pads with spaces up to width, which includes the indent.
// A null value counts as empty. A field that already fills its width gets no space after it, so
// the next one follows directly.
void AppendReportField(std::string& text, int indent, const char* value, int width) {
  text.append(static_cast<size_t>(std::max(indent, 0)), ' ');
  if (!value) value = "";
  // Characters, not bytes: the text is UTF-8.
  const size_t lastBreak = text.find_last_of('\n');
  // Counted after the indent was added, so this is the column where the value itself starts and
  // where its further lines are aligned.
  size_t column = 0;
  for (size_t i = lastBreak == std::string::npos ? 0 : lastBreak + 1; i < text.size(); ++i)
    column += IsLead(text[i]);
  int lastLine = 0;
  for (const char* p = value; *p;) {
    if (*p == '\r' || *p == '\n') {
      const char first = *p++;
      // Two equal break characters are two breaks, so an empty line inside the value is kept.
      if ((*p == '\r' || *p == '\n') && *p != first) ++p;  // CR LF or LF CR
      // Leaving here keeps lastLine at the length of the last written line, which the padding
      // below needs.
      if (!*p) break;                                      // nothing after the break
      text += "\r\n";
      text.append(column, ' ');
      lastLine = 0;
      continue;
    }
    lastLine += IsLead(*p);
    text += *p++;
  }
  // Example: "Diff. Time 1 [µs]" has 17 characters in 18 bytes; with indent 3 and width 38 it gets
  // 18 spaces.
  if (indent + lastLine < width) text.append(static_cast<size_t>(width - indent - lastLine), ' ');
}

std::string BuildMethodDetailsText(CFcsMeasureParameters& p) {
  // A bound object is loaded from its row before any field is read, so the call can change p; an
  // unbound one is described as it stands.
  if (p.IsBound()) p.LoadFromRow();
  std::string text;
  Line(text, 0, "Method", static_cast<const char*>(p.GetMethodNameText()));
  Line(text, 3, "Method Comment", static_cast<const char*>(p.MethodComment));
  Line(text, 3, "Modified", DateText(p.MethodDateTime));
  Line(text, 3, "Category", static_cast<const char*>(p.MethodCategory));
  Line(text, 3, "User", static_cast<const char*>(p.MethodUser));
  text += "\r\n";
  CFcsBeamPath* beamPath = p.FindBeamPath();
  // Without a beam path this whole block is left out, including the dust filter and AOTF lines,
  // although their values come from p.
  if (beamPath) {
    Line(text, 0, "Beam Path", static_cast<const char*>(beamPath->GetName()));
    std::string names, splitters, filters, positions;
    for (int i = 0; i < beamPath->m_detectors.GetSize(); ++i) {
      const FcsDetectorRecord& d = *beamPath->m_detectors.GetRecord(i);
      Join(names, Format("Ch%ld: ", static_cast<long>(i + 1)) + static_cast<const char*>(d.Name));
      Join(filters, Format("Ch%ld: %s", static_cast<long>(i + 1), static_cast<const char*>(d.FilterName)));
      Join(positions, Format("Ch%ld: %.0lf/%.0lf/%.0lf", static_cast<long>(i + 1), d.PinholePositionX,
                             d.PinholePositionY, d.PinholePositionZ));
    }
    for (int i = 0; i < beamPath->m_beamSplitters.GetSize(); ++i) {
      const CSafeString& name = beamPath->m_beamSplitters.GetRecord(i)->Filter;
      // Splitters without a filter name are skipped, so the list shows no empty entries.
      if (!name.IsEmpty()) Join(splitters, static_cast<const char*>(name));
    }
    Line(text, 3, "Channel Name", names);
    Line(text, 3, "Beam Splitter", splitters);
    Line(text, 3, "Emission Filter", filters);
    Line(text, 3, "Pinhole Adjustment", DateText(beamPath->GetPinholeAdjustment()));
    Line(text, 3, "Pinhole Pos. (X/Y/Z)", positions);
    // Only the first collimator is shown; the value stays empty when there is none.
    Line(text, 3, "Collimator",
         beamPath->m_collimators.GetSize() > 0
             ? Format("%ld", static_cast<long>(beamPath->m_collimators.GetRecord(0)->Position))
             : std::string());
    text += "\r\n";
    Line(text, 0, "Dust Filter", OnOff(p.AutoCut));
    Line(text, 3, "Intensity deviation", Format("%.3f", p.AutoCutThresholdHighIntensity));
    Line(text, 0, "AOTF Step", Format("%d", static_cast<int>(p.AOTFFactor)));
    text += "\r\n";
    std::string diameters;
    for (int i = 0; i < beamPath->m_detectors.GetSize(); ++i) {
      const double diameter = beamPath->m_detectors.GetRecord(i)->PinholeDiameter;
      // Detectors without a diameter are left out but the others keep their number, so a list can
      // begin with Ch2. A stored 7e-5 is shown as 70 µm.
      if (diameter > 0) Join(diameters, Format("Ch%ld: %.0lf \xC2\xB5m", static_cast<long>(i + 1), diameter * 1e6));
    }
    Line(text, 0, "Pinhole Diameter", diameters);
    text += "\r\n";
    std::string transmissions;
    for (int i = 0; i < beamPath->m_attenuators.GetSize(); ++i) {
      const FcsAttenuatorRecord& a = *beamPath->m_attenuators.GetRecord(i);
      if (a.Acquire) Join(transmissions, Transmission(a.Wavelength, a.RelativePower));
    }
    Line(text, 0, "Excitation Transmission", transmissions);
    for (int i = 0; i < p.m_lasers.GetSize(); ++i) {
      const FcsLaserRecord& laser = *p.m_lasers.GetRecord(i);
      if (!laser.LaserAcquire) continue;
      const std::string label = std::string("Excitation Power ") + static_cast<const char*>(laser.LaserName);
      // The relative power is a fraction and the laser power is in watts: 0.25 and 0.002 give "25
      // % of 2.0 mW".
      Line(text, 0, label.c_str(), Format("%.0lf %% of %.1lf mW", laser.LaserRelativePower * 100, laser.LaserPower * 1000));
    }
    text += "\r\n";
  }
  Line(text, 0, "Bleach with higher laser power", OnOff(p.HigherLaserPowerBleachMode));
  std::string bleach;
  if (beamPath) {
    for (int i = 0; i < beamPath->m_attenuators.GetSize(); ++i) {
      const FcsAttenuatorRecord& a = *beamPath->m_attenuators.GetRecord(i);
      if (!a.Acquire) continue;
      if (!bleach.empty()) bleach += ", ";
      for (int k = 0; k < p.m_attenuatorPowers.GetSize(); ++k) {
        const FcsAttenuatorPowerRecord& power = *p.m_attenuatorPowers.GetRecord(k);
        // The wavelengths are doubles from two tables, so they are compared with a tolerance:
        // 488.0 and 488.4 nm match, 488 and 489 nm do not.
        if (std::fabs(power.AttenuatorWavelength - a.Wavelength) < kWavelengthMatch)
          bleach += Transmission(power.AttenuatorWavelength, power.AttenuatorRelativeHighBleachPower);
      }
    }
  }
  // Written even without a beam path, then with an empty value.
  Line(text, 3, "Bleach Excitation Transmission", bleach);
  text += "\r\n";
  Line(text, 0, "Use additional laser shutter", OnOff(p.EnableAdditionalLaserShutter));
  text += "\r\n";
  text += "Times\r\n";
  Line(text, 3, "Bleach Time", Seconds(p.BleachTime) + " s");
  Line(text, 3, "Measure Time", Seconds(p.MeasureTime) + " s");
  Line(text, 3, "Repeat Count", Format("%ld", static_cast<long>(p.MeasureRepeatCount)));
  text += "\r\n";
  // Line is not used because the label is followed either by "No" or by a block of its own. Both
  // branches leave their last line open, and the breaks after them end it and add an empty line.
  AppendReportField(text, 0, "Kinetics", kLabelWidth);
  if (!p.Kinetics) {
    text += "No";
  } else {
    text += "\r\n";
    // Seconds become whole minutes, rounded down. The added half second lifts values just short of
    // a minute: 119.5 s gives 2 min, 119.4 s gives 1.
    Line(text, 3, "Duration",
         Format("%ld min", static_cast<long>(std::floor((p.KineticsMeasureDuration + 0.5) / 60))));
    Line(text, 3, "Number", Format("%ld", static_cast<long>(p.KineticsCount)));
    CSafeString shape;
    const UINT shapes[] = {IDS_FCS_KINETICS_CONST, IDS_FCS_KINETICS_LINEAR, IDS_FCS_KINETICS_LOG};
    // The type is the index into the table, so it is checked first; any other value leaves the
    // shape empty.
    if (p.KineticsType >= 0 && p.KineticsType <= 2) shape.LoadString(shapes[p.KineticsType]);
    AppendReportField(text, 3, "Shape", kLabelWidth);
    text += static_cast<const char*>(shape);
  }
  text += "\r\n\r\n";

  // The fit settings, one column of 15 per correlation.
  const int correlations = p.m_correlations.GetSize();
  // Calls cell for each correlation in record order, so a column belongs to the same correlation
  // in every row. The cell parameter is auto because each lambda passed in has its own type.
  auto row = [&](int indent, const char* label, auto cell) {
    AppendReportField(text, indent, label, kLabelWidth);
    for (int i = 0; i < correlations; ++i) AppendReportField(text, 0, cell(*p.m_correlations.GetRecord(i)).c_str(), kCellWidth);
    text += "\r\n";
  };
  // The column heads: a second channel below 1 means a single channel, shown by its number;
  // otherwise the column is a cross correlation.
  row(0, "Fit (Fixed Value)", [](const FcsCorrelationRecord& c) {
    return c.CorrelationChannelB < 1 ? Format("Channel%ld", static_cast<long>(c.CorrelationChannelA))
                                     : std::string("Cross");
  });
  row(3, "Number of Components",
      [](const FcsCorrelationRecord& c) { return Format("%ld", static_cast<long>(c.FitNumberComponents)); });
  row(3, "Diff. Time 1 [\xC2\xB5s]", [](const FcsCorrelationRecord& c) {
    return FitCell(c.FitDiffusionTime1Type, "%.0lf", c.FitDiffusionTime1 * 1e6);
  });
  row(3, "Diff. Time 2 [\xC2\xB5s]", [](const FcsCorrelationRecord& c) {
    return FitCell(c.FitDiffusionTime2Type, "%.0lf", c.FitDiffusionTime2 * 1e6);
  });
  row(3, "Diff. Time 3 [\xC2\xB5s]", [](const FcsCorrelationRecord& c) {
    return FitCell(c.FitDiffusionTime3Type, "%.0lf", c.FitDiffusionTime3 * 1e6);
  });
  row(3, "Fraction 1 [%]",
      [](const FcsCorrelationRecord& c) { return FitCell(c.FitFraction1Type, "%.0lf", c.FitFraction1 * 100); });
  row(3, "Fraction 2 [%]",
      [](const FcsCorrelationRecord& c) { return FitCell(c.FitFraction2Type, "%.0lf", c.FitFraction2 * 100); });
  row(3, "Fraction 3 [%]",
      [](const FcsCorrelationRecord& c) { return FitCell(c.FitFraction3Type, "%.0lf", c.FitFraction3 * 100); });
  // This row and the next share FitNumberParticles. With second channel 0 a fixed value appears
  // here and "-" under "Correlation"; with another second channel it is the other way round. The 0
  // or 1 passed on stands in for the type FitCell tests.
  row(3, "Number of Particles", [](const FcsCorrelationRecord& c) {
    return FitCell(c.FitNumberParticlesType == 0 && c.CorrelationChannelB == 0 ? 0 : 1, "%.3lf",
                   c.FitNumberParticles);
  });
  row(3, "Correlation", [](const FcsCorrelationRecord& c) {
    return FitCell(c.FitNumberParticlesType == 0 && c.CorrelationChannelB != 0 ? 0 : 1, "%.3lf",
                   c.FitNumberParticles);
  });
  row(3, "Struct. Parameter",
      [](const FcsCorrelationRecord& c) { return FitCell(c.FitStructureParamType, "%.1lf", c.FitStructureParam); });
  row(3, "Triplet Fraction [%]", [](const FcsCorrelationRecord& c) {
    return FitCell(c.FitTripletFractionType, "%.0lf", c.FitTripletFraction * 100);
  });
  row(3, "Triplet Time [\xC2\xB5s]", [](const FcsCorrelationRecord& c) {
    return FitCell(c.FitTripletLifetimeType, "%.2lf", c.FitTripletLifetime * 1e6);
  });
  // The stored number is a count of skipped channels, so 0 is shown as channel 1.
  row(3, "Start Channel",
      [](const FcsCorrelationRecord& c) { return Format("%ld", static_cast<long>(c.FitSkipStartChannels) + 1); });
  row(3, "End Channel", [](const FcsCorrelationRecord& c) {
    // Added as a double so that a very large count cannot overflow; it is cast to long only after
    // the limit check.
    const double end = static_cast<double>(c.FitSkipEndChannels) + 1;
    // An end not beyond the start channel, or above 1e8, is shown as "max". With start 0, a stored
    // end of 199 gives "200", while 0 gives "max".
    return c.FitSkipStartChannels + 1 < end && end <= 1e8 ? Format("%ld", static_cast<long>(end)) : std::string("max");
  });
  text += "\r\n";
  AppendReportField(text, 0, "Fit average type", kLabelWidth);
  text += p.FitAverageType == 0 ? "Average of fit results " : "Average of correlation results";
  text += "\r\n\r\n";
  return text;
}
