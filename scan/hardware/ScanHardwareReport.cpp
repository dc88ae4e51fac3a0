// The identified-hardware report of the scan hardware model: fixed sections
// and aligned columns, built with a local tracer. Text is UTF-8; columns
// count characters.
#include <cmath>
#include <new>
#include <string>

#include "scan/hardware/ScanHardwareModel.h"
#include "scan/support/Tracer.h"

namespace {

struct AppendFailed {};

class Report {
 public:
  Report() { tracer_.SetCollecting(1); }
  template <class... A>
  void Print(const char* format, A... args) {
    if (!tracer_.Print(format, args...)) throw AppendFailed{};
  }
  template <class... A>
  void Column(int width, const char* format, A... args) {
    if (!tracer_.PrintColumn(width, format, args...)) throw AppendFailed{};
  }
  void Text(const char* text) {
    if (!tracer_.PrintText(text)) throw AppendFailed{};
  }
  void Cell(const char* text, int width = kCell) {
    if (!tracer_.PrintTextColumn(width, text)) throw AppendFailed{};
  }
  void Separator() {
    Print("\n");
    Text(std::string(100, '-').c_str());
  }
  int CopyTo(CSafeString& out) { return tracer_.GetText(out); }

  static constexpr int kCell = 18;

 private:
  CTracer tracer_;
};

// A row of name cells: the label, then one cell per record.
template <class Getter>
void NameRow(Report& report, const char* label, int count, Getter name) {
  report.Cell(label);
  for (int i = 0; i < count; ++i) {
    CSafeString text;
    report.Cell(name(i, text) ? static_cast<const char*>(text) : "");
  }
}

// Rows of per-record lists: row j holds entry j of every record that has
// one; the rows end after the first row in which no record had an entry.
template <class Count, class Cell>
void ListRows(Report& report, int records, Count count, Cell cell) {
  for (int j = 0;; ++j) {
    bool any = false;
    report.Cell("\n");
    for (int i = 0; i < records; ++i) {
      if (j < count(i)) {
        any = true;
        cell(i, j);
      } else {
        report.Cell("");
      }
    }
    if (!any) break;
  }
}

const char* DetectorLabel(int id, char* buffer, size_t size) {
  if (id >= 101 && id <= 104) std::snprintf(buffer, size, "DD%d", id - 101);
  else if (id >= 201 && id <= 208) std::snprintf(buffer, size, "ZOV%d", id - 201);
  else if (id == 301 || id == 302) std::snprintf(buffer, size, "NDD_T%d", id - 301);
  else if (id == 401 || id == 402) std::snprintf(buffer, size, "NDD_R%d", id - 401);
  else if (id == 501) std::snprintf(buffer, size, "MONI%d", 0);
  else if (id == 601) std::snprintf(buffer, size, "SPECT%d", 0);
  else if (id == 701) return "TV_MONO";
  else if (id == 702) return "TV_RED";
  else if (id == 703) return "TV_GREEN";
  else if (id == 704) return "TV_BLUE";
  else return "UNKNOWN";
  return buffer;
}

const char* SplitterLabel(int id) {
  switch (id) {
    case 100: return "MBS_DD";
    case 200: return "MBS_NDD";
    case 301: return "DBS_DD1";
    case 302: return "DBS_DD2";
    case 303: return "DBS_DD3";
    case 401: return "DBS_NDDT";
    case 501: return "DBS_NDDR";
    default: return "UNKNOWN";
  }
}

}  // namespace

