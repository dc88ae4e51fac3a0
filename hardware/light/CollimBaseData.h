#pragma once
// The collimators' base data ("bin\collim.bin"): per objective a section
// headed "[<ID Potential>]" with lines "<nm> <collimator position> <pinhole
// Z position>" at ascending reference wavelengths, interpolated linearly
// between them. One process-wide list, filled at boot, by bRebootAll and
// on objective changes, and queried from any thread: a reload replaces the
// whole list under its lock, so a query sees the old list or the new one.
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
  // The reference wavelengths a section may hold (nm); a section with one
  // outside is corrupt, so no interpolation works on an absurd number.
  static constexpr long kMinNm = 100, kMaxNm = 10000;

  // The section of an objective in the file's text.
  static Read ReadSection(const std::vector<std::string>& lines, const std::string& idPotential, Section& out);
  // v(lambda) of one column; none outside the section's wavelengths.
  static std::optional<double> Interpolate(const Section& section, long nm, bool pinholeZ);

  // A copy of the loaded list; Store replaces it.
  static std::vector<Section> Loaded();
  static void Store(std::vector<Section> sections);
  static std::string Path();
  static void SetPath(std::string path);
  // A copy of the loaded section whose header names the objective, searched
  // from the last one loaded; none when there is none.
  static std::optional<Section> Find(const std::string& idPotential);
};

}  // namespace yrel::hardware
