// Enhanced metafiles: recording, replay and the byte form.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/base/AtomicFile.h"
#include "platform/base/LastError.h"
#include "platform/base/PathLayer.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/DisplayMetrics.h"
#include "platform/win/gdi/MetafileRecorder.h"
#include "platform/win/gdi/WinGdi.h"

using namespace yrel::platform::gdi;

namespace {

// Keeps recorded drawing calls as pictures that can be stored, copied and replayed. A recording
// device context collects records in its recorder until it is closed, when they move into a
// metafile object with its own handle; bytes or a file give the same kind of object once Parse
// accepts them. Replay walks the records in order and issues the matching GDI calls between a
// SaveDC and a RestoreDC on the target. Serialise and Parse share one byte form, so a change to
// either must be made in both. The plain metafile functions forward to the enhanced ones by
// casting the handle.
constexpr char kMagic[4] = {'Y', 'E', 'M', 'F'};
constexpr uint32_t kVersion = 1;

// Once inserted, a picture is only read by the functions here, so playing, copying and serialising
// need no private copy of the records.
struct MetafileObject : GdiObject {
  MetafileObject() : GdiObject(OBJ_ENHMETAFILE) {}
  RECT frame{};
  std::string description;
  std::vector<MetaRecord> records;
};

// Writes the value in the machine's own byte order, which Parse reads back with a matching memcpy.
void Put32(std::string& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }

// Strings and lists go out as a 32-bit count followed by their content. A picture with no
// description and no records takes 4 + 4 + 16 + 4 + 4 = 32 bytes; a SelectPen record with three
// ints and no bytes adds 4 + 4 + 12 + 4 = 24.
std::string Serialise(const MetafileObject& m) {
  std::string out(kMagic, 4);
  Put32(out, kVersion);
  for (LONG v : {m.frame.left, m.frame.top, m.frame.right, m.frame.bottom}) Put32(out, static_cast<uint32_t>(v));
  Put32(out, static_cast<uint32_t>(m.description.size()));
  out += m.description;
  Put32(out, static_cast<uint32_t>(m.records.size()));
  for (const MetaRecord& r : m.records) {
    Put32(out, static_cast<uint32_t>(r.op));
    Put32(out, static_cast<uint32_t>(r.ints.size()));
    for (int32_t v : r.ints) Put32(out, static_cast<uint32_t>(v));
    Put32(out, static_cast<uint32_t>(r.bytes.size()));
    out += r.bytes;
  }
  return out;
}

// Reads the byte form; false for anything that is not a whole, valid picture.
bool Parse(const BYTE* data, size_t size, MetafileObject& m) {
  size_t at = 0;
  auto get = [&](uint32_t& v) {
    // The position never passes size, so this unsigned subtraction cannot wrap. The later length
    // checks rely on the same rule.
    if (size - at < 4) return false;
    std::memcpy(&v, data + at, 4);
    at += 4;
    return true;
  };
  uint32_t v;
  if (size < 8 || std::memcmp(data, kMagic, 4) != 0) return false;
  at = 4;
  if (!get(v) || v != kVersion) return false;
  LONG* frame[] = {&m.frame.left, &m.frame.top, &m.frame.right, &m.frame.bottom};
  for (LONG* f : frame) {
    if (!get(v)) return false;
    *f = static_cast<LONG>(v);
  }
  // The length is compared with what is left before any byte is taken, so a description cannot run
  // past the input.
  if (!get(v) || v > size - at) return false;
  m.description.assign(reinterpret_cast<const char*>(data + at), v);
  at += v;
  uint32_t count;
  if (!get(count)) return false;
  // No memory is reserved from count: a record needs at least 12 bytes, so an exaggerated count
  // fails as soon as the data runs out.
  for (uint32_t i = 0; i < count; ++i) {
    MetaRecord r{};
    uint32_t op, n;
    // The op range ends at PolyPolygon, the last enumerator; a new op belongs after it, with this
    // bound moved along, or stored pictures change meaning. Dividing the remaining size by 4
    // avoids overflow in n * 4 and proves that all n ints are present, which is why the loop below
    // ignores the result of get.
    if (!get(op) || op < 1 || op > static_cast<uint32_t>(MetaOp::PolyPolygon) || !get(n) || n > (size - at) / 4) return false;
    r.op = static_cast<MetaOp>(op);
    for (uint32_t k = 0; k < n; ++k) {
      get(v);
      r.ints.push_back(static_cast<int32_t>(v));
    }
    if (!get(n) || n > size - at) return false;
    r.bytes.assign(reinterpret_cast<const char*>(data + at), n);
    at += n;
    m.records.push_back(std::move(r));
  }
  // Leftover bytes after the last record make the input invalid.
  return at == size;
}


HENHMETAFILE Insert(std::shared_ptr<MetafileObject> m) { return static_cast<HENHMETAFILE>(InsertObject(std::move(m))); }

// Checks a record's shape before replay uses it.
bool Has(const MetaRecord& r, size_t ints) { return r.ints.size() >= ints; }

}  // namespace

