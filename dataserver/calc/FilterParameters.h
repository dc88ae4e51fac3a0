#pragma once
// CFilterParameters: the filter operation's set: mode, kernel size,
// normalising factor, divisor and offset, sharpness divisor, subtract flag,
// the user's 7 x 7 kernel, a named kernel's copy (from a ".krn" file) and
// the file data of a kernel (name, comment, path). Read from the profile
// section "Filter" at construction. A kernel of size n sits in the centred
// n x n block of the 7 x 7 matrix (rows and columns (7 - n) / 2 ...).
// A plain value owned by its dialog, list or calculation.
#include <string>

class CFilterParameters {
 public:
  // The box mean (the topography's large smoothing) works over the mean
  // window; it is never stored.
  enum Mode { kMedian = 0, kLowpass = 1, kSharpness = 2, kUserDefined = 3, kNamedKernel = 4, kBoxMean = 5 };
  static constexpr int kGrid = 7;
  static constexpr int kCells = kGrid * kGrid;
  static constexpr const char* kSection = "Filter";
  static constexpr int kAllChannels = 1023;

  struct Kernel {
    int size = 3, factor = 1, divisor = 1, offset = 0;
    int subtract = 0;
    int coefficients[kCells] = {};
  };

  CFilterParameters();

  void LoadFromProfile();
  // The user kernel, size, factor, divisor, offset, subtract, sharpness
  // divisor and, except for a named kernel, "Mode"; FALSE when a write failed.
  int SaveToProfile() const;

  // The coefficient the filter uses at (row, column) of the 7 x 7 matrix in
  // the current mode: the built-in table of the size (sharpness with its
  // centre bonus), the user kernel, the named kernel, 0 for the median.
  int GetCoefficient(int row, int column) const;
  // The built-in table of a mode (lowpass or sharpness, without the bonus) and size.
  static int BuiltInCoefficient(int mode, int size, int row, int column);
  int SharpnessBonus() const;
  // Whether (row, column) lies in the centred block of a size.
  static bool InsideKernel(int size, int row, int column);

  // The kernel in effect as the filter walks it: its window (the named
  // kernel's own size in mode 4, else the set's size), the number of its
  // non-zero coefficients (1 when there is none) and the k-th of them in
  // row-major order with its column and row in the window; FindNonZero gives
  // false with x = y = 0 when there are fewer or k is negative.
  int WindowWidth() const;
  int WindowHeight() const;
  int CountNonZero() const;
  bool FindNonZero(int k, int& x, int& y) const;
  int GetNonZeroValue(int k) const;
  int GetNonZeroX(int k) const;
  int GetNonZeroY(int k) const;
  // The factor the coefficient sum is scaled by: 1 / sum for the built-in
  // tables (the sharpness bonus counted once more), factor / divisor for the
  // user and named kernels (the factor alone when the divisor is 0), 1.0 for
  // the median, the box mean and a sum of 0.
  double GetNormalisation() const;
  // The factor, divisor and offset the set filters with, as its dialog
  // shows them: 1, the coefficient sum (1 for a sum of 0) and 0 for the
  // built-in tables, the kernel's own for the user and named kernels.
  struct Scaling {
    int factor, divisor, offset;
  };
  Scaling GetShownScaling() const;

  // Copies a kernel read from a file (the list's set: its size, factor,
  // divisor, offset, subtract flag and user kernel) into the file-kernel
  // slot and sets mode 4; false (nothing changed) without a kernel.
  bool SetFileKernel(const CFilterParameters* kernel);

  // A ".krn" kernel file into the set (size, factor, divisor, offset,
  // subtract flag, name, comment, user kernel) and its path. A key counts
  // only at the start of a line. On failure the size becomes 3 and a
  // message is shown unless silent; false.
  bool ReadKernelFile(const std::string& path, bool silent);
  // The set as a ".krn" file, replacing the file whole; on failure the size
  // becomes 3 after the message; false.
  bool WriteKernelFile(const std::string& path, bool silent = false);
  // The file text WriteKernelFile writes, with its terminating zero byte.
  std::string KernelFileText() const;

  int m_sizeX = 3, m_sizeY = 3;
  int m_factor = 1, m_divisor = 1, m_offset = 0;
  int m_sharpnessDivisor = 1;
  int m_sourceChannel = 0;  // 1023: all channels
  int m_subtract = 0;
  int m_meanWidth = 3, m_meanHeight = 3;  // the box mean's window
  // The preview's source: in XY the plane and time point, in XZ the time
  // point (the line is 0). 0-based.
  int m_previewPlane = 0, m_previewTime = 0;
  std::string m_name;     // at most 99 characters
  std::string m_comment;  // at most 199 characters
  std::string m_path;
  int m_mode = kLowpass;
  int m_user[kCells] = {};  // row by row
  Kernel m_named;
  int m_xz = 0;  // 1 when the source is x-z data
};
