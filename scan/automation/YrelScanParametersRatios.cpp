// The ratio channels, the scanner positions and the dump of
// CYrelScanParameters.
#include <vector>

#include "scan/automation/YrelScanParameters.h"
#include "scan/parameters/ScanParameterDump.h"
#include "scan/parameters/ScanParameterSet.h"

using Self = CYrelScanParameters;
using Set = CScanParameterSet;
using Ops = IScanSetupOperations;

namespace {

constexpr LONG kSources = 2;

bool InList(LONG index, int count) { return index >= 0 && index < count; }
bool HasRatio(const Set& set, LONG r) { return InList(r, set.GetRatioCount()); }
HRESULT Accept(bool ok) { return ok ? S_OK : E_INVALIDARG; }

// The ratio a source names (a negative track makes its channel a ratio
// index), or -1.
int NamedRatio(int track, int channel, int ratios) { return track < 0 && InList(channel, ratios) ? channel : -1; }

// Whether giving source s of ratio r the track and channel would let the
// ratios lead from r back to r through the ratios their sources name.
bool WouldCircle(const Set& set, int r, int s, int track, int channel) {
  const int ratios = set.GetRatioCount();
  auto named = [&](int ratio, int source) {
    if (ratio == r && source == s) return NamedRatio(track, channel, ratios);
    return NamedRatio(set.GetRatioTrackSource(ratio, source), set.GetRatioChannelSource(ratio, source), ratios);
  };
  std::vector<char> seen(size_t(ratios), 0);
  std::vector<int> open{r};
  while (!open.empty()) {
    const int at = open.back();
    open.pop_back();
    for (int source = 0; source < kSources; ++source) {
      const int next = named(at, source);
      if (next == r) return true;
      if (next >= 0 && !seen[size_t(next)]) {
        seen[size_t(next)] = 1;
        open.push_back(next);
      }
    }
  }
  return false;
}

}  // namespace

#define RATIOS &Ops::ApplyRatios

HRESULT Self::get_RatioArraySize(LONG* size) {
  return GetValue(size, [](const Set& set, LONG& out) {
    out = set.GetRatioCount();
    return S_OK;
  });
}

HRESULT Self::put_RatioArraySize(LONG size) {
  return PutValue(
      Accept(size >= 0), [&](Set& set) { return set.SetRatioCount(size, false) ? S_OK : E_OUTOFMEMORY; },
      {RATIOS});
}

HRESULT Self::get_RatioUsed(LONG r, BOOL* used) {
  return GetValue(used, [&](const Set& set, BOOL& out) {
    if (!HasRatio(set, r)) return E_INVALIDARG;
    out = AutomationBool(set.GetRatioUsed(r));
    return S_OK;
  });
}

HRESULT Self::put_RatioUsed(LONG r, BOOL used) {
  return PutValue(
      S_OK, [&](Set& set) { return Stored(set.SetRatioUsed(r, used ? 1 : 0)); }, {RATIOS});
}

HRESULT Self::get_RatioType(LONG r, enumRatioType* type) {
  return GetValue(type, [&](const Set& set, enumRatioType& out) {
    if (!HasRatio(set, r)) return E_INVALIDARG;
    out = static_cast<enumRatioType>(set.GetRatioType(r));
    return S_OK;
  });
}

HRESULT Self::put_RatioType(LONG r, enumRatioType type) {
  return PutValue(
      Accept(type >= eRatioSubtract && type <= eRatioUnmix), [&](Set& set) { return Stored(set.SetRatioType(r, type)); },
      {RATIOS});
}

// Every constant the put stores can be read back, the unmixing scale and
// offset (32, 33) included.
HRESULT Self::get_RatioConstant(LONG r, LONG k, double* value) {
  return GetValue(value, [&](const Set& set, double& out) {
    if (!HasRatio(set, r) || !InList(k, CRatioChannel::kConstants)) return E_INVALIDARG;
    out = set.GetRatioConstant(r, k);
    return S_OK;
  });
}

HRESULT Self::put_RatioConstant(LONG r, LONG k, double value) {
  return PutValue(
      Accept(InList(k, CRatioChannel::kConstants)), [&](Set& set) { return Stored(set.SetRatioConstant(r, k, value)); },
      {RATIOS});
}

// The two sources of a ratio.
#define SOURCE_GET(Name)                                          \
  HRESULT Self::get_##Name(LONG r, LONG s, LONG* value) {         \
    return GetValue(value, [&](const Set& set, LONG& out) {       \
      if (!HasRatio(set, r) || !InList(s, kSources)) return E_INVALIDARG; \
      out = set.Get##Name(r, s);                                  \
      return S_OK;                                                \
    });                                                           \
  }
SOURCE_GET(RatioChannelSource)
SOURCE_GET(RatioTrackSource)
SOURCE_GET(RatioFirstImages)

// A channel of track 0's detector list; refused when it would close a circle
// of ratios naming each other.
HRESULT Self::put_RatioChannelSource(LONG r, LONG s, LONG channel) {
  return PutValue(
      Accept(InList(s, kSources)),
      [&](Set& set) {
        if (!InList(channel, set.GetDetectorCount(0)) || !HasRatio(set, r)) return E_INVALIDARG;
        if (WouldCircle(set, r, s, set.GetRatioTrackSource(r, s), channel)) return E_INVALIDARG;
        return Stored(set.SetRatioChannelSource(r, s, channel));
      },
      {RATIOS});
}

// Below the track count; a negative track makes the channel a ratio index.
HRESULT Self::put_RatioTrackSource(LONG r, LONG s, LONG track) {
  return PutValue(
      Accept(InList(s, kSources)),
      [&](Set& set) {
        if (track >= set.GetTrackCount() || !HasRatio(set, r)) return E_INVALIDARG;
        if (WouldCircle(set, r, s, track, set.GetRatioChannelSource(r, s))) return E_INVALIDARG;
        return Stored(set.SetRatioTrackSource(r, s, track));
      },
      {RATIOS});
}

HRESULT Self::put_RatioFirstImages(LONG r, LONG s, LONG images) {
  return PutValue(
      Accept(InList(s, kSources) && images >= 0), [&](Set& set) { return Stored(set.SetRatioFirstImages(r, s, images)); },
      {RATIOS});
}

// Scanner positions and the dump. The attachment is tested before the
// positions, so even a single position answers E_OUTOFMEMORY unattached.
HRESULT Self::SetScannerPositions(const double* x, const double* y, LONG count) {
  return PutValue(
      S_OK,
      [&](Set& set) -> HRESULT {
        if (!x || !y || count < 2) return E_INVALIDARG;
        return set.SetScannerPositions(x, y, count) ? S_OK : E_OUTOFMEMORY;
      },
      {&Ops::ApplySplinePixelTime});
}

HRESULT Self::Dump(BSTR* text) { return DumpText(text, &CScanParameterDump::DumpScan); }
