/*
 * Turns a LOGFONTA and UTF-8 text into metrics, extents and one-bit-style ink masks, using Qt
 * fonts underneath. Resolve maps the font record to a cached QFont with its vertical metrics, and
 * both measuring and drawing take their rounded advances from that entry, so they agree on every
 * position. Two further caches sit on top, one for extents and one for trimmed masks, each with
 * its own lock. Those locks are released before the font cache's lock is taken, so no two of them
 * are held together.
 */
#include "platform/win/gdi/FontEngine.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/win/qt/GuiApplication.h"

namespace yrel::platform::gdi {

namespace {

// The largest rendered text box, in pixels (an 8k-square screen).
constexpr int64_t kMostTextMaskPixels = int64_t(8192) * 8192;

std::string Lower(std::string s) {
  // The cast matters: a negative char passed to tolower is undefined, and bytes of non-ASCII UTF-8
  // are negative where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Qt's font database needs the application object, so Resolve calls EnsureGuiApplication first.
void LoadLiberationFaces() {
  static std::once_flag once;
  std::call_once(once, [] {
    QDir dir(QStringLiteral("/usr/share/fonts/truetype/liberation"));
    const QStringList files = dir.entryList(QStringList{QStringLiteral("Liberation*.ttf")}, QDir::Files);
    for (const QString& file : files)
      if (!file.contains(QStringLiteral("Narrow"))) QFontDatabase::addApplicationFont(dir.filePath(file));
  });
}

// Guarded by CacheLock even after creation, because Advance and FontMetrics fill in the advances
// and metrics later.
struct CachedFont {
  QFont font;
  int ascent = 0, descent = 0;  // pixels
  double leading = 0, average = 0, maximum = 0;
  int em = 0;
  std::map<char32_t, int> advances;
  // FontMetrics' answer, made the first time it is asked for.
  bool measured = false;
  TEXTMETRICA metrics{};
};

// The numeric fields go in as raw bytes. Five LONGs followed by eight BYTEs leave no padding, so
// equal fields give equal keys. The face is cut at its terminator, so leftover bytes behind it do
// not split entries.
std::string KeyOf(const LOGFONTA& f) {
  std::string key(reinterpret_cast<const char*>(&f), offsetof(LOGFONTA, lfFaceName));
  key += Lower(std::string(f.lfFaceName, strnlen(f.lfFaceName, LF_FACESIZE)));
  return key;
}

QFont BaseFont(const LOGFONTA& f, int pixelSize) {
  std::string face = SubstituteFace(std::string(f.lfFaceName, strnlen(f.lfFaceName, LF_FACESIZE)), f.lfPitchAndFamily);
  QFont font(QString::fromStdString(face));
  font.setPixelSize(std::max(1, pixelSize));
  // A weight of 0 (FW_DONTCARE) becomes 400; others are held to 100 to 900.
  font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(f.lfWeight ? f.lfWeight : FW_NORMAL, 100, 900)));
  font.setItalic(f.lfItalic != 0);
  font.setUnderline(f.lfUnderline != 0);
  font.setStrikeOut(f.lfStrikeOut != 0);
  font.setKerning(false);
  font.setHintingPreference(QFont::PreferNoHinting);
  // NoFontMerging keeps Qt from borrowing missing glyphs from another family, whose widths would
  // differ.
  font.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::NoFontMerging));
  return font;
}

std::mutex& CacheLock() {
  // Allocated and never deleted, so it is still usable while other statics are being destroyed.
  static std::mutex* lock = new std::mutex;
  return *lock;
}

