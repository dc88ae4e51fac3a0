#include "dataserver/render3d/isosurface/SurfaceMeshBuilder.h"

#include <initializer_list>

namespace {

// A walk around one vertex meets each of its triangles at most once; the
// bound only stops a walk over a damaged fan.
constexpr int kLongestWalk = 1 << 16;

float Distance2(const CSurfaceVertex* p, const CSurfaceVertex* q) {
  const float dx = p->x - q->x, dy = p->y - q->y, dz = p->z - q->z;
  return dx * dx + dy * dy + dz * dz;
}

CSurfaceTriangle* Take(CSurfaceMeshBuilder::Cursor& cursor, CSurfaceVertex* a, CSurfaceVertex* b,
                       CSurfaceVertex* c) {
  CSurfaceTriangle* t = *cursor++;
  t->corner0 = a, t->corner1 = b, t->corner2 = c;
  t->across01 = t->across12 = t->across20 = nullptr;
  return t;
}

CSurfaceMeshBuilder::TriangleList* ListOf(CSurfaceVertex* v) {
  return reinterpret_cast<CSurfaceMeshBuilder::TriangleList*>(v->link);
}

}  // namespace

CSurfaceVertex* CSurfaceMeshBuilder::OpenVertexList(CSurfaceVertex* const* const* rows, int x, int entry, int k) {
  CSurfaceVertex* v = rows[entry][x];
  TriangleList& list = m_lists[k];
  list.count = 0;
  if (v->link) list.items[list.count++] = v->link;
  v->link = reinterpret_cast<CSurfaceTriangle*>(&list);
  return v;
}

void CSurfaceMeshBuilder::CloseVertexList(CSurfaceVertex* v, int k) {
  const TriangleList& list = m_lists[k];
  v->link = list.count > 0 ? list.items[0] : nullptr;
}

CSurfaceTriangle* CPlainSurfaceMeshBuilder::WalkFan(CSurfaceTriangle* t, CSurfaceVertex* a, CSurfaceVertex* b,
                                                    CSurfaceTriangle* added) {
  const CSurfaceTriangle* start = t;
  for (int steps = 0; t && steps < kLongestWalk; ++steps) {
    CSurfaceTriangle** slot;
    CSurfaceVertex* from;
    if (t->corner0 == a) {
      slot = &t->across20, from = t->corner2;
    } else if (t->corner1 == a) {
      slot = &t->across01, from = t->corner0;
    } else if (t->corner2 == a) {
      slot = &t->across12, from = t->corner1;
    } else {
      return nullptr;
    }
    if (from == b && !*slot) {
      *slot = added;
      return t;
    }
    t = *slot;
    if (t == start) return nullptr;
  }
  return nullptr;
}

template <bool kListed>
CSurfaceTriangle* CPlainSurfaceMeshBuilder::Search(CSurfaceVertex* a, CSurfaceVertex* b, CSurfaceTriangle* added) {
  if (!kListed) return a->link ? WalkFan(a->link, a, b, added) : nullptr;
  const TriangleList* list = ListOf(a);
  for (int i = 0; i < list->count; ++i)
    if (CSurfaceTriangle* t = WalkFan(list->items[i], a, b, added)) return t;
  return nullptr;
}

void CPlainSurfaceMeshBuilder::Append(CSurfaceTriangle* t) {
  for (CSurfaceVertex* v : {t->corner0, t->corner1, t->corner2}) {
    TriangleList* list = ListOf(v);
    if (list->count < 11) list->items[list->count++] = t;
  }
}

void CPlainSurfaceMeshBuilder::AddTriangle(Cursor& cursor, CSurfaceVertex* a, CSurfaceVertex* b, CSurfaceVertex* c) {
  CSurfaceTriangle* t = Take(cursor, a, b, c);
  t->across01 = Search<false>(a, b, t);
  t->across12 = Search<false>(b, c, t);
  t->across20 = Search<false>(c, a, t);
  a->link = b->link = c->link = t;
}

void CPlainSurfaceMeshBuilder::AddTriangleListed(Cursor& cursor, CSurfaceVertex* a, CSurfaceVertex* b,
                                                 CSurfaceVertex* c) {
  CSurfaceTriangle* t = Take(cursor, a, b, c);
  t->across01 = Search<true>(a, b, t);
  t->across12 = Search<true>(b, c, t);
  t->across20 = Search<true>(c, a, t);
  Append(t);
}

template <bool kListed>
void CPlainSurfaceMeshBuilder::Quad(Cursor& cursor, CSurfaceVertex* a, CSurfaceVertex* b, CSurfaceVertex* c,
                                    CSurfaceVertex* d) {
  if (Distance2(d, b) > Distance2(c, a)) {
    // Split on a-c.
    CSurfaceTriangle* s = Take(cursor, a, b, c);
    CSurfaceTriangle* t = Take(cursor, a, c, d);
    s->across01 = Search<kListed>(a, b, s);
    s->across12 = Search<kListed>(b, c, s);
    s->across20 = t;
    t->across01 = s;
    t->across12 = Search<kListed>(c, d, t);
    t->across20 = Search<kListed>(d, a, t);
    if (kListed) {
      Append(s), Append(t);
    } else {
      b->link = s;
      a->link = c->link = d->link = t;
    }
  } else {
    // Split on b-d, ties included.
    CSurfaceTriangle* s = Take(cursor, a, b, d);
    CSurfaceTriangle* t = Take(cursor, b, c, d);
    s->across01 = Search<kListed>(a, b, s);
    s->across12 = t;
    s->across20 = Search<kListed>(d, a, s);
    t->across01 = Search<kListed>(b, c, t);
    t->across12 = Search<kListed>(c, d, t);
    t->across20 = s;
    if (kListed) {
      Append(s), Append(t);
    } else {
      a->link = s;
      b->link = c->link = d->link = t;
    }
  }
}

void CPlainSurfaceMeshBuilder::AddQuad(Cursor& cursor, CSurfaceVertex* a, CSurfaceVertex* b, CSurfaceVertex* c,
                                       CSurfaceVertex* d) {
  Quad<false>(cursor, a, b, c, d);
}

void CPlainSurfaceMeshBuilder::AddQuadListed(Cursor& cursor, CSurfaceVertex* a, CSurfaceVertex* b, CSurfaceVertex* c,
                                             CSurfaceVertex* d) {
  Quad<true>(cursor, a, b, c, d);
}

void CPlainSurfaceMeshBuilder::AddPentagon(Cursor& cursor, CSurfaceVertex* a, CSurfaceVertex* b, CSurfaceVertex* c,
                                           CSurfaceVertex* d, CSurfaceVertex* e) {
  CSurfaceTriangle* r = Take(cursor, a, b, c);
  CSurfaceTriangle* s = Take(cursor, c, d, a);
  CSurfaceTriangle* t = Take(cursor, d, e, a);
  r->across01 = Search<false>(a, b, r);
  r->across12 = Search<false>(b, c, r);
  r->across20 = s;
  s->across01 = Search<false>(c, d, s);
  s->across12 = t;
  s->across20 = r;
  t->across01 = Search<false>(d, e, t);
  t->across12 = Search<false>(e, a, t);
  t->across20 = s;
  b->link = r;
  a->link = c->link = d->link = s;
  e->link = t;
}
