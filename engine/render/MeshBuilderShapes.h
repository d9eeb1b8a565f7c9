#pragma once
// Solid shapes appended to a MeshBuilder, for models built in code: extruded side profiles with
// chamfered edges, surfaces of revolution, bevelled boxes and cylinders. Every shape is closed, faces
// outward, carries one vertex colour and is placed by an optional matrix (applied to positions and
// normals). Edges sharper than `smoothAngle` degrees get split normals; gentler ones are smoothed.
#include "engine/core/Math.h"
#include "engine/render/MeshBuilder.h"

#include <vector>

namespace vk::meshshapes {

// A closed outline in the yz plane (x of the Vec2 = z, y = y; either winding), extruded from x0 to x1.
// The side walls run between x0 + bevel and x1 - bevel; the caps sit at x0 and x1, inset by bevel.
void AddExtrusion(MeshBuilder& b, const std::vector<Vec2>& profile, float x0, float x1, float bevel, Color color,
                  const Mat4& placement = Mat4(1.0f), float smoothAngle = 35.0f);

// A profile of (radius, z) points from one end to the other turned around the z axis; a radius of 0
// closes the end.
void AddLathe(MeshBuilder& b, const std::vector<Vec2>& profile, int segments, Color color,
              const Mat4& placement = Mat4(1.0f), float smoothAngle = 35.0f);

// A box around `center` with chamfered edges (bevel at most a third of the smallest side).
void AddBox(MeshBuilder& b, Vec3 center, Vec3 size, float bevel, Color color, const Mat4& placement = Mat4(1.0f));

// A cylinder along z from z0 to z1 with chamfered rims.
void AddCylinder(MeshBuilder& b, float radius, float z0, float z1, float bevel, int segments, Color color,
                 const Mat4& placement = Mat4(1.0f));

// Outline helpers for profiles: a rectangle with cut corners, and points along an arc (degrees,
// counter-clockwise from +x of the Vec2).
std::vector<Vec2> ChamferedRect(Vec2 min, Vec2 max, float chamfer);
void AppendArc(std::vector<Vec2>& points, Vec2 center, float radius, float fromDegrees, float toDegrees, int steps);

// Recolours the vertices from `firstVertex` on by a function of position and normal.
template <typename F> void Paint(MeshBuilder& b, size_t firstVertex, F colorAt)
{
    for (size_t i = firstVertex; i < b.vertices.size(); ++i)
        b.colors[i] = colorAt(b.vertices[i], b.normals[i]);
}

// Signed area of an outline (positive when counter-clockwise).
float SignedArea(const std::vector<Vec2>& outline);
// Triangles (index triples into the outline) covering a simple polygon by ear clipping.
std::vector<int> Triangulate(const std::vector<Vec2>& outline);

} // namespace vk::meshshapes