// Call with CacheLock held. The returned reference stays valid because map nodes do not move and
// nothing erases from this cache; ClearTextCaches leaves it alone.
CachedFont& Resolve(const LOGFONTA& f) {
  static auto* cache = new std::map<std::string, CachedFont>;
  std::string key = KeyOf(f);
  auto it = cache->find(key);
  if (it != cache->end()) return it->second;
  EnsureGuiApplication();
  LoadLiberationFaces();
  // Ascent and descent per em, as the face's Windows metrics give them.
  QFont reference = BaseFont(f, 1000);
  QFontMetricsF referenceMetrics(reference);
  double ascentPerEm = referenceMetrics.ascent() / 1000.0, descentPerEm = referenceMetrics.descent() / 1000.0;
  CachedFont cached;
  // A negative height gives the em size directly. With 0.9 and 0.2 per em, -20 yields em 20,
  // ascent 18 and descent 4.
  if (f.lfHeight < 0) {
    cached.em = -f.lfHeight;
    cached.ascent = static_cast<int>(std::lround(cached.em * ascentPerEm));
    cached.descent = static_cast<int>(std::lround(cached.em * descentPerEm));
  } else {
    // A positive height is the cell (ascent plus descent).
    int cell = f.lfHeight ? f.lfHeight : 16;
    // The same ratios run backwards: a cell of 22 gives 22 / 1.1 = em 20 and ascent 18. Height 0
    // is taken as a cell of 16.
    cached.em = static_cast<int>(std::lround(cell / (ascentPerEm + descentPerEm)));
    cached.ascent = static_cast<int>(std::lround(cell * ascentPerEm / (ascentPerEm + descentPerEm)));
    // Taken as the remainder, not rounded on its own, so that ascent plus descent is exactly the
    // requested cell.
    cached.descent = cell - cached.ascent;
  }
  cached.em = std::max(1, cached.em);
  cached.font = BaseFont(f, cached.em);
  // The average width weighs the lower-case letters and the space by their
  // frequency in English text (the original OS/2 rule, which the Windows
  // faces' figures follow; the free faces store a plain mean instead).
  static const int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20, 56,
                                   56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2, 166};
  QFontMetricsF natural(cached.font);
  double weighted = 0;
  for (int i = 0; i < 27; ++i)
    weighted += kWeights[i] * natural.horizontalAdvance(QChar(i < 26 ? 'a' + i : ' '));
  // The 27 weights add up to 1000, so this is a weighted mean in pixels.
  double average = weighted / 1000.0;
  if (f.lfWidth > 0 && average > 0) {
    // A positive lfWidth is the wanted average width, reached by stretching in percent: 9 wanted
    // against a natural 6 gives 150. Zero or negative keeps the natural width.
    cached.font.setStretch(std::clamp(static_cast<int>(std::lround(f.lfWidth * 100.0 / average)), 1, 4000));
    average = f.lfWidth;
  }
  // Measured anew because the stretch above changes the widths; the earlier metrics object
  // describes the unstretched font.
  QFontMetricsF metrics(cached.font);
  cached.leading = metrics.leading();
  cached.average = average;
  cached.maximum = metrics.maxWidth();
  return cache->emplace(key, std::move(cached)).first->second;
}

// Works in code points, so a character outside the basic plane is one element and gets one
// advance, not two for its surrogates.
std::u32string Decode(const std::string& utf8) {
  QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  std::u32string out;
  for (char32_t c : text.toUcs4()) out.push_back(c);
  return out;
}

// Call with CacheLock held, since it writes to the entry. Rounding is per character: three
// characters of 5.4 pixels take 15, not the 16 their sum would round to.
int Advance(CachedFont& font, char32_t c) {
  auto it = font.advances.find(c);
  if (it != font.advances.end()) return it->second;
  QFontMetricsF metrics(font.font);
  QString s = QString::fromUcs4(&c, 1);
  int advance = static_cast<int>(std::lround(metrics.horizontalAdvance(s)));
  font.advances[c] = advance;
  return advance;
}

int Ascent(const CachedFont& f) { return f.ascent; }
int Descent(const CachedFont& f) { return f.descent; }

}  // namespace

