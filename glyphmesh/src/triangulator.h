// Incremental Delaunay triangulation of a region bounded by polygons: points go one by one
// into a frame of four extra vertices (Bowyer-Watson), polygon edges missing from the
// result are forced in by inserting crossing points, and triangles outside the polygons
// are dropped by a crossing-parity test.
#pragma once

#include <cstdint>
#include <vector>

#include "crossing_parity.h"
#include "geometry.h"
#include "glyph_context.h"
#include "key_table.h"

namespace glyphmesh {

class VertexPool {
 public:
  int Add(const Vector3& p);
  void Set(int slot, const Vector3& p);
  const Vector3& Get(int slot) const { return positions_[slot]; }
  bool InUse(int slot) const { return slot >= 0 && slot < Size() && uses_[slot] != 0; }
  int Size() const { return static_cast<int>(positions_.size()); }
  void Resize(int size);
  void Clear();

 private:
  std::vector<Vector3> positions_;
  std::vector<int32_t> uses_;
  std::vector<int32_t> free_;
};

// Three vertex indices in clockwise order (x to the right, y up), with the circumcircle
// that the insertion tests against.
struct CapTriangle {
  double centreX = 0, centreY = 0, radiusSquared = 0;
  bool filter = false;  // false: the circle is too ill-conditioned to reject by distance
  int32_t v[3] = {0, 0, 0};
};

class Triangulator {
 public:
  static constexpr int kFrameSlots = 4;

  void Reset();
  void Load(const std::vector<std::vector<Vector3>>& polygons);
  // False, with nothing to output, when no point was loaded. Throws std::invalid_argument
  // ("TriUpdateSMCC") when a triangle would refer to a slot outside the pool.
  bool Triangulate();
  // The polygons with their inserted points, and the triangles as indices into the
  // polygons' points numbered across all polygons.
  void Output(std::vector<std::vector<Vector3>>& polygons, std::vector<Face>& triangles) const;

 private:
  struct Edge {
    int32_t from, to;
  };

  void MakeFrame();
  CapTriangle MakeTriangle(int a, int b, int c, bool withCircle) const;
  void AddTriangle(int a, int b, int c, bool withCircle);
  void RemoveTriangle(int index);
  void RecoverEdges();
  void RecoverEdge(int polygon, int position);
  int FindCrossed(int v, int s, int& w1, int& w2, int& onSegment) const;
  int TriangleWithEdge(int from, int to) const;
  void RemoveOutside();
  double Orient(int a, int b, int c) const;

  VertexPool pool_;
  std::vector<std::vector<int32_t>> polygons_;
  std::vector<CapTriangle> triangles_;
  std::vector<uint8_t> alive_;
  std::vector<std::vector<int32_t>> around_;  // triangles per vertex, during edge recovery
  bool adjacency_ = false;
  CrossingParity parity_;
  KeyTable loaded_;   // point to slot, while loading
  KeyTable present_;  // edges of the triangulation, in RecoverEdges
  // The circle test of each triangle, beside triangles_ in the same order.
  struct Reach {
    double centreX, centreY, limit;
  };
  std::vector<Reach> reach_;
  static Reach ReachOf(const CapTriangle& t);

  // ---- Point insertion (triangulator_insert.cpp) ----
  // While points go in, triangles_ and reach_ are indexed by slot: freed slots are reused,
  // links_ holds the neighbour across each edge (v[k] -> v[k+1], -1 at the frame) and
  // born_ the creation number, whose order Settle() restores as the array order.
  struct Links {
    int32_t across[3];
  };
  struct CavityEdge {
    int32_t from, to, outside;
  };
  void StartFan(int slot);
  void InsertPoint(int slot);
  int PlaceTriangle(int a, int b, int c);
  bool Conflicts(int triangle, double px, double py) const;
  int Locate(double px, double py) const;
  bool WalkCavity(int slot);
  void ScanCavity(int slot);
  void ReplaceCavity(int slot);
  void Settle();

  std::vector<Links> links_;
  std::vector<uint32_t> born_;
  std::vector<int32_t> freeSlots_;
  std::vector<uint32_t> visited_;  // the insertion that last tested each triangle slot
  std::vector<uint32_t> member_;   // the insertion whose cavity holds each triangle slot
  std::vector<int32_t> fanStart_;  // per vertex: the new triangle whose edge starts there
  uint32_t births_ = 0, insertion_ = 0;
  int32_t latest_ = -1;
  int32_t live_ = 0;
  // Set when a cavity was not the connected region a walk finds: from then on cavities are
  // found by scanning every triangle, and the links are not used.
  bool scanOnly_ = false;
  std::vector<int32_t> byBirth_;
  std::vector<CapTriangle> settled_;
  std::vector<int32_t> cavity_;  // working arrays of InsertPoint
  std::vector<CavityEdge> edges_;
  std::vector<uint8_t> dropped_;
};

}  // namespace glyphmesh
