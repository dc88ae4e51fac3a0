/*
 * Builds a filter from its database record and computes how much light it passes or reflects at a
 * wavelength. Special names are tested before the spectral type, so a name decides even if the
 * record also has a type. A missing column becomes 0 or an empty text, and the edge calculations
 * read some zeros as "no such edge".
 */
#include "hardware/light/FilterOle.h"

#include <algorithm>
#include <cctype>

#include "hardware/light/FilterDispatch.h"

namespace yrel::hardware {
namespace {

// Compares without regard to case. The casts matter because tolower is undefined for negative char
// values.
bool Same(const std::string& a, const char* b) {
  const std::string other(b);
  return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Within 5 nm of an edge the splitter reflects.
bool NearEdge(double w, long edge) { return w >= edge - 5 && w <= edge + 5; }

}  // namespace

CFilterOle::CFilterOle(const DeviceRecord& record, CFiltersetsColl* owner) : CKqvObject("CFilterOle"), owner_(owner) {
  std::string name, summary, text;
  if (!record.ReadText("ID Potential", name)) name.clear();
  if (!record.ReadText("Summary", summary)) summary.clear();
  SetIdentity(name, summary);
  long value = 0;
  // The lambda reuses value as its buffer and returns 0 when the column can't be read, so no
  // earlier column's number leaks through.
  auto integer = [&](const char* column) { return record.ReadInt(column, value) ? value : 0L; };
  SetSubAddress(integer("Position"));
  physical_ = integer("Output Position");
  center_ = integer("Center Wavelength");
  lower_ = integer("Lower Wavelength");
  upper_ = integer("Upper Wavelength");
  double fraction = 0;
  transmission_ = record.ReadDouble("Average Transmission", fraction) ? fraction : 0.0;
  code_ = record.ReadText("Kvist Code No", text) ? text : std::string();
  type_ = record.ReadText("Spectral Type", text) ? text : std::string();
  // Comes last, so the automation object is attached to a filter whose fields are filled.
  dispatch_ = MakeFilterDispatch(this);
}

CFilterOle::~CFilterOle() { DropFilterDispatch(dispatch_); }

IDispatch* CFilterOle::GetDispatch() const { return dispatch_; }

// The factor is taken from the name, written with a decimal comma; a name with neither text gives
// 1.0.
double CFilterOle::TubeLensFactor() const {
  if (Name().find("2,5") != std::string::npos) return 2.5;
  if (Name().find("1,6") != std::string::npos) return 1.6;
  return 1.0;
}

double CFilterOle::Transmission(double w) const {
  const std::string& name = Name();
  if (Same(name, "Mirror")) return 0.0;
  if (Same(name, "none")) return 1.0;
  if (Same(name, "Plate")) return transmission_;
  const long L = lower_, C = center_, U = upper_;
  if (Same(type_, "BP")) return w >= L && w <= U ? 1.0 : 0.0;
  if (Same(type_, "LP")) return w >= L ? 1.0 : 0.0;
  if (Same(type_, "KP")) return w <= U ? 1.0 : 0.0;
  if (Same(type_, "NF")) return transmission_;
  if (Same(type_, "NFT")) return w >= C ? 1.0 : 0.0;
  const bool uv = Same(type_, "HFT UV");
  if (Same(type_, "HFT") || uv) {
    // With no lower edge, "HFT" falls back to the average transmission and "HFT UV" passes what
    // lies above 375 nm.
    if (L == 0) return uv ? (w > 375 ? 1.0 : 0.0) : transmission_;
    // Edges are tested in ascending order. With L 488, C 543 and U 0: 480 passes, 490 is blocked
    // (483 to 493), 520 passes, 545 is blocked (538 to 548) and 600 passes because there is no
    // upper edge.
    if (w < L - 5) return 1.0;
    if (NearEdge(w, L)) return 0.0;
    if (C != 0) {
      if (w < C - 5) return 1.0;
      if (NearEdge(w, C)) return 0.0;
    }
    if (U == 0) return 1.0;
    return NearEdge(w, U) ? 0.0 : 1.0;
  }
  if (Same(type_, "HFT KP")) {
    if (L == 0) return 0.0;
    if (w < L - 5) return 1.0;
    if (NearEdge(w, L)) return 0.0;
    // Beyond the band around L, light passes up to and including U.
    return w <= U ? 1.0 : 0.0;
  }
  // An unknown or empty type counts as opaque.
  return 0.0;
}

double CFilterOle::Reflection(double w) const {
  const std::string& name = Name();
  if (Same(name, "none")) return 0.0;
  if (Same(name, "Mirror")) return 1.0;
  if (Same(name, "Plate")) return 1.0 - transmission_;
  // Complement of the NFT case in Transmission: with a centre of 545, 544 is reflected and 545
  // passes.
  if (Same(type_, "NFT")) return w < center_ ? 1.0 : 0.0;
  return 0.0;
}

}  // namespace yrel::hardware