std::string SubstituteFace(const std::string& requested, BYTE pitchAndFamily) {
  static const std::map<std::string, std::string> faces = {
      {"arial", "Liberation Sans"},          {"ms sans serif", "Liberation Sans"},
      {"microsoft sans serif", "Liberation Sans"}, {"ms shell dlg", "Liberation Sans"},
      {"ms shell dlg 2", "Liberation Sans"}, {"helvetica", "Liberation Sans"},
      {"tahoma", "Liberation Sans"},         {"verdana", "Liberation Sans"},
      {"system", "Liberation Sans"},         {"small fonts", "Liberation Sans"},
      {"courier new", "Liberation Mono"},    {"courier", "Liberation Mono"},
      {"fixedsys", "Liberation Mono"},       {"terminal", "Liberation Mono"},
      {"lucida console", "Liberation Mono"}, {"times new roman", "Liberation Serif"},
      {"times", "Liberation Serif"},         {"ms serif", "Liberation Serif"},
      {"liberation sans", "Liberation Sans"}, {"liberation serif", "Liberation Serif"},
      {"liberation mono", "Liberation Mono"},
  };
  // A listed name wins over the pitch and family bits, which only decide for unknown faces.
  auto it = faces.find(Lower(requested));
  if (it != faces.end()) return it->second;
  // The low two bits hold the pitch and the high four the family, so 0x31 is fixed pitch and
  // FF_MODERN. The family is compared as a whole because FF_MODERN (0x30) contains the bits of
  // FF_ROMAN (0x10).
  if ((pitchAndFamily & 0x03) == FIXED_PITCH || (pitchAndFamily & 0xF0) == FF_MODERN) return "Liberation Mono";
  if ((pitchAndFamily & 0xF0) == FF_ROMAN) return "Liberation Serif";
  return "Liberation Sans";
}

// Takes CacheLock itself, as do CharAdvances and RenderText; the mutex is not recursive, so none
// of them may be called with it held.
TEXTMETRICA FontMetrics(const LOGFONTA& f) {
  std::lock_guard<std::mutex> guard(CacheLock());
  CachedFont& font = Resolve(f);
  if (font.measured) return font.metrics;
  TEXTMETRICA tm{};
  tm.tmAscent = Ascent(font);
  tm.tmDescent = Descent(font);
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  // The part of the cell beyond the em: height 22 with em 20 gives 2.
  tm.tmInternalLeading = std::max(0, tm.tmHeight - font.em);
  tm.tmExternalLeading = std::max(0, static_cast<int>(std::lround(font.leading)));
  tm.tmAveCharWidth = static_cast<LONG>(std::lround(font.average));
  tm.tmMaxCharWidth = static_cast<LONG>(std::lround(font.maximum));
  tm.tmWeight = f.lfWeight ? f.lfWeight : FW_NORMAL;
  tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 32;
  tm.tmLastChar = 255;
  tm.tmDefaultChar = 31;
  tm.tmBreakChar = 32;
  tm.tmItalic = f.lfItalic;
  tm.tmUnderlined = f.lfUnderline;
  tm.tmStruckOut = f.lfStrikeOut;
  std::string face = SubstituteFace(std::string(f.lfFaceName, strnlen(f.lfFaceName, LF_FACESIZE)), f.lfPitchAndFamily);
  // The "fixed pitch" bit is set for variable-pitch faces, as Windows reports it.
  bool mono = face == "Liberation Mono";
  tm.tmPitchAndFamily = static_cast<BYTE>((mono ? 0 : TMPF_FIXED_PITCH) | TMPF_TRUETYPE |
                                          (mono ? FF_MODERN : face == "Liberation Serif" ? FF_ROMAN : FF_SWISS));
  tm.tmCharSet = f.lfCharSet;
  font.measured = true;
  font.metrics = tm;
  return tm;
}

std::vector<int> CharAdvances(const LOGFONTA& f, const std::string& utf8) {
  std::lock_guard<std::mutex> guard(CacheLock());
  CachedFont& font = Resolve(f);
  std::vector<int> advances;
  for (char32_t c : Decode(utf8)) advances.push_back(Advance(font, c));
  return advances;
}

namespace {

// A text's key under its font: the font's key, then its length, so that no
// text can pass for part of another font's key.
std::string TextKey(const LOGFONTA& f, const std::string& utf8) {
  std::string key = KeyOf(f);
  const size_t fontLength = key.size();
  key.append(reinterpret_cast<const char*>(&fontLength), sizeof fontLength);
  return key += utf8;
}

// Extents by text key; forgotten all at once when they grow too many.
struct ExtentCache {
  std::mutex lock;
  std::unordered_map<std::string, SIZE> entries;
};

constexpr size_t kMostCachedExtents = 1 << 16;

ExtentCache& Extents() {
  static auto* cache = new ExtentCache;
  return *cache;
}

}  // namespace

