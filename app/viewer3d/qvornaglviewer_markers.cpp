// Sensor markers and their labels: the marker meshes on the GPU and the per-frame drawing of EEG
// and MEG sensors, coloured and scaled by channel group: all markers of a kind in one draw, all
// their labels in another.
#include "viewer3d/qvornaglviewer.h"

#include "docks/qvornachannelgrouper.h"
#include "mainwindow/qvornamain.h"
#include "viewer3d/markerbuffers.h"
#include "viewer3d/sensormarkers.h"
#include "views/qvornaeegview.h"

#include <QtCore/QDebug>
#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLShaderProgram>

#include <algorithm>

namespace QVornaDockWidgets {

namespace {

// Markers are lit on their own: a little ambient and specular, the diffuse colour does the rest.
constexpr LitMaterial sensorMaterial = {{0.02f, 0.02f, 0.02f},
                                        {1.0f, 1.0f, 1.0f},
                                        {0.02f, 0.02f, 0.02f},
                                        {0.0f, 0.0f, 0.0f},
                                        1.0f,
                                        16.0f};

// Upper limit for a sensor's vertex index in the projected view. The code that reads
// m_meshVertices through it also checks the table's real size, because the table may hold fewer
// entries.
constexpr int meshVertexCount = 16002;

// A null window counts as unchecked, so callers need no null test of their own before asking.
bool actionChecked(const QVornaMainWindow::QVornaMain* window, const char* key) {
  return window && window->isActionChecked(QLatin1String(key));
}

} // namespace

// Both builders: nothing before the first initializeGL (that call builds them), and every
// failure leaves an empty mesh that the sensor draws skip.
static void uploadMarker(QVornaGLViewer& viewer, GLMeshBuffers& mesh,
                         QVorna3dHelpers::MarkerBatch& batch,
                         const QVorna3dHelpers::MarkerMesh& data, const char* prefix) {
  // The batch draws what the marker buffers hold, or nothing when they stay empty.
  batch.mesh = QVorna3dHelpers::MarkerMesh();
  // Raised before anything can fail, so prepareMarkerBatch never takes geometry baked from the
  // previous mesh for current, even when the placements are unchanged.
  ++batch.meshSerial;
  // The draws take their default colour from this copy, not from m_sensorColor, so a new sensor
  // colour shows only after the mesh has been built again.
  for (int k = 0; k < 3; ++k)
    mesh.color[k] = float(k == 0   ? viewer.m_sensorColor.redF()
                          : k == 1 ? viewer.m_sensorColor.greenF()
                                   : viewer.m_sensorColor.blueF());
  mesh.reset();
  // The single & is deliberate in effect: all three create calls run even if an earlier one fails,
  // where && would stop at the first failure.
  const bool created = mesh.vao.create() & mesh.vbo.create() & mesh.ebo.create();
  if (!created) {
    qCritical().noquote() << prefix << "VAO/VBO/EBO create failed";
    mesh.indexCount = 0;
    return;
  }
  QOpenGLShaderProgram* program = viewer.m_litProgram;
  // The order matters: bind() comes last, so the early return here leaves no program bound that
  // would need releasing.
  if (!program || !viewer.m_litReady || !program->isLinked() || !program->bind()) {
    qCritical().noquote() << prefix << "program not ready/bind failed";
    mesh.indexCount = 0;
    return;
  }
  // Bound before the buffers are filled and the attributes set, because the vertex array records
  // the attribute layout together with the vertex buffer bound at each pointer call.
  mesh.vao.bind();
  QVorna3dHelpers::fillMarkerBuffers(mesh, data);
  const int position = program->attributeLocation("aPos");
  const int normal = program->attributeLocation("aNormal");
  // attributeLocation gives -1 for a name the linked program does not have. Cast to GLuint that
  // would be a huge index, so the build ends here with an empty mesh and both bindings undone.
  if (position < 0 || normal < 0) {
    qCritical().noquote() << prefix
                          << (QLatin1String(prefix) == QLatin1String("[elec]")
                                  ? "attribute locations missing aPos="
                                  : "missing attrib locations aPos=")
                          << position << "aNormal=" << normal;
    mesh.indexCount = 0;
    mesh.vao.release();
    program->release();
    return;
  }
  viewer.glEnableVertexAttribArray(GLuint(position));
  // One vertex is six floats, 24 bytes: the position at byte 0 and the normal at byte 12, after
  // three 4-byte floats. The strideBytes and normalOffsetBytes stored below must agree with these
  // numbers.
  viewer.glVertexAttribPointer(GLuint(position), 3, GL_FLOAT, GL_FALSE, 24, nullptr);
  viewer.glEnableVertexAttribArray(GLuint(normal));
  viewer.glVertexAttribPointer(GLuint(normal), 3, GL_FLOAT, GL_FALSE, 24,
                               reinterpret_cast<const void*>(qintptr(12)));
  // The draws bind the index buffer themselves after the vertex array.
  mesh.vbo.release();
  // The vertex array is still bound, so this also removes the index buffer from its recorded
  // state. That is why drawMarker has to bind the index buffer again.
  mesh.ebo.release();
  // Set only once everything above has succeeded: a count above zero is what the draws take as a
  // usable mesh.
  mesh.indexCount = int(data.indices.size());
  batch.mesh = data;
  // Ties the vertex array to the context it was made in. When ctxSerial has moved on, the draws
  // call rebindObjectAttributes before using the mesh.
  mesh.builtForSerial = viewer.ctxSerial;
  mesh.hasNormals = true;
  mesh.strideBytes = 24;
  mesh.normalOffsetBytes = 12;
  program->release();
  mesh.vao.release();
}

// Makes the viewer's context current for the marker builders, and refuses during destruction or
// while ctxSerial is still 0. On false the builders return before touching the existing mesh.
static bool markerContextReady(QVornaGLViewer& viewer) {
  if (viewer.m_inDestructor || !viewer.context() || !viewer.context()->isValid() ||
      viewer.ctxSerial == 0)
    return false;
  viewer.makeCurrentKeepFramebuffer();
  // Making a context current can fail without an exception, so the result is checked before any GL
  // object is created.
  return QOpenGLContext::currentContext() == viewer.context();
}

// Builds the EEG marker mesh in m_eegMarkerMesh and gives the EEG batch its copy for baking. Does
// nothing but log the operation when no context can be made current.
void QVornaGLViewer::GenElectrodeObjectList() {
  operations << QStringLiteral("GenElectrodeObjectList");
  if (!markerContextReady(*this))
    return;
  uploadMarker(*this, m_eegMarkerMesh, QVorna3dHelpers::sensorBatches(*this).eegMarkers,
               QVorna3dHelpers::electrodeMarkerMesh(), "[elec]");
}

// The MEG counterpart. The mesh depends on m_megSensorHeight, so a changed height takes effect
// only when this runs again.
void QVornaGLViewer::GenMEGElectrodeObjectList() {
  operations << QStringLiteral("GenMEGElectrodeObjectList");
  if (!markerContextReady(*this))
    return;
  uploadMarker(*this, m_megMarkerMesh, QVorna3dHelpers::sensorBatches(*this).megMarkers,
               QVorna3dHelpers::megMarkerMesh(m_megSensorHeight), "[meg]");
}

// Looks the sensor up in the EEG view's channel table. On false, group is -1; on true it is the
// stored index as it stands, so callers must check it against the grouper's lists before using it.
bool QVornaGLViewer::sensorGroup(int index, int& group) const {
  group = -1;
  const QVornaMainWindow::QVornaEEGView* view = links.eegView.data();
  if (!view || index < 0 || index >= view->channelAxes.size())
    return false;
  const auto& axes = view->channelAxes[index];
  if (!axes.inGroup)
    return false;
  group = axes.groupIndex;
  return true;
}

// Limits the loops to sensors that have an entry in each table they index. In the projected view
// sensorMarkerPlacement takes positions from the head mesh, not from m_sensorPosDisplay, so -1 is
// passed in place of that table's row count.
int QVornaGLViewer::eegSensorLoopCount() const {
  return QVorna3dHelpers::sensorLoopLimit(
      scalpMaps.m_sensorCount,
      {(long long)scalpMaps.m_sensorVertexList.size(),
       m_planarProjection > 0.0f ? -1LL : (long long)scalpMaps.m_sensorPosDisplay.n_rows});
}

// drawMEGSensors reads positions and angles with the same index, so both sizes take part in the
// limit.
int QVornaGLViewer::megSensorLoopCount() const {
  return QVorna3dHelpers::sensorLoopLimit(scalpMaps.m_sensorCount,
                                          {(long long)scalpMaps.m_megSensorPositions.n_rows,
                                           (long long)scalpMaps.m_megSensorAngles.size()});
}

// Finds where a marker or label stands. The projected view uses the sensor's vertex on the drawn
// mesh and ignores scale; otherwise the display position is lifted by scale with the help of the
// record's radius. On false, position is left as it was.
bool QVornaGLViewer::sensorMarkerPlacement(int index, float scale, QVector3D& position) const {
  if (index < 0 || index >= eegSensorLoopCount())
    return false;
  const QVorna3dHelpers::SensorVertexRecord& record = scalpMaps.m_sensorVertexList[size_t(index)];
  if (m_planarProjection > 0.0f) {
    if (record.vertex < 0 || record.vertex >= meshVertexCount ||
        size_t(record.vertex) >= m_meshVertices.size())
      return false;
    const auto& v = m_meshVertices[size_t(record.vertex)];
    position = QVector3D(v[0], v[1], v[2]);
    return true;
  }
  // The index check above deals with rows only; three columns are needed for the x, y and z read
  // below.
  if (scalpMaps.m_sensorPosDisplay.n_cols < 3)
    return false;
  const arma::mat& p = scalpMaps.m_sensorPosDisplay;
  position = QVorna3dHelpers::liftedSensorPosition(p(index, 0), p(index, 1), p(index, 2), scale,
                                                   record.radius);
  return true;
}

// Starts from the colour stored with the MEG mesh and replaces it by the group's brush colour only
// if group display is on and the group index passes the range tests. With 3 group counts and 4
// brushes, indices 0 to 3 pass and 4 keeps the mesh colour.
QVector3D QVornaGLViewer::megSensorColor(int index) const {
  QVector3D colour(m_megMarkerMesh.color[0], m_megMarkerMesh.color[1], m_megMarkerMesh.color[2]);
  int group = -1;
  const QVornaChannelGrouper* grouper = links.channelGrouper.data();
  if (actionChecked(mainWindow, "3dChannelGroups") && grouper && sensorGroup(index, group) &&
      group >= 0 && group <= grouper->groupSensorCounts.size() &&
      group < grouper->groupBrushes->size()) {
    const QColor c = grouper->groupBrushes->at(group).color();
    colour = QVector3D(float(c.redF()), float(c.greenF()), float(c.blueF()));
  }
  return colour;
}

namespace {

// What the channel groups make of one sensor: skipped, its scale factor and colours.
struct SensorLook {
  // The sensor gets neither marker nor label.
  bool skip = false;
  // True for a sensor in a group even if that group has no usable brush; it selects the grouped
  // marker scale.
  bool grouped = false;
  // colour holds a group's colour only while this is set; otherwise callers use their own default.
  bool groupColour = false;
  QColor colour;
};

// Markers and labels both ask here, so a sensor is hidden or coloured alike in the two passes.
// With showGroups off the default look is returned and hideRest has no effect.
SensorLook sensorLook(const QVornaGLViewer& viewer, int index, bool showGroups, bool hideRest) {
  SensorLook look;
  if (!showGroups)
    return look;
  int group = -1;
  look.grouped = viewer.sensorGroup(index, group);
  const QVornaChannelGrouper* grouper = viewer.links.channelGrouper.data();
  const int groups = grouper ? int(grouper->groupSensorCounts.size()) : 0;
  const int colours = grouper ? int(grouper->groupBrushes->size()) : 0;
  // The index must fit both lists, since the brush is read with at() right after.
  const bool valid = look.grouped && group >= 0 && group <= groups && group < colours;
  if (valid) {
    look.groupColour = true;
    look.colour = grouper->groupBrushes->at(group).color();
  } else if (hideRest) {
    // Hides ungrouped sensors, and also grouped ones whose index did not pass the test above.
    look.skip = true;
  }
  return look;
}

} // namespace

static void drawMarker(QVornaGLViewer& viewer, GLMeshBuffers& mesh, const QMatrix4x4& model,
                       const QVector3D& colour, bool eeg) {
  // Draws one marker from the shared mesh. The lit program must already be bound, because the
  // uniforms are set on the current program.
  if (mesh.indexCount < 1)
    return;
  if (mesh.builtForSerial != viewer.ctxSerial)
    viewer.rebindObjectAttributes(mesh);
  QOpenGLShaderProgram& p = *viewer.m_litProgram;
  // A name missing from the table gives location -1, which OpenGL silently ignores, so an absent
  // uniform does not stop the draw.
  const auto uniform = [&](const char* name) { return viewer.m_litUniforms.value(name, -1); };
  GLboolean culling = GL_FALSE;
  if (eeg) {
    // The previous state is kept so that culling is switched back on only if it was on before.
    culling = viewer.glIsEnabled(GL_CULL_FACE);
    viewer.glDisable(GL_CULL_FACE);
  }
  p.setUniformValue(uniform("uModel"), model);
  p.setUniformValue(uniform("uNormalMatrix"), (viewer.m_view * model).normalMatrix());
  const float c[3] = {colour.x(), colour.y(), colour.z()};
  viewer.setMaterialUniforms(sensorMaterial, c);
  p.setUniformValue(uniform("uUseVertexColor"), 0);
  p.setUniformValue(uniform("uUseScalarField"), 0);
  p.setUniformValue(uniform("uUniformColor"), QVector4D(colour, 1.0f));
  p.setUniformValue(uniform("uAlpha"), 1.0f);
  if (eeg)
    p.setUniformValue(uniform("uTwoSided"), 1);
  mesh.vao.bind();
  // Must follow the vertex array's bind: uploadMarker left the array without an index buffer, and
  // glDrawElements with a null pointer reads from the bound one.
  if (mesh.ebo.isCreated())
    mesh.ebo.bind();
  viewer.glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
  mesh.vao.release();
  if (eeg) {
    if (culling)
      viewer.glEnable(GL_CULL_FACE);
    // Put back for whatever is drawn next with the same program.
    p.setUniformValue(uniform("uTwoSided"), 0);
  }
  ++viewer.m_sensorMarkersDrawn;
}

namespace {

// add() writes 16 matrix floats and 3 colour floats, so this must be 19 for count(), model() and
// colour() to hit the record boundaries; 38 floats then make 2 markers.
constexpr int placementFloats = QVorna3dHelpers::markerPlacementFloats;

// A frame's markers of one kind: their placements, and what the one-draw-per-marker path needs.
struct MarkerList {
  // One flat array, so a whole frame can be compared with the batch's last one and swapped into it
  // without converting.
  std::vector<float> placements;
  int count() const { return int(placements.size() / placementFloats); }
  void add(const QMatrix4x4& model, const QVector3D& colour) {
    placements.insert(placements.end(), model.constData(), model.constData() + 16);
    placements.insert(placements.end(), {colour.x(), colour.y(), colour.z()});
  }
  QMatrix4x4 model(int i) const {
    // Writing through data() also makes QMatrix4x4 treat the result as a general matrix; otherwise
    // it could still take the shortcuts meant for an identity.
    QMatrix4x4 m;
    std::copy_n(placements.data() + size_t(i) * placementFloats, 16, m.data());
    return m;
  }
  QVector3D colour(int i) const {
    const float* c = placements.data() + size_t(i) * placementFloats + 16;
    return QVector3D(c[0], c[1], c[2]);
  }
};

// The batch's buffers in this context, filled with the frame's placements when they changed.
bool prepareMarkerBatch(QVornaGLViewer& viewer, QVorna3dHelpers::MarkerBatch& batch,
                        MarkerList& list) {
  // GL objects made in an earlier context cannot be used in this one, so a changed serial discards
  // them and creates new ones.
  if (batch.serial != viewer.ctxSerial || !batch.vao.isCreated()) {
    batch.release();
    if (!(batch.vao.create() & batch.vbo.create() & batch.ebo.create())) {
      // Drops whichever objects were created and sets the serial back to 0, so the next frame
      // tries again.
      batch.release();
      return false;
    }
    batch.serial = viewer.ctxSerial;
  }
  // The usual still frame ends here without baking or uploading. The view matrix is not part of
  // the placements, so a change of m_view alone needs no new upload, while a moved, recoloured,
  // added or hidden marker does.
  if (batch.placedMeshSerial == batch.meshSerial && batch.placements == list.placements)
    return true;
  std::vector<float> vertices;
  std::vector<uint32_t> indices;
  QVorna3dHelpers::bakeMarkers(batch.mesh, list.placements, vertices, indices);
  // Bound first so that it records both the attribute layout and the index buffer bound below.
  batch.vao.bind();
  batch.vbo.bind();
  batch.vbo.setUsagePattern(QOpenGLBuffer::DynamicDraw);
  batch.vbo.allocate(vertices.data(), int(vertices.size() * sizeof(float)));
  // Ten floats per vertex, matching the {3, 3, 4} passed below; a changed bake layout stops the
  // build instead of misreading vertices.
  static_assert(QVorna3dHelpers::bakedMarkerStride == 3 + 3 + 4);
  QVorna3dHelpers::setInterleavedFloatAttributes(viewer, {3, 3, 4});
  batch.ebo.bind();
  batch.ebo.setUsagePattern(QOpenGLBuffer::DynamicDraw);
  batch.ebo.allocate(indices.data(), int(indices.size() * sizeof(uint32_t)));
  // The vertex array is released while the index buffer is still bound, so it keeps that buffer
  // and drawMarkers need bind only the array.
  batch.vao.release();
  batch.vbo.release();
  // Read before the swap below, after which the list holds the batch's previous placements and no
  // longer describes this frame.
  batch.markerCount = list.count();
  batch.placements.swap(list.placements);
  batch.placedMeshSerial = batch.meshSerial;
  batch.indexCount = int(indices.size());
  ++batch.uploads;
  return true;
}

// All markers of the list, lit program current; one draw per marker when asked to.
void drawMarkers(QVornaGLViewer& viewer, GLMeshBuffers& mesh, QVorna3dHelpers::MarkerBatch& batch,
                 MarkerList& list, bool eeg) {
  if (mesh.indexCount < 1 || list.count() == 0)
    return;
  // One draw per marker on request, or when the batch has no mesh to bake from.
  if (QVorna3dHelpers::sensorBatches(viewer).perSensorDraws || batch.mesh.indices.empty()) {
    for (int i = 0; i < list.count(); ++i)
      drawMarker(viewer, mesh, list.model(i), list.colour(i), eeg);
    return;
  }
  // If the batch's buffers cannot be created, this frame shows no markers of the kind; there is no
  // fallback to single draws here.
  if (!prepareMarkerBatch(viewer, batch, list) || batch.indexCount < 1)
    return;
  QOpenGLShaderProgram& p = *viewer.m_litProgram;
  const auto uniform = [&](const char* name) { return viewer.m_litUniforms.value(name, -1); };
  GLboolean culling = GL_FALSE;
  if (eeg) {
    culling = viewer.glIsEnabled(GL_CULL_FACE);
    viewer.glDisable(GL_CULL_FACE);
    p.setUniformValue(uniform("uTwoSided"), 1);
  }
  // The vertices are in world space already; their colours stand in for the uniform one.
  p.setUniformValue(uniform("uModel"), QMatrix4x4());
  // The baked normals already contain each marker's own rotation, so only the view remains to be
  // applied, unlike in drawMarker.
  p.setUniformValue(uniform("uNormalMatrix"), viewer.m_view.normalMatrix());
  const float white[3] = {1.0f, 1.0f, 1.0f};
  viewer.setMaterialUniforms(sensorMaterial, white);
  p.setUniformValue(uniform("uUseVertexColor"), 1);
  p.setUniformValue(uniform("uUseScalarField"), 0);
  p.setUniformValue(uniform("uAlpha"), 1.0f);
  batch.vao.bind();
  viewer.glDrawElements(GL_TRIANGLES, batch.indexCount, GL_UNSIGNED_INT, nullptr);
  batch.vao.release();
  // Cleared again because later draws with this program may expect the uniform colour.
  p.setUniformValue(uniform("uUseVertexColor"), 0);
  if (eeg) {
    if (culling)
      viewer.glEnable(GL_CULL_FACE);
    p.setUniformValue(uniform("uTwoSided"), 0);
  }
  viewer.m_sensorMarkersDrawn += batch.markerCount;
}

// The labels of one kind in one draw, or one by one when asked to or when the batch cannot be
// drawn; the lit program is current again afterwards.
void drawLabels(QVornaGLViewer& viewer, QVorna3dHelpers::LabelBatch& batch,
                const std::vector<QVorna3dHelpers::SensorLabel>& labels) {
  if (labels.empty())
    return;
  // Label height grows in proportion to the camera distance: at distance 5 it is 0.15 units, at 10
  // it is 0.3.
  const float height = 0.03f * viewer.m_cameraDistance;
  // The batch is tried only when single draws are not requested; if drawLabelBatch reports
  // failure, the loop draws the same labels one by one.
  if (QVorna3dHelpers::sensorBatches(viewer).perSensorDraws ||
      !QVorna3dHelpers::drawLabelBatch(viewer, batch, labels, height)) {
    for (const QVorna3dHelpers::SensorLabel& label : labels)
      viewer.drawTextLabel(label.position, label.text, viewer.m_labelFont, label.colour, height);
  }
  viewer.m_sensorLabelsDrawn += int(labels.size());
  viewer.m_litProgram->bind();
}

} // namespace

// Collects the visible EEG sensors into lists first, then draws all markers and after them all
// labels. Nothing is drawn without the EEG view, since groups and names come from it.
void QVornaGLViewer::drawSensors() {
  const QVornaMainWindow::QVornaEEGView* view = links.eegView.data();
  if (!mainWindow || !view || !actionChecked(mainWindow, "ShowSensors") ||
      scalpMaps.m_sensorVertexList.empty() || scalpMaps.m_sensorCount == 0 || !isRenderable() ||
      !m_litProgram)
    return;
  const bool showGroups = actionChecked(mainWindow, "3dChannelGroups");
  const bool hideRest = actionChecked(mainWindow, "3dChannelGroupsHideRemaining");
  const QMatrix4x4 saved = m_model;
  if (!scalpMaps.m_sensorsValid)
    return;
  QVorna3dHelpers::SensorBatches& batches = QVorna3dHelpers::sensorBatches(*this);
  // Every table the loops index must have the sensor's entry.
  const int count = eegSensorLoopCount();
  // Sensor type 0 shows markers only, 1 labels only, and other values both.
  const bool markers = m_sensorType != 1;
  const bool labels = m_sensorType != 0;
  const QVector3D meshColour(m_eegMarkerMesh.color[0], m_eegMarkerMesh.color[1],
                             m_eegMarkerMesh.color[2]);
  if (markers) {
    MarkerList list;
    list.placements.reserve(size_t(count) * placementFloats);
    for (int i = 0; i < count; ++i) {
      QVector3D position;
      if (!sensorMarkerPlacement(i, 1.0f + m_sensorLift, position))
        continue;
      const SensorLook look = sensorLook(*this, i, showGroups, hideRest);
      if (look.skip)
        continue;
      const auto& record = scalpMaps.m_sensorVertexList[size_t(i)];
      // The grouped scale follows group membership, not the colour, so a sensor without a usable
      // group brush is still scaled.
      const float scale = m_sensorMarkerScale * (look.grouped ? m_groupedSensorScale : 1.0f);
      const QVector3D colour =
          look.groupColour ? QVector3D(float(look.colour.redF()), float(look.colour.greenF()),
                                       float(look.colour.blueF()))
                           : meshColour;
      list.add(QVorna3dHelpers::sensorMarkerMatrix(saved, position, record.azimuth,
                                                   record.elevation, scale),
               colour);
    }
    drawMarkers(*this, m_eegMarkerMesh, batches.eegMarkers, list, true);
  }
  if (labels && view->channelLabels) {
    const QStringList& names = *view->channelLabels;
    std::vector<QVorna3dHelpers::SensorLabel> list;
    list.reserve(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
      const SensorLook look = sensorLook(*this, i, showGroups, hideRest);
      // There may be fewer names than sensors; sensors without a name keep their marker but get no
      // label.
      if (look.skip || i >= names.size() || names[i].isEmpty())
        continue;
      QVector3D position;
      // On the flat map the label goes 0.01 in z off the sensor's vertex. On the head it uses a
      // lift factor of 1.2 instead of the marker's 1.0, which puts it further out than the marker.
      if (m_planarProjection > 0.0f) {
        const int v = scalpMaps.m_sensorVertexList[size_t(i)].vertex;
        if (v < 0 || v >= meshVertexCount || size_t(v) >= m_meshVertices.size())
          continue;
        const auto& p = m_meshVertices[size_t(v)];
        position = QVector3D(p[0], p[1], p[2] + 0.01f);
      } else if (!sensorMarkerPlacement(i, 1.2f + m_sensorLift, position)) {
        continue;
      }
      list.push_back({position, names[i], look.groupColour ? look.colour : QColor(Qt::black)});
    }
    drawLabels(*this, batches.eegLabels, list);
  }
  m_model = saved;
}

// Works like drawSensors but takes positions and angles from the MEG tables. Markers do not need
// the EEG view as such, but without it no sensor counts as grouped, so showing groups and hiding
// the rest leaves nothing to draw.
void QVornaGLViewer::drawMEGSensors() {
  const arma::fmat& positions = scalpMaps.m_megSensorPositions;
  if (positions.n_rows == 0 || positions.n_cols < 3 || !isRenderable() || !mainWindow ||
      !actionChecked(mainWindow, "ShowMEGSensors") || !m_litProgram)
    return;
  const QMatrix4x4 saved = m_model;
  const bool markers = m_sensorType != 1;
  const bool labels = m_sensorType != 0;
  if (markers) {
    // Leaves the whole method, so when both kinds are asked for, an empty marker mesh means no
    // labels either.
    if (m_megMarkerMesh.indexCount < 1)
      return;
    if (m_megMarkerMesh.builtForSerial != ctxSerial)
      rebindObjectAttributes(m_megMarkerMesh);
  }
  if (!scalpMaps.m_sensorsValid || scalpMaps.m_sensorCount <= 0)
    return;
  QVorna3dHelpers::SensorBatches& batches = QVorna3dHelpers::sensorBatches(*this);
  const int count = megSensorLoopCount();
  const bool showGroups = actionChecked(mainWindow, "3dChannelGroups");
  const bool hideRest = actionChecked(mainWindow, "3dChannelGroupsHideRemaining");
  // Lifts a sensor by scaling its position away from the origin: (0, 0, 1) with factor 1.2 becomes
  // (0, 0, 1.2).
  const auto row = [&](int i, float factor) {
    return QVector3D(positions(i, 0), positions(i, 1), positions(i, 2)) * factor;
  };
  if (markers) {
    MarkerList list;
    list.placements.reserve(size_t(count) * placementFloats);
    for (int i = 0; i < count; ++i) {
      const SensorLook look = sensorLook(*this, i, showGroups, hideRest);
      if (look.skip)
        continue;
      // Elements 2 and 3 go where drawSensors passes azimuth and elevation.
      const auto& angles = scalpMaps.m_megSensorAngles[size_t(i)];
      const float scale = m_sensorMarkerScale * (look.grouped ? m_groupedSensorScale : 1.0f);
      list.add(QVorna3dHelpers::sensorMarkerMatrix(saved, row(i, 1.0f + m_megSensorLift), angles[2],
                                                   angles[3], scale),
               megSensorColor(i));
    }
    // With false, face culling and the two-sided setting stay as they are, unlike for the EEG
    // markers.
    drawMarkers(*this, m_megMarkerMesh, batches.megMarkers, list, false);
  }
  const QVornaMainWindow::QVornaEEGView* view = links.eegView.data();
  if (labels && view && view->channelLabels) {
    const QStringList& names = *view->channelLabels;
    std::vector<QVorna3dHelpers::SensorLabel> list;
    list.reserve(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
      const SensorLook look = sensorLook(*this, i, showGroups, hideRest);
      if (look.skip || i >= names.size() || names[i].isEmpty())
        continue;
      list.push_back({row(i, 1.2f + m_megSensorLift), names[i],
                      look.groupColour ? look.colour : QColor(Qt::black)});
    }
    drawLabels(*this, batches.megLabels, list);
  }
  m_model = saved;
}

} // namespace QVornaDockWidgets

namespace QVorna3dHelpers {

// Creates the batches on first use, so builders and draws may call this in either order. The
// viewer owns them; the reference holds as long as its pointer is not replaced.
SensorBatches& sensorBatches(QVornaDockWidgets::QVornaGLViewer& viewer) {
  if (!viewer.m_sensorBatches)
    viewer.m_sensorBatches = std::make_shared<SensorBatches>();
  return *viewer.m_sensorBatches;
}

// Destroys the GL objects, so their context should be current. The mesh copy and its serial stay,
// which lets prepareMarkerBatch bake again in a new context without another uploadMarker.
void MarkerBatch::release() {
  if (ebo.isCreated())
    ebo.destroy();
  if (vbo.isCreated())
    vbo.destroy();
  if (vao.isCreated())
    vao.destroy();
  placements.clear();
  // Together with the emptied placements this makes the next comparison in prepareMarkerBatch
  // fail, so new buffers are filled before they are drawn.
  placedMeshSerial = -1;
  markerCount = indexCount = 0;
  serial = 0;
}

} // namespace QVorna3dHelpers
