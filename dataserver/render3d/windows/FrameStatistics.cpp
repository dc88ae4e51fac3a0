/*
 * Builds statistics text from a frame time and a lookup of counters by index, and draws such text
 * on the device. A caller first gets the time from FinishedFrameSeconds, then formats the lines
 * for its kind of frame and passes them to DrawStatisticsText, so the cost of the text is not in
 * the time shown.
 */
#include "dataserver/render3d/windows/FrameStatistics.h"

#include <cstdarg>
#include <cstdio>

#include "platform/base/Clock.h"
#include "platform/com/Bstr.h"

namespace {

// The attribute lets the compiler check the arguments against the format; it stands on a separate
// declaration because GCC does not accept it in this place on a definition.
void AppendFormat(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendFormat(std::string& text, const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  // Longer output is cut to 255 characters and still terminated.
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  text += line;
}

}  // namespace

std::string VolumeStatisticsText(bool benchmark, bool details, double t, const FrameStatistic& statistic) {
  std::string text;
  // The limit keeps the divisions below away from zero. For 0.02 s the first line reads 20.000000
  // ms (50.00 fps), and 4,000,000 texels give 200.0 M Texels/s.
  if (benchmark && t > 1e-12) {
    AppendFormat(text, "%lf ms (%.2f fps)", t * 1000.0, 1.0 / t);
    AppendFormat(text, "\n%.1lf M Texels/s", statistic(12) / t * 1e-6);
    AppendFormat(text, "\n%.1lf M Pixels/s", statistic(14) / t * 1e-6);
  }
  if (details) {
    // Separates the details from the speed lines, which are absent without the benchmark flag or a
    // usable time.
    if (!text.empty()) text += "\n";
    switch (statistic(10)) {
      case 1: text += "Mode: load single texture"; break;
      case 2: text += "Mode: loaded textures for single view"; break;
      case 3: text += "Mode: loaded textures for all views"; break;
      default: break;
    }
    AppendFormat(text, "\nTextures Rendered: %ld", static_cast<long>(statistic(11)));
    // Texels are counted in decimal millions, but bytes in units of 1024 * 1024.
    AppendFormat(text, "\nTexels Rendered: %.1lf M (%.1lf MByte)", statistic(12) * 1e-6, statistic(13) / 1048576.0);
    AppendFormat(text, "\nTextures Loaded: %ld", static_cast<long>(statistic(15)));
    AppendFormat(text, "\nTexels Loaded: %.1lf M (%.1lf MByte)", statistic(17) * 1e-6, statistic(16) / 1048576.0);
  }
  return text;
}

std::string SurfaceStatisticsText(double t, const FrameStatistic& statistic) {
  std::string text;
  if (t > 1e-12) {
    AppendFormat(text, "%lf ms (%.2f fps)", t * 1000.0, 1.0 / t);
    AppendFormat(text, "\n%.3lf M Triangles/s", statistic(20) / t * 1e-6);
    AppendFormat(text, "\n%.3lf M Verticies/s", statistic(21) / t * 1e-6);
  }
  if (!text.empty()) text += "\n";
  // The counts do not depend on the time, so the text is never empty.
  AppendFormat(text, "Triangles %ld", static_cast<long>(statistic(20)));
  AppendFormat(text, "\nVerticies %ld", static_cast<long>(statistic(21)));
  return text;
}

void DrawStatisticsText(IRenderDevice* device, const std::string& text) {
  if (!device) return;
  static const FLOAT identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  device->EnableDepthTest(0);
  device->EnableLighting(0);
  // With both matrices at identity, the text position is given in the -1 to 1 range of the
  // viewport and does not move with the scene.
  device->SetProjectionMatrix(identity);
  device->SetModelViewMatrix(identity);
  BSTR line = yrel::com::BstrFromUtf8(text);
  device->DrawText(line, -0.98f, 0.98f, 0.0f, u"Ms Sans Serif", 16, 0x0000FF, 0);
  // The string made above belongs to this function and is freed once the draw call has returned.
  SysFreeString(line);
}

double FinishedFrameSeconds(IRenderDevice* device, LONGLONG startCount, LONGLONG frequency) {
  // Without this the clock could stop while drawing commands are still queued, and the time would
  // come out too short.
  if (device) device->Finish();
  LARGE_INTEGER end{};
  QueryPerformanceCounter(&end);
  // A difference of 250,000 counts at 10,000,000 per second gives 0.025 s.
  return frequency > 0 ? static_cast<double>(end.QuadPart - startCount) / static_cast<double>(frequency) : 0.0;
}