// Empty text has width 0 but still the font's full height.
SIZE TextExtent(const LOGFONTA& f, const std::string& utf8) {
  // Layouts measure the same labels on every paint.
  std::string key = TextKey(f, utf8);
  ExtentCache& cache = Extents();
  {
    std::lock_guard<std::mutex> guard(cache.lock);
    auto it = cache.entries.find(key);
    if (it != cache.entries.end()) return it->second;
  }
  // Measured without the extent lock, so two threads may both measure a new text; they get equal
  // results and emplace keeps the first.
  std::vector<int> advances = CharAdvances(f, utf8);
  TEXTMETRICA tm = FontMetrics(f);
  int width = 0;
  for (int a : advances) width += a;
  const SIZE extent{width, tm.tmHeight};
  std::lock_guard<std::mutex> guard(cache.lock);
  if (cache.entries.size() >= kMostCachedExtents) cache.entries.clear();
  cache.entries.emplace(std::move(key), extent);
  return extent;
}

// Holds CacheLock through the painting, because the cached entry is used to the end. Returns a 0
// by 0 mask when there is nothing to draw, so callers must check the size before using At.
TextMask RenderText(const LOGFONTA& f, const std::string& utf8) {
  std::u32string text = Decode(utf8);
  std::lock_guard<std::mutex> guard(CacheLock());
  CachedFont& font = Resolve(f);
  int width = 0;
  std::vector<int> positions;
  // Each character's left edge is the sum of the advances before it: advances 5, 6, 4 give
  // positions 0, 5, 11 and width 15.
  for (char32_t c : text) positions.push_back(width), width += Advance(font, c);
  int height = Ascent(font) + Descent(font);
  TextMask mask;
  if (width <= 0 || height <= 0) return mask;
  // The cell, turned about its top left by the escapement (tenths of a degree,
  // counter-clockwise on the screen).
  double angle = f.lfEscapement / 10.0;
  QTransform turn;
  // Qt turns clockwise on the screen for positive angles, hence the minus. An escapement of 900 is
  // 90 degrees and makes the text run upwards.
  turn.rotate(-angle);
  int slack = std::max(2, height / 2);  // italic and overhanging glyphs
  QRectF cell(-slack, -slack, width + 2 * slack, height + 2 * slack);
  QRect box = turn.mapRect(cell).toAlignedRect().adjusted(-1, -1, 1, 1);
  // A text no screen could show (a font size from a damaged file) draws nothing.
  if (box.isEmpty() || int64_t(box.width()) * box.height() > kMostTextMaskPixels) return mask;
  QImage image(box.size(), QImage::Format_ARGB32);
  if (image.isNull()) return mask;
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    // The painter applies the later call to points first: text is turned about (0, 0), then moved
    // so that the box starts at the image's corner. Swapping the two calls would rotate the shift
    // as well.
    painter.translate(-box.left(), -box.top());
    painter.rotate(-angle);
    painter.setFont(font.font);
    painter.setPen(Qt::white);
    for (size_t i = 0; i < text.size(); ++i) {
      char32_t c = text[i];
      // Drawn one character at a time at the measured positions, so Qt's own layout cannot shift
      // them. The y given is the baseline, one ascent below the cell's top.
      painter.drawText(QPointF(positions[i], Ascent(font)), QString::fromUcs4(&c, 1));
    }
  }
  mask.width = box.width();
  mask.height = box.height();
  // For unrotated text 20 pixels high the slack is 10 and the extra border 1, so the box starts at
  // -11 and the origin is 11.
  mask.originX = -box.left();
  mask.originY = -box.top();
  mask.bits.resize(static_cast<size_t>(mask.width) * mask.height);
  for (int y = 0; y < mask.height; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < mask.width; ++x) mask.bits[static_cast<size_t>(y) * mask.width + x] = qAlpha(row[x]) > 127;
  }
  return mask;
}