int CScanHardwareModel::Dump(CSafeString& text) const {
  try {
    Report r;
    const int w = Report::kCell;
    r.Separator();
    r.Print("\nSCAN CONTROLLER IDENTIFIED HARDWARE");
    r.Separator();
    r.Print("\nDETECTORS");
    r.Print("\nDescanned                : %ld", long(GetNumberDetectorsOfType(100)));
    r.Print("\nSpectralImager           : %ld", long(GetNumberDetectorsOfType(200)));
    r.Print("\nNonDescannedTransmission : %ld", long(GetNumberDetectorsOfType(300)));
    r.Print("\nNonDescannedReflection   : %ld", long(GetNumberDetectorsOfType(400)));
    r.Print("\nMonitorDiodes            : %ld", long(GetNumberDetectorsOfType(500)));
    r.Separator();

    const int detectors = GetNumberDetectors();
    r.Cell("\nID");
    for (int d = 0; d < detectors; ++d) {
      char buffer[32];
      r.Cell(DetectorLabel(GetDetectorIdentifier(d), buffer, sizeof buffer));
    }
    NameRow(r, "\nPmt", detectors, [&](int d, CSafeString& s) { return GetDetectorPhotomultiplierName(d, s); });
    NameRow(r, "\nIntegrator", detectors, [&](int d, CSafeString& s) { return GetDetectorIntegratorName(d, s); });
    r.Cell("\n   Min(ms)");
    for (int d = 0; d < detectors; ++d) r.Column(w, "%.2lf", GetDetectorPixelTimeMin(d) * 1000000);
    r.Cell("\n   Max(ms)");
    for (int d = 0; d < detectors; ++d) r.Column(w, "%.2lf", GetDetectorPixelTimeMax(d) * 1000000);
    NameRow(r, "\nPinholes", detectors, [&](int d, CSafeString& s) { return GetDetectorPinholeName(d, s); });
    NameRow(r, "\nFilterset", detectors, [&](int d, CSafeString& s) { return GetDetectorFiltersetName(d, s); });
    ListRows(
        r, detectors, [&](int d) { return GetNumberDetectorFilters(d); },
        [&](int d, int j) {
          CSafeString name;
          GetDetectorFilterName(d, j, name);
          r.Cell(name);
        });
    r.Cell("\nPmtMin");
    for (int d = 0; d < detectors; ++d) r.Column(w, "%.0lf", GetDetectorVoltageMin(d));
    r.Cell("\nPmtMax");
    for (int d = 0; d < detectors; ++d) r.Column(w, "%.0lf", GetDetectorVoltageMax(d));
    r.Cell("\nPmtBandwidth");
    for (int d = 0; d < detectors; ++d) r.Column(w, "%.0lf nm", GetDetectorWavelengthBandWidth(d) * 1e9);
    r.Cell("\nSpectralChannels");
    for (int d = 0; d < detectors; ++d) r.Column(w, "%.ld", long(GetDetectorNumberSpectralChannels(d)));
    r.Cell("\nImageChannels");
    for (int d = 0; d < detectors; ++d) r.Column(w, "%.ld", long(GetDetectorNumberImageChannels(d)));
    r.Cell("\nPhDiamMin");
    for (int d = 0; d < detectors; ++d) r.Column(w, "%.1lf µm", GetDetectorPinholeDiameterMin(d) * 1000000);
    r.Cell("\nPhDiamMax");
    for (int d = 0; d < detectors; ++d) r.Column(w, "%.1lf µm", GetDetectorPinholeDiameterMax(d) * 1000000);
    r.Cell("\nVideoChannel");
    for (int d = 0; d < detectors; ++d) r.Column(w, "%ld", long(GetDetectorVideoChannel(d)));

    r.Separator();
    r.Print("\nBEAM SPLITTERS");
    const int splitters = GetNumberBeamSplitters();
    NameRow(r, "\n", splitters, [&](int s, CSafeString& t) { return GetBeamSplitterFiltersetName(s, t); });
    r.Cell("\nID");
    for (int s = 0; s < splitters; ++s) r.Cell(SplitterLabel(GetBeamSplitterIdentifier(s)));
    ListRows(
        r, splitters, [&](int s) { return GetNumberBeamSplitterFilters(s); },
        [&](int s, int j) {
          CSafeString name;
          GetBeamSplitterFilterName(s, j, name);
          r.Cell(name);
        });

    r.Separator();
    r.Print("\nCOLLIMATORS");
    NameRow(r, "\nName", GetNumberCollimators(), [&](int i, CSafeString& s) { return GetCollimatorName(i, s); });

    r.Separator();
    r.Print("\nAMPLIFIERS");
    const int amplifiers = GetNumberAmplifiers();
    NameRow(r, "\nName", amplifiers, [&](int i, CSafeString& s) { return GetAmplifierName(i, s); });
    const struct {
      const char* label;
      double (CScanHardwareModel::*value)(int) const;
    } limits[] = {{"\nGainMin", &CScanHardwareModel::GetAmplifierGainMin},
                  {"\nGainMax", &CScanHardwareModel::GetAmplifierGainMax},
                  {"\nOffsetMin", &CScanHardwareModel::GetAmplifierOffsetMin},
                  {"\nOffsetMax", &CScanHardwareModel::GetAmplifierOffsetMax}};
    for (const auto& limit : limits) {
      r.Cell(limit.label);
      for (int i = 0; i < amplifiers; ++i) r.Column(w, "%.2lf", (this->*limit.value)(i));
    }

    r.Separator();
    r.Print("\nATTENUATORS");
    const int attenuators = GetNumberAttenuators();
    r.Cell("\nWavelenght");
    for (int i = 0; i < attenuators; ++i) r.Column(w, "%.0lf nm", GetAttenuatorWavelength(i) * 1e9);
    r.Cell("\nMin");
    for (int i = 0; i < attenuators; ++i) r.Column(w, "%.0lf nm", GetAttenuatorWavelengthMin(i) * 1e9);
    r.Cell("\nMax");
    for (int i = 0; i < attenuators; ++i) r.Column(w, "%.0lf nm", GetAttenuatorWavelengthMax(i) * 1e9);
    r.Cell("\nShutter");
    for (int i = 0; i < attenuators; ++i) r.Column(w, "%ld", long(GetShutterFromAttenuator(i)));
    r.Cell("\nAomNumber");
    for (int i = 0; i < attenuators; ++i) r.Column(w, "%ld", long(GetAttenuatorAomNumber(i)));
    r.Cell("\nRealTime");
    for (int i = 0; i < attenuators; ++i) r.Column(w, "%ld", long(IsAttenuatorRealtimeControlled(i)));

    r.Separator();
    r.Print("\nSHUTTERS");
    NameRow(r, "\nName", GetNumberShutters(), [&](int i, CSafeString& s) { return GetShutterName(i, s); });

    r.Separator();
    r.Print("\nLASERS");
    const int lasers = GetNumberLasers();
    NameRow(r, "\nName", lasers, [&](int i, CSafeString& s) { return GetLaserName(i, s); });
    r.Cell("\nChangeable");
    for (int i = 0; i < lasers; ++i) r.Column(w, "%ld", long(IsLaserWavelengthChangeable(i)));
    r.Cell("\nShutter");
    for (int i = 0; i < lasers; ++i) r.Column(w, "%ld", long(GetShutterFromLaser(i)));
    r.Cell("\nCollimator");
    for (int i = 0; i < lasers; ++i) r.Column(w, "%ld", long(GetCollimatorFromLaser(i)));
    ListRows(
        r, lasers, [&](int i) { return GetNumberLaserWavelengths(i); },
        [&](int i, int j) { r.Column(w, "%.0lf nm", GetLaserWavelength(i, j) * 1e9); });

    r.Separator();
    CSafeString name;
    GetObjectiveRevolverName(name);
    r.Print("\nObjective Revolver : %s", static_cast<const char*>(name));
    GetFocusDriveName(name);
    r.Print("\nFocus Drive : %s", static_cast<const char*>(name));
    GetDspName(name);
    r.Print("\nDSP : %s", static_cast<const char*>(name));
    if (IsZovInterfaceBoard()) {
      GetVideoSwitchName(name);
      r.Print("\nZOV Video Switch : %s", static_cast<const char*>(name));
      GetGratingServoName(name);
      r.Print("\nZOV Grating Servo : %s, Min: %.1lf nm, Max: %.1lf nm", static_cast<const char*>(name),
              GetZovMinimumCenterWavelength() * 1e9, GetZovMaximumCenterWavelength() * 1e9);
    }
    r.Print("\n");
    const char* axes[] = {"X", "Y"};
    for (int k = 0; k < 2; ++k) {
      name.Empty();
      GetZoomDacName(k, name);
      r.Print("\nZoom Dac %s : %s, Max: %.ld", axes[k], static_cast<const char*>(name), long(GetZoomDacMaximum(k)));
    }
    r.Print("\n");
    for (int k = 0; k < 2; ++k) {
      name.Empty();
      GetOffsetDacName(k, name);
      r.Print("\nOffset Dac %s : %s, Min: %.ld, Max: %.ld", axes[k], static_cast<const char*>(name),
              long(GetOffsetDacMinimum(k)), long(GetOffsetDacMaximum(k)));
    }
    r.Print("\n");
    for (int k = 0; k < 2; ++k) {
      name.Empty();
      GetScannerName(k, name);
      r.Print("\nScanner %s : %s, Max: %.1lf °", axes[k], static_cast<const char*>(name),
              GetScannerMaximumAngle(k) * 90 / std::acos(0.0));
    }
    name.Empty();
    GetScannerName(2, name);
    r.Print("\nScanner Z : %s", static_cast<const char*>(name));
    r.Print("\n");
    r.Print("\nTrigger In : %ld", long(GetNumberTracks()));
    r.Print("\nTrigger Out : %ld", long(GetNumberTracks()));
    r.Print("\nTracks : %ld", long(GetNumberTracks()));
    r.Print("\nMaximum Scan Speed : %ld", long(GetMaximumScanSpeedIndex()));
    r.Print("\n");

    r.Separator();
    r.Print("\nCameras:");
    for (int c = 0; c < GetNumberCameras(); ++c) {
      name.Empty();
      GetCameraName(c, name);
      r.Print("\n%s\n", static_cast<const char*>(name));
      r.Cell("Binning", 14);
      r.Cell("SuperSampling", 14);
      r.Cell("RGB", 10);
      r.Cell("Index", 10);
      r.Cell("Width", 10);
      r.Cell("Height", 10);
      for (int m = 0; m < GetCameraNumberModes(c); ++m) {
        r.Print("\n");
        r.Column(14, "%ld", long(GetCameraModeBinning(c, m)));
        r.Column(14, "%ld", long(GetCameraModeSuperSampling(c, m)));
        r.Column(10, "%ld", long(GetCameraModeRGB(c, m)));
        r.Column(10, "%ld", long(GetCameraModeIndex(c, m)));
        r.Column(10, "%ld", long(GetCameraModeFrameWidth(c, m)));
        r.Column(10, "%ld", long(GetCameraModeFrameHeight(c, m)));
      }
      r.Print("\n");
    }

    r.Separator();
    r.Print("\nCamera beam path:");
    GetCondensorRevolverName(name);
    r.Print("\nCondensor Revolver : %s ", static_cast<const char*>(name));
    for (int k = 0; k < GetNumberCondensorRevolverFilters(); ++k) {
      CSafeString filter;
      GetCondensorRevolverFilter(k, filter);
      r.Print(" %s", static_cast<const char*>(filter));
    }
    GetCondensorFrontlensName(name);
    r.Print("\nCondensor Front lens : %s", static_cast<const char*>(name));
    GetCondensorApertureName(name);
    r.Print("\nCondensor Aperture : %s, %.2lf - %.2lf", static_cast<const char*>(name), GetCondensorMinimumAperture(),
            GetCondensorMaximumAperture());
    GetFieldStopName(name);
    r.Print("\nField Stop : %s", static_cast<const char*>(name));
    GetTubeLensRevolverName(name);
    r.Print("\nTube lens revolver : %s", static_cast<const char*>(name));
    for (int t = 0; t < GetNumberTransmittedLightFilterSets(); ++t) {
      name.Empty();
      GetTransmittedLightFilterSetName(t, name);
      r.Print("\nFilter Set : %s ", static_cast<const char*>(name));
      for (int k = 0; k < GetTransmittedLightFilters(t); ++k)
        r.Print(" %.4lf", GetTransmittedLightFilterTransmission(t, k));
    }
    GetTransmittedLightLampName(name);
    r.Print("\nTransmitted Light Lamp : %s", static_cast<const char*>(name));
    if (IsTransmittedLightLampSwitchable()) r.Print(", switchable");
    if (IsTransmittedLightLampIntensityAdjustable()) r.Print(", adjustable");
    GetTransmittedLightShutterName(name);
    r.Print("\nTransmitted Light Shutter : %s", static_cast<const char*>(name));
    GetReflectedLightLampName(name);
    r.Print("\nReflected Light Lamp : %s", static_cast<const char*>(name));
    if (IsReflectedLightLampSwitchable()) r.Print(", switchable");
    if (IsReflectedLightLampIntensityAdjustable()) r.Print(", adjustable");
    GetReflectedLightShutterName(name);
    r.Print("\nReflected Light Shutter : %s", static_cast<const char*>(name));
    return r.CopyTo(text);
  } catch (const AppendFailed&) {
    return 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}