// The reference device context is ignored. The file name is converted here, so an unusable one
// fails before anything is recorded, but the file itself is written only by CloseEnhMetaFile.
HDC CreateEnhMetaFileA(HDC, LPCSTR fileName, const RECT* frame, LPCSTR description) {
  auto dc = std::make_shared<DeviceContext>(DcKind::Metafile);
  dc->recorder = std::make_unique<MetafileRecorder>();
  if (frame) dc->recorder->frame = *frame;
  if (description) dc->recorder->description = description;
  if (fileName) {
    std::string path;
    if (!yrel::platform::ToPosixPath(fileName, path)) return nullptr;
    dc->recorder->fileName = path;
  }
  return static_cast<HDC>(InsertObject(dc));
}

// The local shared pointer keeps the recorder alive while its contents are taken over. The device
// context is removed before the file is written, so after a failed write the recording handle is
// gone too and no picture is returned.
HENHMETAFILE CloseEnhMetaFile(HDC hdc) {
  auto dc = FindDc(hdc);
  if (!dc || !dc->recorder) return nullptr;
  auto m = std::make_shared<MetafileObject>();
  m->frame = dc->recorder->frame;
  m->description = dc->recorder->description;
  m->records = std::move(dc->recorder->records);
  std::string file = dc->recorder->fileName;
  RemoveObject(hdc);
  if (!file.empty() && !yrel::platform::WriteFileAtomically(file, Serialise(*m))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return Insert(m);
}

BOOL DeleteEnhMetaFile(HENHMETAFILE handle) {
  // The typed lookup keeps a handle to some other kind of object from being removed through this
  // call.
  if (!Find<MetafileObject>(handle)) return FALSE;
  RemoveObject(handle);
  return TRUE;
}

// Called with null data it returns the size needed. A buffer that is too small gets nothing at
// all, not a partial picture, and the result is 0.
UINT GetEnhMetaFileBits(HENHMETAFILE handle, UINT size, LPBYTE data) {
  auto m = Find<MetafileObject>(handle);
  if (!m) return 0;
  std::string bytes = Serialise(*m);
  if (!data) return static_cast<UINT>(bytes.size());
  if (size < bytes.size()) return 0;
  std::memcpy(data, bytes.data(), bytes.size());
  return static_cast<UINT>(bytes.size());
}

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data) {
  auto m = std::make_shared<MetafileObject>();
  // Parse fills the object as it goes, so a rejected input may leave it half filled; it is
  // inserted only after success and otherwise simply dropped.
  if (!data || !Parse(data, size, *m)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return Insert(m);
}

// The file, if one is named, is written first, so a failed write creates no new handle. The copy
// holds its own frame, description and records, and either picture can be deleted without
// affecting the other.
HENHMETAFILE CopyEnhMetaFileA(HENHMETAFILE handle, LPCSTR fileName) {
  auto m = Find<MetafileObject>(handle);
  if (!m) return nullptr;
  if (fileName) {
    std::string path;
    if (!yrel::platform::ToPosixPath(fileName, path) || !yrel::platform::WriteFileAtomically(path, Serialise(*m))) return nullptr;
  }
  return Insert(std::make_shared<MetafileObject>(*m));
}

HENHMETAFILE GetEnhMetaFileA(LPCSTR fileName) {
  std::string path;
  if (!fileName || !yrel::platform::ToPosixPath(fileName, path)) return nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  std::stringstream s;
  s << in.rdbuf();
  std::string bytes = s.str();
  // The content is checked by the same path as bytes from memory, so an empty or truncated file
  // ends in ERROR_INVALID_PARAMETER.
  return SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), reinterpret_cast<const BYTE*>(bytes.data()));
}

BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE handle, const RECT* rect) {
  auto m = Find<MetafileObject>(handle);
  auto dc = FindDc(hdc);
  if (!m || !dc) return FALSE;
  // Records change pens, colours, origins and clipping on the caller's device context; this level
  // is what the end of the function returns to.
  int saved = SaveDC(hdc);
  // A picture with a frame is stretched from its bounds onto the rectangle
  // (device pixels of the target); without one it is only moved there.
  const RECT& f = m->frame;
  // The frame must have positive width and height, but the rectangle only has to be non-empty:
  // with right less than left the viewport extent turns negative and the picture is mirrored.
  const bool scaled = rect && f.right > f.left && f.bottom > f.top && rect->right != rect->left &&
                      rect->bottom != rect->top;
  RECT bounds{}, device{};
  POINT recordedViewport{}, recordedWindow{};
  // While stretching, the viewport belongs to the target rectangle, so both recorded origins are
  // folded into the window origin. With bounds.left 10, recorded viewport x 30 and recorded window
  // x 0, the window origin is -20; logical 0 then lies 20 units inside the picture, just as
  // recorded position 30 lies 20 past the bounds' edge.
  auto placeWindow = [&] {
    SetWindowOrgEx(hdc, bounds.left + recordedWindow.x - recordedViewport.x,
                   bounds.top + recordedWindow.y - recordedViewport.y, nullptr);
  };
  if (scaled) {
    const int dpi = yrel::platform::ScreenDpi();
    // A frame 2540 units wide spans as many recorded pixels as the screen has dots per inch.
    bounds = RECT{DeviceContext::Scale(f.left, dpi, 2540), DeviceContext::Scale(f.top, dpi, 2540),
                  DeviceContext::Scale(f.right, dpi, 2540), DeviceContext::Scale(f.bottom, dpi, 2540)};
    // A tiny frame can scale to nothing; at least one pixel keeps the extents and the divisions in
    // toTarget away from zero.
    if (bounds.right <= bounds.left) bounds.right = bounds.left + 1;
    if (bounds.bottom <= bounds.top) bounds.bottom = bounds.top + 1;
    // The corners must be converted while the caller's mapping is still in force, before the calls
    // below replace it.
    POINT a = dc->ToDevice(rect->left, rect->top), b = dc->ToDevice(rect->right, rect->bottom);
    device = RECT{a.x, a.y, b.x, b.y};
    // The extents take effect only in a mode that allows them, so the mode is set first.
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowExtEx(hdc, bounds.right - bounds.left, bounds.bottom - bounds.top, nullptr);
    SetViewportExtEx(hdc, device.right - device.left, device.bottom - device.top, nullptr);
    SetViewportOrgEx(hdc, device.left, device.top, nullptr);
    placeWindow();
  } else if (rect) {
    OffsetViewportOrgEx(hdc, rect->left, rect->top, nullptr);
  }
  // A recorded device position of the picture on the target.
  auto toTarget = [&](int x, int y) {
    if (!scaled) return POINT{x + (rect ? rect->left : 0), y + (rect ? rect->top : 0)};
    // With bounds from 0 to 96 and a device range from 100 to 292, recorded x 48 lands at 100 + 48
    // * 192 / 96 = 196.
    return POINT{device.left + DeviceContext::Scale(x - bounds.left, device.right - device.left, bounds.right - bounds.left),
                 device.top + DeviceContext::Scale(y - bounds.top, device.bottom - device.top, bounds.bottom - bounds.top)};
  };
  std::vector<HGDIOBJ> made;
  bool freshClip = false;  // the next clip rectangle replaces the clip
  // Notes the created object for deletion after replay, since it has to outlive its selection.
  auto select = [&](HGDIOBJ object) {
    if (!object) return;
    made.push_back(object);
    SelectObject(hdc, object);
  };
  // Reads three ints starting at the given index, so callers must have checked for at + 3 of them:
  // 3 for SelectBrush, 7 for the rectangle records.
  auto brushOf = [&](const MetaRecord& r, size_t at) {
    LOGBRUSH log{static_cast<UINT>(r.ints[at]), static_cast<COLORREF>(r.ints[at + 1]), static_cast<ULONG_PTR>(r.ints[at + 2])};
    // Left as BS_PATTERN, the hatch field would be taken for a bitmap handle, which has no meaning
    // in a replayed picture.
    if (log.lbStyle == BS_PATTERN) log.lbStyle = BS_SOLID;  // patterns travel as their colour
    HBRUSH brush = CreateBrushIndirect(&log);
    made.push_back(brush);
    return brush;
  };
  auto points = [](const MetaRecord& r, size_t from, size_t count) {
    std::vector<POINT> out;
    // Stops at the last complete pair, so the result can be shorter than asked for; PolyPolygon
    // relies on that to notice missing points.
    for (size_t i = 0; i < count && from + 2 * i + 1 < r.ints.size(); ++i)
      out.push_back(POINT{r.ints[from + 2 * i], r.ints[from + 2 * i + 1]});
    return out;
  };
  for (const MetaRecord& r : m->records) {
    const auto& v = r.ints;
    switch (r.op) {
      case MetaOp::SelectPen:
        if (Has(r, 3)) select(CreatePen(v[0], v[1], static_cast<COLORREF>(v[2])));
        break;
      case MetaOp::SelectBrush:
        if (Has(r, 3)) SelectObject(hdc, brushOf(r, 0));
        break;
      case MetaOp::SelectFont:
        // The bytes are a raw LOGFONTA, so only the exact size is accepted; copying them out
        // avoids any alignment demand on the string's buffer.
        if (r.bytes.size() == sizeof(LOGFONTA)) {
          LOGFONTA log;
          std::memcpy(&log, r.bytes.data(), sizeof(log));
          log.lfFaceName[LF_FACESIZE - 1] = 0;
          select(CreateFontIndirectA(&log));
        }
        break;
      case MetaOp::TextColor: if (Has(r, 1)) SetTextColor(hdc, static_cast<COLORREF>(v[0])); break;
      case MetaOp::BkColor: if (Has(r, 1)) SetBkColor(hdc, static_cast<COLORREF>(v[0])); break;
      case MetaOp::BkMode: if (Has(r, 1)) SetBkMode(hdc, v[0]); break;
      case MetaOp::Rop2: if (Has(r, 1)) SetROP2(hdc, v[0]); break;
      case MetaOp::PolyFillMode: if (Has(r, 1)) SetPolyFillMode(hdc, v[0]); break;
      case MetaOp::TextAlign: if (Has(r, 1)) SetTextAlign(hdc, static_cast<UINT>(v[0])); break;
      case MetaOp::StretchMode: if (Has(r, 1)) SetStretchBltMode(hdc, v[0]); break;
      case MetaOp::ViewportOrg:
        if (!Has(r, 2)) break;
        if (scaled) {
          // Only remembered and folded into the window origin; setting the viewport here would
          // undo the placement on the target rectangle.
          recordedViewport = POINT{v[0], v[1]};
          placeWindow();
        } else {
          SetViewportOrgEx(hdc, v[0] + (rect ? rect->left : 0), v[1] + (rect ? rect->top : 0), nullptr);
        }
        break;
      case MetaOp::WindowOrg:
        if (!Has(r, 2)) break;
        if (scaled) {
          recordedWindow = POINT{v[0], v[1]};
          placeWindow();
        } else {
          SetWindowOrgEx(hdc, v[0], v[1], nullptr);
        }
        break;
      case MetaOp::MoveTo: if (Has(r, 2)) MoveToEx(hdc, v[0], v[1], nullptr); break;
      case MetaOp::LineTo: if (Has(r, 2)) LineTo(hdc, v[0], v[1]); break;
      case MetaOp::Polyline: {
        auto p = points(r, 0, v.size() / 2);
        Polyline(hdc, p.data(), static_cast<int>(p.size()));
        break;
      }
      case MetaOp::Polygon: {
        auto p = points(r, 0, v.size() / 2);
        Polygon(hdc, p.data(), static_cast<int>(p.size()));
        break;
      }
      case MetaOp::PolyPolygon: {
        // The ints hold the polygon count, then that many point counts, then the coordinate pairs.
        // For {2, 3, 4, ...} the counts are 3 and 4, the points start at index 3, and 14 more ints
        // are needed for the 7 points.
        if (!Has(r, 1) || v[0] < 1 || static_cast<size_t>(v[0]) + 1 > v.size()) break;
        std::vector<INT> counts(v.begin() + 1, v.begin() + 1 + v[0]);
        size_t total = 0;
        for (INT c : counts) total += c > 0 ? static_cast<size_t>(c) : 0;
        auto p = points(r, 1 + static_cast<size_t>(v[0]), total);
        if (p.size() == total) PolyPolygon(hdc, p.data(), counts.data(), v[0]);
        break;
      }
      case MetaOp::Rectangle: if (Has(r, 4)) Rectangle(hdc, v[0], v[1], v[2], v[3]); break;
      case MetaOp::RoundRect: if (Has(r, 6)) RoundRect(hdc, v[0], v[1], v[2], v[3], v[4], v[5]); break;
      case MetaOp::Ellipse: if (Has(r, 4)) Ellipse(hdc, v[0], v[1], v[2], v[3]); break;
      case MetaOp::Arc: if (Has(r, 8)) Arc(hdc, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]); break;
      case MetaOp::SetPixel: if (Has(r, 3)) SetPixel(hdc, v[0], v[1], static_cast<COLORREF>(v[2])); break;
      case MetaOp::FillRect:
        if (Has(r, 7)) {
          RECT box{v[0], v[1], v[2], v[3]};
          FillRect(hdc, &box, brushOf(r, 4));
        }
        break;
      case MetaOp::FrameRect:
        if (Has(r, 7)) {
          RECT box{v[0], v[1], v[2], v[3]};
          FrameRect(hdc, &box, brushOf(r, 4));
        }
        break;
      case MetaOp::InvertRect:
        if (Has(r, 4)) {
          RECT box{v[0], v[1], v[2], v[3]};
          InvertRect(hdc, &box);
        }
        break;
      case MetaOp::PatBlt: break;
      case MetaOp::Bits: {
        // The ints are the destination rectangle, the raster operation and the signed source
        // extents. A zero extent means there are no source pixels, and the operation is done by
        // PatBlt.
        if (!Has(r, 7)) break;
        int sw = v[5], sh = v[6];
        DWORD rop = static_cast<DWORD>(v[4]);
        if (sw == 0 || sh == 0) {
          PatBlt(hdc, v[0], v[1], v[2], v[3], rop);
          break;
        }
        int aw = std::abs(sw), ah = std::abs(sh);
        if (r.bytes.size() != static_cast<size_t>(aw) * ah * 4) break;
        BITMAPINFO info{};
        // The negative height makes the rows top-down, so recorded pixels can be copied straight
        // through in order.
        info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), aw, -ah, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap) break;
        auto* out = static_cast<BYTE*>(bits);
        for (size_t i = 0; i < static_cast<size_t>(aw) * ah; ++i) {
          COLORREF c;
          std::memcpy(&c, r.bytes.data() + i * 4, 4);
          // A COLORREF keeps red in its lowest byte while the bitmap wants blue first: 0x00FF8000
          // is written as FF 80 00 00.
          out[i * 4] = GetBValue(c), out[i * 4 + 1] = GetGValue(c), out[i * 4 + 2] = GetRValue(c), out[i * 4 + 3] = 0;
        }
        HDC source = CreateCompatibleDC(nullptr);
        SelectObject(source, bitmap);
        // The source was recorded already mirrored as asked; replay its extents.
        StretchBlt(hdc, v[0], v[1], v[2], v[3], source, sw < 0 ? aw - 1 : 0, sh < 0 ? ah - 1 : 0, sw, sh, rop);
        DeleteDC(source);
        DeleteObject(bitmap);
        break;
      }
      case MetaOp::Text: {
        if (!Has(r, 4)) break;
        // Spacing values follow the four fixed ints, or the rectangle when the flag in v[3] is
        // set; whatever remains from this index on is the spacing, and none at all means default
        // spacing.
        size_t at = 4;
        RECT box{};
        bool hasRect = v[3] != 0;
        if (hasRect) {
          if (!Has(r, 8)) break;
          box = RECT{v[4], v[5], v[6], v[7]};
          at = 8;
        }
        std::vector<INT> dx(v.begin() + static_cast<ptrdiff_t>(at), v.end());
        ExtTextOutA(hdc, v[0], v[1], static_cast<UINT>(v[2]), hasRect ? &box : nullptr, r.bytes.data(),
                    static_cast<UINT>(r.bytes.size()), dx.empty() ? nullptr : dx.data());
        break;
      }
      case MetaOp::ClipRect:
        if (Has(r, 4)) {
          // Clip records hold device rectangles of the recording; they move with the picture.
          POINT a = toTarget(v[0], v[1]), b = toTarget(v[2], v[3]);
          HRGN region = CreateRectRgn(a.x, a.y, b.x, b.y);
          // The first rectangle after ClipNone replaces the clip and later ones are added, so
          // ClipNone, A, B clips to the union of A and B.
          ExtSelectClipRgn(hdc, region, freshClip ? RGN_COPY : RGN_OR);
          freshClip = false;
          DeleteObject(region);
        }
        break;
      case MetaOp::ClipNone:
        SelectClipRgn(hdc, nullptr);
        freshClip = true;
        break;
      case MetaOp::SaveDC: SaveDC(hdc); break;
      case MetaOp::RestoreDC: if (Has(r, 1)) RestoreDC(hdc, v[0]); break;
      case MetaOp::FloodFill: if (Has(r, 4)) ExtFloodFill(hdc, v[0], v[1], static_cast<COLORREF>(v[2]), static_cast<UINT>(v[3])); break;
    }
  }
  // Restoring comes before deleting, so the caller's own objects are selected again when the
  // replay's are removed. The saved level also covers SaveDC records that had no matching
  // RestoreDC.
  RestoreDC(hdc, saved);
  for (HGDIOBJ object : made) DeleteObject(object);
  return TRUE;
}

