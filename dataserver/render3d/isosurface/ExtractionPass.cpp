// The extraction pass of CSurfaceBuilder: the closed isosurface of one
// channel, slice pair by slice pair and line pair by line pair, with caps on
// the six faces of the volume.
#include <utility>

#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/isosurface/RingRowArray.h"
#include "dataserver/render3d/isosurface/SurfaceBuilder.h"
#include "dataserver/render3d/stages/RenderDataSet.h"

namespace {

using Vertices = CSurfaceVertex**;

// The working rows of one pass, registered with the mesh store while they
// live so that a move of the vertex pool corrects them.
class CPassRows {
 public:
  explicit CPassRows(CMeshStore& mesh) : m_mesh(mesh) {}
  // The store holds the addresses of these arrays, so they must be taken off it before the members
  // are destroyed. Removing a list that was not added does nothing, which covers a Create that
  // failed part way.
  ~CPassRows() {
    for (CRingRowArray* list : {&xEdges, &yEdges, &zEdges, &caps, &xFaces}) m_mesh.RemoveVertexList(list);
  }
  CPassRows(const CPassRows&) = delete;
  CPassRows& operator=(const CPassRows&) = delete;

  // The rings are smaller than two whole slices: for ny = 100 the class ring has 102 rows, where
  // two slices would need 200. Rows of slice z are therefore given up while slice z + 1 is made,
  // and a line of slice z that the pass has gone by must not be read again.
  HRESULT Create(int nx, int ny) {
    const int v = static_cast<int>(sizeof(CSurfaceVertex*));
    if (!classes.Create(ny + 2, nx, 1, ny, 2) || !xEdges.Create(ny + 2, nx, v, ny, 2) ||
        !yEdges.Create(ny, nx, v, ny - 1, 1) || !zEdges.Create(2, nx, v, 0, 2) ||
        // Cap corners: line 0 and the last line of two slices, and two rows
        // for the lines between while a z cap is made.
        !caps.Create(6, nx, v, 6, 0) || !xFaces.Create(4, ny, v, 4, 0) || !codes.SetSize(nx))
      return RecordOutOfMemory();
    // Only arrays of vertex pointers are registered. The classes and codes are plain bytes, and
    // correcting them as pointers would destroy them.
    for (CRingRowArray* list : {&xEdges, &yEdges, &zEdges, &caps, &xFaces})
      if (m_mesh.AddVertexList(list) < 0) return RecordOutOfMemory();
    m_ny = ny;
    return S_OK;
  }

  // The slices the rows below are asked for: z and z + 1.
  void SetSlices(int z) {
    // Class, x edge and y edge rows are found through this window, so their slice argument must be
    // z or z + 1; anything else indexes outside the two bases. Caps and XFaces go by the parity of
    // the slice and do not depend on it.
    m_z = z;
    for (int k = 0; k < 2; ++k) {
      // One base serves the classes and the x edges because both rings are created with the same
      // row counts.
      m_lineBase[k] = classes.SliceBase(z + k);
      m_yBase[k] = yEdges.SliceBase(z + k);
    }
  }
  BYTE* Classes(int slice, int line) const {
    return static_cast<BYTE*>(classes.RowOf(m_lineBase[slice - m_z], line));
  }
  Vertices XEdges(int slice, int line) const {
    return static_cast<Vertices>(xEdges.RowOf(m_lineBase[slice - m_z], line));
  }
  Vertices YEdges(int slice, int line) const { return static_cast<Vertices>(yEdges.RowOf(m_yBase[slice - m_z], line)); }
  // Z edges lie between the two slices, so no slice number is needed, and two rows are enough for
  // lines y and y + 1.
  Vertices ZEdges(int line) const { return static_cast<Vertices>(zEdges.Row(0, line)); }
  Vertices Caps(int slice, int line) const {
    const int row = line == 0 ? (slice & 1) * 2 : (line == m_ny - 1 ? (slice & 1) * 2 + 1 : 4 + (line & 1));
    return static_cast<Vertices>(caps.RowAt(row));
  }
  // side 0: x = 0, 1: x = last; indexed by line.
  Vertices XFaces(int slice, int side) const { return static_cast<Vertices>(xFaces.RowAt((slice & 1) * 2 + side)); }

  CRingRowArray classes, xEdges, yEdges, zEdges, caps, xFaces;
  CDynArray<BYTE> codes;

 private:
  CMeshStore& m_mesh;
  int m_ny = 0;
  int m_z = 0;
  int m_lineBase[2] = {0, 0};  // first rows of slices z and z + 1 in classes and x edges
  int m_yBase[2] = {0, 0};     // in y edges
};

}  // namespace