namespace {

// Masks by font key and text; each entry knows when it was last used, so
// the older half can go when the bytes run over.
struct MaskCache {
  // The shared_ptr lets a caller go on drawing with a mask after its entry has been dropped.
  struct Entry {
    std::shared_ptr<const TextMask> mask;
    uint64_t used = 0;
  };
  std::mutex lock;
  std::unordered_map<std::string, Entry> entries;
  // Equals the sum of BytesOf over the entries; each insert, drop and clear must keep it so.
  size_t bytes = 0;
  uint64_t clock = 0;
};

constexpr size_t kMostCachedMaskBytes = size_t(16) << 20;

MaskCache& Masks() {
  static auto* cache = new MaskCache;
  return *cache;
}

// The mask cut to the box of its ink, the reference point kept where it
// was: a kept mask is drawn often, and its slack around the glyphs is
// looked at for nothing each time.
TextMask Trimmed(const TextMask& mask) {
  // Starts as an inside-out box that the first ink pixel closes; if right is still -1 afterwards
  // there was no ink and the result is empty.
  int left = mask.width, top = mask.height, right = -1, bottom = -1;
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x)
      if (mask.At(x, y)) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = y;
  TextMask out;
  if (right < 0) return out;
  out.width = right - left + 1, out.height = bottom - top + 1;
  // May become negative when the ink starts right of or below the reference point: origin 11 with
  // the first ink in column 13 gives -2.
  out.originX = mask.originX - left, out.originY = mask.originY - top;
  out.bits.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y)
    std::memcpy(out.bits.data() + static_cast<size_t>(y) * out.width,
                mask.bits.data() + static_cast<size_t>(y + top) * mask.width + left, static_cast<size_t>(out.width));
  return out;
}

size_t BytesOf(const std::string& key, const TextMask& mask) { return key.size() + mask.bits.size() + 64; }

// Call with the cache's lock held and at least one entry, as uses[size / 2] is read. Halves the
// number of entries, not the bytes: last uses 1, 2, 3, 4 give a limit of 3, so 1 and 2 go.
void DropOlderHalf(MaskCache& cache) {
  std::vector<uint64_t> uses;
  for (const auto& [key, entry] : cache.entries) uses.push_back(entry.used);
  std::nth_element(uses.begin(), uses.begin() + uses.size() / 2, uses.end());
  const uint64_t keepFrom = uses[uses.size() / 2];
  for (auto it = cache.entries.begin(); it != cache.entries.end();) {
    if (it->second.used < keepFrom) {
      cache.bytes -= BytesOf(it->first, *it->second.mask);
      it = cache.entries.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

std::shared_ptr<const TextMask> CachedTextMask(const LOGFONTA& f, const std::string& utf8) {
  std::string key = TextKey(f, utf8);
  MaskCache& cache = Masks();
  {
    std::lock_guard<std::mutex> guard(cache.lock);
    auto it = cache.entries.find(key);
    if (it != cache.entries.end()) {
      it->second.used = ++cache.clock;
      return it->second.mask;
    }
  }
  // Rendered without the mask lock, so other threads can still fetch kept masks meanwhile.
  auto mask = std::make_shared<const TextMask>(Trimmed(RenderText(f, utf8)));
  std::lock_guard<std::mutex> guard(cache.lock);
  // Computed before the key is moved into the map below.
  const size_t bytes = BytesOf(key, *mask);
  // A mask over a quarter of the limit (4 MiB) is handed out but not kept, so that one huge text
  // does not push out many small ones.
  if (bytes > kMostCachedMaskBytes / 4) return mask;
  auto [it, added] = cache.entries.try_emplace(std::move(key), MaskCache::Entry{mask, ++cache.clock});
  // Another thread stored the same text first: share its mask and leave the byte count alone,
  // since this one was not added.
  if (!added) return it->second.mask;
  cache.bytes += bytes;
  if (cache.bytes > kMostCachedMaskBytes) DropOlderHalf(cache);
  return mask;
}

// Takes the two locks one after the other. Resolved fonts with their advances and metrics stay
// cached.
void ClearTextCaches() {
  {
    MaskCache& cache = Masks();
    std::lock_guard<std::mutex> guard(cache.lock);
    cache.entries.clear();
    cache.bytes = 0;
  }
  ExtentCache& cache = Extents();
  std::lock_guard<std::mutex> guard(cache.lock);
  cache.entries.clear();
}

}  // namespace yrel::platform::gdi