UINT GetEnhMetaFileHeader(HENHMETAFILE handle, UINT size, LPENHMETAHEADER header) {
  auto m = Find<MetafileObject>(handle);
  if (!m) return 0;
  if (!header) return sizeof(ENHMETAHEADER);
  if (size < sizeof(ENHMETAHEADER)) return 0;
  ENHMETAHEADER h{};
  h.iType = EMR_HEADER;
  h.nSize = sizeof(ENHMETAHEADER);
  h.rclFrame = m->frame;
  h.dSignature = ENHMETA_SIGNATURE;
  h.nVersion = kVersion;
  // Serialises the whole picture just to measure it, so the figure agrees with what
  // GetEnhMetaFileBits returns.
  h.nBytes = static_cast<DWORD>(Serialise(*m).size());
  h.nRecords = static_cast<DWORD>(m->records.size());
  h.nDescription = static_cast<DWORD>(m->description.size());
  *header = h;
  return sizeof(ENHMETAHEADER);
}

// A memory metafile is a frameless enhanced one behind another handle type.
HDC CreateMetaFileA(LPCSTR fileName) { return CreateEnhMetaFileA(nullptr, fileName, nullptr, nullptr); }

HMETAFILE CloseMetaFile(HDC hdc) { return reinterpret_cast<HMETAFILE>(CloseEnhMetaFile(hdc)); }

BOOL DeleteMetaFile(HMETAFILE metafile) { return DeleteEnhMetaFile(reinterpret_cast<HENHMETAFILE>(metafile)); }

HMETAFILE CopyMetaFileA(HMETAFILE metafile, LPCSTR fileName) {
  return reinterpret_cast<HMETAFILE>(CopyEnhMetaFileA(reinterpret_cast<HENHMETAFILE>(metafile), fileName));
}

BOOL PlayMetaFile(HDC hdc, HMETAFILE metafile) {
  // Without a rectangle there is neither stretching nor moving, even if the picture has a frame.
  return PlayEnhMetaFile(hdc, reinterpret_cast<HENHMETAFILE>(metafile), nullptr);
}
