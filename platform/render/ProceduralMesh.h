#pragma once

#include "platform/render/MeshData.h"
#include "platform/render/MeshKind.h"

namespace bg {

/// Builds the mesh for `params`; the same parameters always give the same triangles.
MeshData BuildMesh(const MeshParams& params);

} // namespace bg