HRESULT CSurfaceBuilder::ExtractChannel(IUnknown* image, IUnknown* progress, int channel, int timeIndex,
                                        const CRenderPropertyData& settings) {
  CProgressSink sink(progress);
  // Three views of the same image let three rows be loaded at once; the loops swap pointers to
  // them so that line y + 1 becomes line y without another load.
  CRenderDataSet sets[3];
  for (CRenderDataSet& set : sets) {
    const HRESULT hr = set.Init(image, &settings, m_reduction);
    if (hr < 0) return hr;
  }
  const int nx = sets[0].GetSizeX(), ny = sets[0].GetSizeY(), nz = sets[0].GetSizeZ();
  float sx = static_cast<float>(sets[0].GetVoxelSizeX(false));
  float sy = static_cast<float>(sets[0].GetVoxelSizeY(false));
  float sz = static_cast<float>(sets[0].GetVoxelSizeZ(false));
  // The negated tests also catch NaN. One unusable size replaces all three, so real sizes are not
  // mixed with the substitute.
  if (!(sx > 0) || !(sy > 0) || !(sz > 0)) sx = sy = sz = 1.0f;
  const int channels = sets[0].GetChannelCount();
  // A surface needs at least one cell in each direction. This exit comes before the channel test,
  // so a volume of one slice gives S_OK and no mesh whatever the channel number is.
  if (nx < 2 || ny < 2 || nz < 2 || channels <= 0) return S_OK;
  if (channel < 0 || channel >= channels) return RecordError(E_INVALIDARG);

  HRESULT hr = Init(settings);
  if (hr < 0) return hr;
  if (!m_generator) return RecordError(E_UNEXPECTED);
  // Lives until the function ends, so every early return below also unregisters the rows.
  CPassRows rows(m_mesh);
  if ((hr = rows.Create(nx, ny)) < 0) return hr;
  BYTE* codes = rows.codes.GetData();
  CEdgeVertexGenerator& gen = *m_generator;

  CRenderDataSet* lineA = &sets[0];  // line y of the slice being made
  CRenderDataSet* lineB = &sets[1];  // line y + 1 of it
  CRenderDataSet* lineC = &sets[2];  // line y + 1 of the slice before
  if ((hr = lineA->GetRow(channel, timeIndex, 0, 0)) < 0) return hr;
  hr = gen.Init(sx, sy, sz, settings.GetLowerThreshold(channel), sets[0].GetChannelKind(channel), &m_mesh);
  if (hr < 0) return hr;
  const float xl = static_cast<float>(nx - 1) * sx;
  // One step per line pair of each slice pair, with all steps of a channel adding up to 1 /
  // channels: nz = 11, ny = 101 and 2 channels give 1000 steps of 1/2000, or one half.
  const double step = 1.0 / (static_cast<double>(nz - 1) * (ny - 1) * channels);
#define CHECK(call) \
  if ((hr = (call)) < 0) return hr

  // The first slice, capped on the face z = 0.
  rows.SetSlices(0);
  // CrossingsAlongX has to come first for every line: it fills the class row that the other
  // crossings, the sample vertices and the codes take as input.
  CHECK(gen.CrossingsAlongX(rows.XEdges(0, 0), rows.Classes(0, 0), lineA->GetByteTable(), nx, 0x141, 0, 0, 0));
  CHECK(gen.SampleVertices(rows.Caps(0, 0), rows.Classes(0, 0), nx, 0x141, 0, 0, 0));
  // The end corners of a cap row are shared with the x faces, so that neighbouring caps meet in
  // the same vertices and the surface stays closed along the volume's edges.
  rows.XFaces(0, 0)[0] = rows.Caps(0, 0)[0];
  rows.XFaces(0, 1)[0] = rows.Caps(0, 0)[nx - 1];
  for (int i = 0; i + 1 < ny; ++i) {
    const bool last = i + 1 == ny - 1;
    const float yn = static_cast<float>(i + 1) * sy;
    CHECK(lineB->GetRow(channel, timeIndex, 0, i + 1));
    BYTE* c0 = rows.Classes(0, i);
    BYTE* c1 = rows.Classes(0, i + 1);
    CHECK(gen.CrossingsAlongX(rows.XEdges(0, i + 1), c1, lineB->GetByteTable(), nx, last ? 0x181 : 0x101, 0, yn, 0));
    CHECK(gen.CrossingsAlongY(rows.YEdges(0, i), lineA->GetByteTable(), lineB->GetByteTable(), c0, c1, nx, 0x101, 0,
                             static_cast<float>(i) * sy, 0));
    // These point at slots of the rows, not at records, so they stay usable when a later call
    // moves the vertex pool; the store corrects what the slots contain.
    Vertices cap0 = rows.Caps(0, i), cap1 = rows.Caps(0, i + 1);
    CHECK(gen.SampleVertices(cap1, c1, nx, last ? 0x181 : 0x102, 0, yn, 0));
    gen.SquareCodes(codes, c1, c1 + 1, c0, c0 + 1, nx - 1);
    Vertices ye = rows.YEdges(0, i);
    // Corners and edges alternate in one walk round the square. Here it starts on line i + 1, and
    // on the opposite face it starts on line y, so the two caps are wound in opposite directions
    // and both face outward. Reordering the entries would turn the cap inside out.
    const Vertices square[8] = {cap1, rows.XEdges(0, i + 1), cap1 + 1, ye + 1, cap0 + 1, rows.XEdges(0, i), cap0, ye};
    CHECK(AddCellRow6(square, codes, nx - 1));
    rows.XFaces(0, 0)[i + 1] = cap1[0];
    rows.XFaces(0, 1)[i + 1] = cap1[nx - 1];
    std::swap(lineA, lineB);
  }
  CHECK(ReduceRow(sink));

  for (int z = 0; z + 1 < nz; ++z) {
    const bool lastSlice = z + 1 == nz - 1;
    const float z1 = static_cast<float>(z + 1) * sz, zl = static_cast<float>(z) * sz;
    rows.SetSlices(z);
    CHECK(lineA->GetRow(channel, timeIndex, z + 1, 0));
    // Line y of slice z needs no reader: its x and y edges remain from the slice before, and its z
    // edges from the previous line pair.
    CHECK(lineC->GetRow(channel, timeIndex, z, 0));
    CHECK(gen.CrossingsAlongX(rows.XEdges(z + 1, 0), rows.Classes(z + 1, 0), lineA->GetByteTable(), nx,
                             lastSlice ? 0x241 : 0x41, 0, 0, z1));
    CHECK(gen.CrossingsAlongZ(rows.ZEdges(0), lineC->GetByteTable(), lineA->GetByteTable(), rows.Classes(z, 0),
                             rows.Classes(z + 1, 0), nx, 0x41, 0, 0, zl));
    {
      // The cap on the face y = 0.
      BYTE* ca = rows.Classes(z, 0);
      BYTE* cb = rows.Classes(z + 1, 0);
      Vertices cap0 = rows.Caps(z, 0), cap1 = rows.Caps(z + 1, 0);
      CHECK(gen.SampleVertices(cap1, cb, nx, lastSlice ? 0x241 : 0x42, 0, 0, z1));
      gen.SquareCodes(codes, ca, ca + 1, cb, cb + 1, nx - 1);
      Vertices ze = rows.ZEdges(0);
      const Vertices square[8] = {cap0, rows.XEdges(z, 0), cap0 + 1, ze + 1, cap1 + 1, rows.XEdges(z + 1, 0), cap1, ze};
      CHECK(AddCellRow6(square, codes, nx - 1));
      rows.XFaces(z + 1, 0)[0] = cap1[0];
      rows.XFaces(z + 1, 1)[0] = cap1[nx - 1];
    }
    for (int y = 0; y + 1 < ny; ++y) {
      const bool lastLine = y + 1 == ny - 1;
      const float yn = static_cast<float>(y + 1) * sy;
      CHECK(lineB->GetRow(channel, timeIndex, z + 1, y + 1));
      CHECK(lineC->GetRow(channel, timeIndex, z, y + 1));
      BYTE* c00 = rows.Classes(z, y);
      BYTE* c01 = rows.Classes(z, y + 1);
      BYTE* c10 = rows.Classes(z + 1, y);
      BYTE* c11 = rows.Classes(z + 1, y + 1);
      // The flag word starts at 0x01 and gains 0x80 on the last line and 0x200 on the last slice,
      // so a row that is both gets 0x281.
      CHECK(gen.CrossingsAlongX(rows.XEdges(z + 1, y + 1), c11, lineB->GetByteTable(), nx,
                               0x01 | (lastLine ? 0x80 : 0) | (lastSlice ? 0x200 : 0), 0, yn, z1));
      CHECK(gen.CrossingsAlongY(rows.YEdges(z + 1, y), lineA->GetByteTable(), lineB->GetByteTable(), c10, c11, nx,
                               lastSlice ? 0x201 : 0x01, 0, static_cast<float>(y) * sy, z1));
      CHECK(gen.CrossingsAlongZ(rows.ZEdges(y + 1), lineC->GetByteTable(), lineB->GetByteTable(), c01, c11, nx,
                               lastLine ? 0x81 : 0x01, 0, yn, zl));
      Vertices ye0 = rows.YEdges(z, y), ye1 = rows.YEdges(z + 1, y);
      Vertices ze0 = rows.ZEdges(y), ze1 = rows.ZEdges(y + 1);
      gen.CubeCodes(codes, c00, c01, c10, c11, nx);
      // Four x edges, four y edges and four z edges of the first cell, the lower slice or line
      // first in each group; + 1 selects the same edge on the cell's far side in x.
      const Vertices cube[12] = {rows.XEdges(z, y), rows.XEdges(z, y + 1), rows.XEdges(z + 1, y),
                                 rows.XEdges(z + 1, y + 1), ye0, ye0 + 1, ye1, ye1 + 1, ze0, ze0 + 1, ze1, ze1 + 1};
      CHECK(AddCellRow12(cube, codes, nx - 1));
      if (lastSlice) {
        // The cap on the face z = last.
        Vertices cap0 = rows.Caps(z + 1, y), cap1 = rows.Caps(z + 1, y + 1);
        CHECK(gen.SampleVertices(cap1, c11, nx, lastLine ? 0x281 : 0x202, 0, yn, z1));
        gen.SquareCodes(codes, c10, c10 + 1, c11, c11 + 1, nx - 1);
        const Vertices square[8] = {cap0,     rows.XEdges(z + 1, y),     cap0 + 1, ye1 + 1,
                                    cap1 + 1, rows.XEdges(z + 1, y + 1), cap1,     ye1};
        CHECK(AddCellRow6(square, codes, nx - 1));
        rows.XFaces(z + 1, 0)[y] = cap0[0];
        rows.XFaces(z + 1, 1)[y] = cap0[nx - 1];
        rows.XFaces(z + 1, 0)[y + 1] = cap1[0];
        rows.XFaces(z + 1, 1)[y + 1] = cap1[nx - 1];
      }
      if (lastLine) {
        // The cap on the face y = last.
        Vertices cap0 = rows.Caps(z, ny - 1), cap1 = rows.Caps(z + 1, ny - 1);
        // On the last slice the z cap above has just filled this row. Sampling it again would give
        // the two caps separate vertices along their common edge.
        if (!lastSlice) CHECK(gen.SampleVertices(cap1, c11, nx, 0x82, 0, yn, z1));
        gen.SquareCodes(codes, c11, c11 + 1, c01, c01 + 1, nx - 1);
        const Vertices square[8] = {cap1,     rows.XEdges(z + 1, ny - 1), cap1 + 1, ze1 + 1,
                                    cap0 + 1, rows.XEdges(z, ny - 1),     cap0,     ze1};
        CHECK(AddCellRow6(square, codes, nx - 1));
        rows.XFaces(z + 1, 0)[ny - 1] = cap1[0];
        rows.XFaces(z + 1, 1)[ny - 1] = cap1[nx - 1];
      }
      // Border samples already received their x face vertex from the y or z caps, so only samples
      // inside the face make one of their own.
      const bool inner = !lastSlice && !lastLine;
      {
        // The cap square on the face x = 0.
        Vertices f0 = rows.XFaces(z, 0), f1 = rows.XFaces(z + 1, 0);
        if (inner && c11[0]) {
          if (!(f1[y + 1] = gen.AddVertex(0, yn, z1, 0x12))) return RecordOutOfMemory();
        }
        // The codes take the corners in pairs, not round the square: the third class belongs to
        // the fourth corner of the walk below and the fourth class to the third.
        gen.SquareCodes(codes, c01, c00, c11, c10, 1);
        const Vertices square[8] = {f0 + y + 1, ye0, f0 + y, ze0, f1 + y, ye1, f1 + y + 1, ze1};
        CHECK(AddCellRow6(square, codes, 1));
      }
      {
        // The cap square on the face x = last.
        const int e = nx - 1;
        Vertices f0 = rows.XFaces(z, 1), f1 = rows.XFaces(z + 1, 1);
        if (inner && c11[e]) {
          if (!(f1[y + 1] = gen.AddVertex(xl, yn, z1, 0x22))) return RecordOutOfMemory();
        }
        gen.SquareCodes(codes, c00 + e, c01 + e, c10 + e, c11 + e, 1);
        const Vertices square[8] = {f0 + y, ye0 + e, f0 + y + 1, ze1 + e, f1 + y + 1, ye1 + e, f1 + y, ze0 + e};
        CHECK(AddCellRow6(square, codes, 1));
      }
      // Abort is polled once per line pair, after its cells are complete; Finish is then not
      // reached.
      if (sink.IsAbortRequested()) return RecordError(E_ABORT);
      sink.Advance(step);
      std::swap(lineA, lineB);
    }
    CHECK(ReduceRow(sink));
  }
  CHECK(Finish(sink));
#undef CHECK
  return S_OK;
}
