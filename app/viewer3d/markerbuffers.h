#pragma once
// The viewer's own marker state: filling a marker mesh's buffers (shared by the sensor and
// fiducial markers) and the batches that draw all sensors of a kind, and all their labels, in
// one call each. llvmpipe spends far more on a draw call and its uniform changes than on the
// few vertices of a marker, so a frame with hundreds of sensors is a handful of draws.

#include "viewer3d/qvornaglviewer.h"
#include "viewer3d/sensormarkers.h"

#include <QtCore/QHash>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtOpenGL/QOpenGLBuffer>
#include <QtOpenGL/QOpenGLVertexArrayObject>

#include <cstdint>
#include <initializer_list>
#include <vector>

class QOpenGLShaderProgram;
class QOpenGLTexture;

namespace QVorna3dHelpers {

// (Context current, vertex array bound where the index buffer is to stay with it.)
inline void fillMarkerBuffers(QVornaDockWidgets::GLMeshBuffers& mesh, const MarkerMesh& data) {
  mesh.vbo.bind();
  mesh.vbo.setUsagePattern(QOpenGLBuffer::StaticDraw);
  mesh.vbo.allocate(data.vertices.data(), int(data.vertices.size() * sizeof(float)));
  mesh.ebo.bind();
  mesh.ebo.setUsagePattern(QOpenGLBuffer::StaticDraw);
  mesh.ebo.allocate(data.indices.data(), int(data.indices.size() * sizeof(uint32_t)));
}

// Points float attributes 0, 1, ... of the bound vertex array at consecutive runs of `sizes`
// floats in the bound buffer's interleaved vertices.
inline void setInterleavedFloatAttributes(QOpenGLFunctions_3_2_Core& gl,
                                          std::initializer_list<int> sizes) {
  int stride = 0;
  for (int size : sizes)
    stride += size;
  GLuint index = 0;
  int offset = 0;
  for (int size : sizes) {
    gl.glEnableVertexAttribArray(index);
    gl.glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride * int(sizeof(float)),
                             reinterpret_cast<const void*>(qintptr(offset * int(sizeof(float)))));
    ++index;
    offset += size;
  }
}

// Every marker of one kind baked into world space (the mesh copied through each marker's
// transform, its normals through the transform's normal matrix) and drawn by the lit program
// with vertex colours. Marker transforms do not depend on the camera: the buffers are filled
// again only when a placement, scale, colour or the mesh changes.
struct MarkerBatch {
  MarkerMesh mesh;    // the mesh the marker buffers were last filled with
  int meshSerial = 0; // bumped on every refill of that mesh
  // The placements of the drawn markers: what the buffers hold, compared with the frame's to
  // know when to fill them again.
  std::vector<float> placements;
  int placedMeshSerial = -1;
  int markerCount = 0;
  int indexCount = 0;
  int uploads = 0; // times the buffers were filled
  qint64 serial = 0;
  QOpenGLVertexArrayObject vao;
  QOpenGLBuffer vbo{QOpenGLBuffer::VertexBuffer};
  QOpenGLBuffer ebo{QOpenGLBuffer::IndexBuffer};
  void release();
};

// Floats per label vertex: anchor (3), corner in label heights (2), atlas coordinates (2).
inline constexpr int labelVertexStride = 7;

// The label images of the frame packed into one texture. An image is painted once per text,
// font and colour key and kept while its key is packed.
struct LabelAtlas {
  QHash<QString, QImage> images;
  QHash<QString, QRect> places; // where each key's image sits in the atlas
  QSize size;
  int builds = 0;
  qint64 serial = 0;
  QOpenGLTexture* texture = nullptr;
  void release();
};

// One kind's labels as camera-facing quads: the frame's camera turns them in the vertex shader,
// so the buffer is filled again only when a label, its place or its image changes.
struct LabelBatch {
  std::vector<float> vertices; // what the buffer holds
  int vertexCount = 0;
  int uploads = 0;
  qint64 serial = 0;
  QOpenGLVertexArrayObject vao;
  QOpenGLBuffer vbo{QOpenGLBuffer::VertexBuffer};
  void release();
};

struct SensorBatches {
  MarkerBatch eegMarkers, megMarkers;
  LabelBatch eegLabels, megLabels;
  LabelAtlas atlas;
  // The label program and its uniform locations, looked up once per link.
  QOpenGLShaderProgram* labelProgram = nullptr;
  qint64 labelProgramSerial = 0;
  int uProj = -1, uView = -1, uRight = -1, uUp = -1, uLift = -1, uHeight = -1, uTex = -1;
  // One draw per sensor and per label, as before the batches: kept to compare the pictures
  // with. The labels take that way by themselves when their program cannot be built.
  bool perSensorDraws = false;
  // Destroys every GL object (context current); the painted images stay.
  void release();
};

// The viewer's batches, made on first use.
SensorBatches& sensorBatches(QVornaDockWidgets::QVornaGLViewer& viewer);

// A label of the frame: where it is anchored, its text and colour (in the viewer's label font).
struct SensorLabel {
  QVector3D position;
  QString text;
  QColor colour;
};

// The image of one label text (the text texture's picture; counted in m_textImagesPainted).
QImage paintLabelImage(QVornaDockWidgets::QVornaGLViewer& viewer, const QString& text,
                       const QFont& font, const QColor& colour);

// Draws the labels in one call from the atlas and binds the program bound before again; false
// when the label program or the batch's GL objects cannot be had (nothing drawn then).
bool drawLabelBatch(QVornaDockWidgets::QVornaGLViewer& viewer, LabelBatch& batch,
                    const std::vector<SensorLabel>& labels, float height);

} // namespace QVorna3dHelpers
