#pragma once
// Filling a marker mesh's vertex and index buffers, shared by the sensor and fiducial markers
// (context current, vertex array bound where the index buffer is to stay with it).

#include "viewer3d/qvornaglviewer.h"
#include "viewer3d/sensormarkers.h"

#include <cstdint>

namespace QVorna3dHelpers {

inline void fillMarkerBuffers(QVornaDockWidgets::GLMeshBuffers& mesh, const MarkerMesh& data) {
  mesh.vbo.bind();
  mesh.vbo.setUsagePattern(QOpenGLBuffer::StaticDraw);
  mesh.vbo.allocate(data.vertices.data(), int(data.vertices.size() * sizeof(float)));
  mesh.ebo.bind();
  mesh.ebo.setUsagePattern(QOpenGLBuffer::StaticDraw);
  mesh.ebo.allocate(data.indices.data(), int(data.indices.size() * sizeof(uint32_t)));
}

} // namespace QVorna3dHelpers
