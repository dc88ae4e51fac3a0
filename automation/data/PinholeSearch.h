#pragma once
// The search of a pinhole diameter (µm) for a wanted value of a function
// that grows with the diameter (the optical section thickness, or the size
// in Airy units): 10 when the value at 10 µm is 0 or already above the
// wanted one, 1000 when the value at 1000 µm is 0 or below it; otherwise
// from 500 µm in steps of 250 µm, the step halved only when the search turns
// and the diameter kept within 10 to 1000 µm. The thickness search stops
// when the value is within 0.1 or the step below 1 before a move; the Airy
// search within 0.01, or when a move leaves a step below 1.
#include <functional>
#include <vector>

namespace kqv {

inline constexpr double kSmallestPinhole = 10.0;   // µm
inline constexpr double kLargestPinhole = 1000.0;  // µm

// airy: the Airy search's rules. visited, when given, receives every
// diameter whose value was taken, in order.
double SearchPinholeDiameter(const std::function<double(double)>& value, double wanted, bool airy,
                             std::vector<double>* visited = nullptr);

}  // namespace kqv
