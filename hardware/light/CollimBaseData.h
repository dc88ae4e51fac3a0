#pragma once
// The collimators' base data ("bin\collim.bin"): per objective a section
// headed "[<ID Potential>]" with lines "<nm> <collimator position> <pinhole
// Z position>" at ascending reference wavelengths, interpolated linearly
// between them. One process-wide list, filled at boot, by bRebootAll and
// on objective changes; not locked.
#include <optional>
#include <string>
#include <vector>

namespace yrel::hardware {

class CollimBaseData {
 public:
  struct Entry {
    long nm = 0;
    double collimator = 0, pinholeZ = 0;
  };
  struct Section {
    std::string header;  // "[<ID Potential>]"
    std::vector<Entry> entries;
    long First() const { return entries.empty() ? 0 : entries.front().nm; }
    long Last() const { return entries.empty() ? 0 : entries.back().nm; }
  };
  enum class Read { Found, Missing, TooShort, Corrupt };

  // The section of an objective in the file's text.
  static Read ReadSection(const std::vector<std::string>& lines, const std::string& idPotential, Section& out);
  // v(lambda) of one column; none outside the section's wavelengths.
  static std::optional<double> Interpolate(const Section& section, long nm, bool pinholeZ);

  static std::vector<Section>& Loaded();
  static std::string& Path();
  // The loaded section whose header names the objective, searched from the
  // last one loaded; null when none.
  static const Section* Find(const std::string& idPotential);
};

}  // namespace yrel::hardware
