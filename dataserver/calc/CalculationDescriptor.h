#pragma once
// CCalculationDescriptor: the choice of sources and destination an image
// operation dialog hands to the session's calculation launcher, which copies
// it whole into the image calculation. Thirteen 32-bit words; the recording
// words hold checked ids (CRecordingDocument::GetHandleId), so a recording
// closed meanwhile reads as none.
#include <cstdint>

// Destination kinds.
enum CalculationDestinationKind : std::int32_t {
  kDestinationExisting = 0,  // channel DestinationChannel of Destination
  kDestinationNew8Bit = 1,
  kDestinationNew12Bit = 2,
  kDestinationReuse8Bit = 3,  // Destination (the preview recording) re-formed 8-bit
  kDestinationReuse12Bit = 4,
};

inline constexpr std::int32_t kAllChannels = 1023;  // also the cap of every stored channel index

struct CCalculationDescriptor {
  std::int32_t DestinationKind = kDestinationNew8Bit;
  std::int32_t Reserved = 0;
  std::uint32_t Source1 = 0;
  std::uint32_t Source2 = 0;
  std::uint32_t Destination = 0;
  std::int32_t Source1Channel = 0;
  std::int32_t Source1SecondChannel = 0;
  std::int32_t Source2Channel = 0;
  std::int32_t Source2SecondChannel = 0;
  std::int32_t DestinationChannel = 0;
  std::int32_t UseFirstImages = 0;
  std::int32_t FirstImagesCount = 1;
  std::int32_t IsPreview = 0;
};
static_assert(sizeof(CCalculationDescriptor) == 13 * 4, "the descriptor is thirteen 32-bit words");
