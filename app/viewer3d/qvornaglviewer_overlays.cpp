// Reference geometry drawn with the head: the standard and the subject's fiducials (and their
// marker buffers), the digitised head-shape points (and theirs) and the square grid in the
// plane z = 0.
#include "viewer3d/qvornaglviewer.h"

#include "mainwindow/qvornamain.h"
#include "viewer3d/markerbuffers.h"
#include "viewer3d/sensormarkers.h"
#include "views/qvornaeegview.h"

#include <QtGui/QFontInfo>
#include <QtGui/QFontMetrics>
#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLExtraFunctions>
#include <QtGui/QOpenGLFunctions>
#include <QtGui/QPainter>
#include <QtOpenGL/QOpenGLShaderProgram>

#include <cmath>

namespace QVornaDockWidgets {

namespace {

// Shared by the standard and the subject's fiducials. The marker's own colour is passed beside it
// to setMaterialUniforms, so red or blue comes from the mesh and not from here.
constexpr LitMaterial standardMaterial = {{0.0f, 0.0f, 0.0f},
                                          {1.2f, 1.2f, 1.2f},
                                          {0.352941f, 0.352941f, 0.352941f},
                                          {0.0f, 0.0f, 0.0f},
                                          1.0f,
                                          54.0f};

// One x, y, z offset per row; drawFiducials moves the one marker mesh to each in turn.
constexpr float standardFiducials[3][3] = {
    {0.0587f, -0.005f, -0.0434f}, {-0.0611f, -0.0046f, -0.0434f}, {0.0012f, 0.0817f, -0.0289f}};

// A viewer without a main window counts as having nothing checked, so the draws that ask here are
// skipped.
bool showing(const QVornaGLViewer& viewer, const char* key) {
  return viewer.mainWindow && viewer.mainWindow->isActionChecked(QLatin1String(key));
}

} // namespace

// Drops the GL objects and forgets what they held. The values -1 for divisions and length match no
// grid that draw3dGrid accepts, so its next call uploads the vertices again. The owning context
// has to be current for the destroy calls.
void QVornaGLViewer::LineGeometry::reset() {
  if (vbo.isCreated())
    vbo.destroy();
  if (vao.isCreated())
    vao.destroy();
  vertexCount = 0;
  divisions = -1;
  length = -1.0f;
  builtForSerial = 0;
  created = false;
}

namespace {

// Builders may run before the first initializeGL (dialog slots, the MEG import): then they make
// no GL call, and the first initializeGL builds what they would have.
bool builderContextReady(QVornaGLViewer& v) {
  // A serial of 0 means that initializeGL has not run yet.
  if (v.m_inDestructor || !v.context() || !v.context()->isValid() || v.ctxSerial == 0)
    return false;
  // The context is switched only when another one is current, so a builder called while painting
  // changes nothing. The comparison after it catches a switch that failed.
  if (QOpenGLContext::currentContext() != v.context())
    v.makeCurrentKeepFramebuffer();
  return QOpenGLContext::currentContext() == v.context();
}

} // namespace

// Fills the fiducial mesh with the red marker. It refills existing GL objects, while
// createSubjectFiducialBuffers destroys them and starts anew with a blue marker. Both write
// m_fiducialMesh, so the later of the two calls sets the shape and colour that both fiducial draws
// use.
void QVornaGLViewer::GenFiducialObjectList() {
  if (!builderContextReady(*this))
    return;
  GLMeshBuffers& mesh = m_fiducialMesh;
  const QVorna3dHelpers::MarkerMesh marker = QVorna3dHelpers::fiducialMarkerMesh();
  mesh.color[0] = 1.0f;
  mesh.color[1] = 0.0f;
  mesh.color[2] = 0.0f;
  // The GL names are kept and refilled.
  if (!mesh.vao.isCreated())
    mesh.vao.create();
  if (!mesh.vbo.isCreated())
    mesh.vbo.create();
  if (!mesh.ebo.isCreated())
    mesh.ebo.create();
  mesh.indexCount = int(marker.indices.size());
  mesh.hasNormals = true;
  // A vertex is six floats, position then normal: 6 * 4 = 24 bytes from one to the next, with the
  // normal 3 * 4 = 12 bytes in. The attribute pointers below repeat these numbers and must change
  // with them.
  mesh.strideBytes = 24;
  mesh.normalOffsetBytes = 12;
  mesh.vao.bind();
  QVorna3dHelpers::fillMarkerBuffers(mesh, marker);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(qintptr(12)));
  // The attribute pointers have already recorded this buffer, so releasing it does not disturb the
  // vertex array. Releasing the index buffer at this point would, because that binding belongs to
  // the bound vertex array.
  mesh.vbo.release();
  // The vertex array keeps the index buffer: the fiducial draws bind only the vertex array.
  mesh.vao.release();
  // The draws compare this with ctxSerial and set the attributes up again when the mesh comes from
  // another context.
  mesh.builtForSerial = ctxSerial;
  ++m_fiducialBuilds;
}

void QVornaGLViewer::createSubjectFiducialBuffers() {
  operations << QStringLiteral("createSubjectFiducialBuffers");
  if (!builderContextReady(*this))
    return;
  GLMeshBuffers& mesh = m_fiducialMesh;
  mesh.reset();
  mesh.vao.create();
  mesh.vbo.create();
  mesh.ebo.create();
  const QVorna3dHelpers::MarkerMesh marker = QVorna3dHelpers::subjectFiducialMarkerMesh();
  mesh.vao.bind();
  QVorna3dHelpers::fillMarkerBuffers(mesh, marker);
  // The vertex array has to be released before the index buffer; the other way round it would lose
  // its index buffer and the indexed draws would have nothing to read.
  mesh.vao.release();
  mesh.vbo.release();
  mesh.ebo.release();
  mesh.indexCount = int(marker.indices.size());
  mesh.color[0] = 0.0f;
  mesh.color[1] = 0.0f;
  mesh.color[2] = 1.0f;
  mesh.hasNormals = true;
  mesh.strideBytes = 24;
  mesh.normalOffsetBytes = 12;
  rebindObjectAttributes(mesh);
}

// Uploads the EEG view's head-shape points as packed floats. The old buffers go and the count
// drops to 0 before the points are looked at, so a missing or empty matrix leaves nothing to draw.
void QVornaGLViewer::createSurfacePointBuffers() {
  operations << QStringLiteral("createSurfacePointBuffers");
  if (!builderContextReady(*this))
    return;
  if (m_surfacePointVbo.isCreated())
    m_surfacePointVbo.destroy();
  if (m_surfacePointVao.isCreated())
    m_surfacePointVao.destroy();
  m_surfacePointVao.create();
  m_surfacePointVbo.create();
  m_surfacePointCount = 0;
  // Drawn or not, these buffers belong to this context now.
  m_surfacePointSerial = ctxSerial;
  const arma::mat* points = links.eegView ? &links.eegView->megGeometry.surfacePointMat : nullptr;
  if (!points || points->n_rows < 1 || points->n_cols < 3)
    return;
  std::vector<float> coords;
  coords.reserve(points->n_rows * 3);
  // Armadillo stores a matrix by columns, so the rows are copied one by one to put x, y and z side
  // by side. Two points give 6 floats, or 24 bytes. Columns after the third are ignored.
  for (arma::uword i = 0; i < points->n_rows; ++i)
    coords.insert(coords.end(),
                  {float((*points)(i, 0)), float((*points)(i, 1)), float((*points)(i, 2))});
  m_surfacePointVbo.bind();
  m_surfacePointVbo.setUsagePattern(QOpenGLBuffer::StaticDraw);
  m_surfacePointVbo.allocate(coords.data(), int(coords.size() * sizeof(float)));
  m_surfacePointVbo.release();
  m_surfacePointCount = int(points->n_rows);
  m_surfacePointVao.bind();
  m_surfacePointVbo.bind();
  QOpenGLExtraFunctions* f = context()->extraFunctions();
  f->glEnableVertexAttribArray(0);
  f->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
  // The points have no normals. With the array for attribute 1 off, the shader reads one constant
  // value for all of them.
  f->glDisableVertexAttribArray(1);
  f->glVertexAttrib3f(1, 0.0f, 0.0f, 0.0f);
  m_surfacePointVbo.release();
  m_surfacePointVao.release();
}

// Draws the marker at each standard position. The program in use is noted first and put back at
// the end, so the caller's binding survives.
void QVornaGLViewer::drawFiducials() {
  if (!isRenderable() || !showing(*this, "ShowFiducials") || !m_litProgram ||
      !m_litProgram->isLinked())
    return;
  if (m_fiducialMesh.indexCount < 1)
    return;
  GLint previous = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
  m_litProgram->bind();
  // Vertex arrays are not shared between contexts, so one made in another context cannot be used
  // as it is.
  if (m_fiducialMesh.builtForSerial != ctxSerial)
    rebindObjectAttributes(m_fiducialMesh);
  QOpenGLShaderProgram& p = *m_litProgram;
  setMaterialUniforms(standardMaterial, m_fiducialMesh.color);
  // Uniforms keep their values from draw to draw, so the modes not wanted here are switched off
  // explicitly.
  p.setUniformValue(litUniform("uUseScalarField"), 0);
  p.setUniformValue(litUniform("uUseVertexColor"), 0);
  p.setUniformValue(litUniform("uUseFixedNormal"), 0);
  p.setUniformValue(
      litUniform("uUniformColor"),
      QVector4D(m_fiducialMesh.color[0], m_fiducialMesh.color[1], m_fiducialMesh.color[2], 1.0f));
  const QMatrix4x4 saved = m_model;
  m_fiducialMesh.vao.bind();
  for (const auto& position : standardFiducials) {
    // Each pass starts from the saved matrix, so the offsets do not add up.
    QMatrix4x4 model = saved;
    model.translate(position[0], position[1], position[2]);
    p.setUniformValue(litUniform("uModel"), model);
    p.setUniformValue(litUniform("uNormalMatrix"), (m_view * model).normalMatrix());
    glDrawElements(GL_TRIANGLES, m_fiducialMesh.indexCount, GL_UNSIGNED_INT, nullptr);
  }
  m_fiducialMesh.vao.release();
  m_model = saved;
  glUseProgram(GLuint(previous));
}

// Draws one marker for each row of the subject's fiducial matrix, using the same mesh as the
// standard ones. An empty matrix, or one without three columns, draws nothing.
void QVornaGLViewer::drawSubjectFiducials() {
  if (!isRenderable() || !showing(*this, "ShowFiducials") || !links.eegView || !m_litProgram ||
      !m_litProgram->isLinked())
    return;
  const arma::mat& fiducials = links.eegView->megGeometry.fiducialMat;
  if (fiducials.n_rows < 1 || fiducials.n_cols < 3)
    return;
  if (m_fiducialMesh.indexCount < 1)
    return;
  GLint previous = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
  m_litProgram->bind();
  if (m_fiducialMesh.builtForSerial != ctxSerial)
    rebindObjectAttributes(m_fiducialMesh);
  QOpenGLShaderProgram& p = *m_litProgram;
  setMaterialUniforms(standardMaterial, m_fiducialMesh.color);
  QMatrix4x4 turn;
  turn.rotate(45.0f, 0.0f, 0.0f, 1.0f);
  m_fiducialMesh.vao.bind();
  for (arma::uword i = 0; i < fiducials.n_rows; ++i) {
    QMatrix4x4 model = m_model;
    model.translate(float(fiducials(i, 0)), float(fiducials(i, 1)), float(fiducials(i, 2)));
    // Multiplied on the right, the turn spins the marker about its own centre before it is moved.
    // The other order would swing the position round the z axis: a point at (0.08, 0, 0) would
    // land near (0.057, 0.057, 0).
    model *= turn;
    p.setUniformValue(litUniform("uModel"), model);
    glDrawElements(GL_TRIANGLES, m_fiducialMesh.indexCount, GL_UNSIGNED_INT, nullptr);
    m_lastSubjectFiducialModel = model;
    ++m_subjectFiducialDraws;
  }
  m_fiducialMesh.vao.release();
  glUseProgram(GLuint(previous));
}

void QVornaGLViewer::drawSurfacePoints() {
  if (!isRenderable() || !showing(*this, "ShowHeadShape") || !m_litProgram)
    return;
  // A new context has no buffers of the old one: they are made again from the EEG view's points.
  if (m_surfacePointSerial != ctxSerial)
    createSurfacePointBuffers();
  if (m_surfacePointCount < 1)
    return;
  QOpenGLShaderProgram& p = *m_litProgram;
  p.bind();
  // A constant attribute value is context state and not part of the vertex array, so the one set
  // when the buffers were made may have changed and is set again for this draw.
  context()->functions()->glVertexAttrib3f(1, 0.0f, 0.0f, 0.0f);
  const QMatrix4x4 saved = m_model;
  // The points are drawn in their own coordinates, without the model matrix; the saved one returns
  // at the end.
  m_model.setToIdentity();
  p.setUniformValue(litUniform("uModel"), m_model);
  // Its whole shading state: black points, whatever the previous draw of the frame left.
  p.setUniformValue(litUniform("uUseScalarField"), 0);
  p.setUniformValue(litUniform("uUseVertexColor"), 0);
  p.setUniformValue(litUniform("uUniformColor"), QVector4D(0.0f, 0.0f, 0.0f, 1.0f));
  p.setUniformValue(litUniform("uAmbient"), QVector3D(0, 0, 0));
  p.setUniformValue(litUniform("uDiffuse"), QVector3D(0, 0, 0));
  p.setUniformValue(litUniform("uSpecular"), QVector3D(0, 0, 0));
  p.setUniformValue(litUniform("uShininess"), 1.0f);
  p.setUniformValue(litUniform("uAlpha"), 1.0f);
  GLfloat size = 1.0f;
  // Point size is context state as well; the old size is put back after the draw.
  glGetFloatv(GL_POINT_SIZE, &size);
  glPointSize(3.0f);
  m_surfacePointVao.bind();
  glDrawArrays(GL_POINTS, 0, m_surfacePointCount);
  m_surfacePointVao.release();
  glPointSize(size);
  m_model = saved;
}

// Draws the grid from -halfSize to halfSize on both axes and keeps its vertices between frames,
// uploading them only when the size or the divisions change. Writing the test as !(halfSize >
// 0.0f) also turns away a NaN.
void QVornaGLViewer::draw3dGrid(float halfSize, int divisions) {
  if (!isRenderable() || !showing(*this, "ShowGrid3d") || divisions <= 0 || !(halfSize > 0.0f))
    return;
  LineGeometry& g = m_gridGeometry;
  if (g.builtForSerial != ctxSerial)
    g.reset();
  if (!g.created) {
    g.vao.create();
    g.vbo.create();
    g.builtForSerial = ctxSerial;
    g.created = true;
    g.vao.bind();
    g.vbo.bind();
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    g.vbo.release();
    g.vao.release();
  }
  if (halfSize != g.length || divisions != g.divisions || g.vertexCount < 1) {
    std::vector<float> coords;
    const float s = halfSize;
    for (int i = 0; i <= divisions; ++i) {
      // Maps i to the range from -s to s: with s = 0.15 and 10 divisions, i = 0 gives -0.15, i = 5
      // gives 0 and i = 10 gives 0.15.
      const float e = (float(i) / float(divisions) * 2.0f - 1.0f) * s;
      // Two lines per step: one along y at x = e, one along x at y = e.
      coords.insert(coords.end(), {e, -s, 0, e, s, 0, -s, e, 0, s, e, 0});
    }
    g.vbo.bind();
    g.vbo.setUsagePattern(QOpenGLBuffer::StaticDraw);
    // New storage goes into the same buffer object, so the attribute pointer recorded in the
    // vertex array stays valid.
    g.vbo.allocate(coords.data(), int(coords.size() * sizeof(float)));
    g.vbo.release();
    g.divisions = divisions;
    g.length = halfSize;
    // Ten divisions need 11 lines each way: 22 lines, 44 vertices.
    g.vertexCount = 4 * (divisions + 1);
    ++g.uploads;
  }
  if (g.vertexCount < 1)
    return;
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // The program is linked on first use. If that fails the grid is left out and the next call tries
  // again.
  if (!m_unlitReady) {
    if (!m_unlitProgram || !m_unlitProgram->link())
      return;
    m_unlitReady = m_unlitProgram->isLinked();
  }
  m_unlitProgram->bind();
  const QMatrix4x4 saved = m_model;
  m_model.setToIdentity();
  // A name missing from the table gives location -1, which setUniformValue ignores.
  m_unlitProgram->setUniformValue(m_unlitUniforms.value("uMVP", -1),
                                  m_projection * m_view * m_model);
  if (m_unlitUniforms.value("uUseUniformColor", -1) >= 0)
    m_unlitProgram->setUniformValue(m_unlitUniforms.value("uUseUniformColor"), 1);
  if (m_unlitUniforms.value("uUniformColor", -1) >= 0)
    m_unlitProgram->setUniformValue(m_unlitUniforms.value("uUniformColor"),
                                    QVector4D(0.25f, 0.25f, 0.25f, 1.0f));
  g.vao.bind();
  glDrawArrays(GL_LINES, 0, g.vertexCount);
  g.vao.release();
  m_unlitProgram->release();
  m_model = saved;
}

} // namespace QVornaDockWidgets

namespace QVornaDockWidgets {

// Paints the layers that go with the head, each of the shown draws testing its own menu check,
// then restores the state the next head needs. Contour lines need an active mapper, render type 0
// and no mapping in preparation.
void QVornaGLViewer::paintMapLayers() {
  if (!isRenderable())
    return;
  const bool mapping = mainWindow &&
                       mainWindow->isActionChecked(QStringLiteral("ActivateMapper")) &&
                       !m_preparingMapping;
  if (mapping && m_renderType == 0) {
    glDepthMask(GL_FALSE);
    drawContourLines();
    glDepthMask(GL_TRUE);
  }
  // With depth writes off the layers leave no depth of their own, so they cannot hide one another
  // by distance; where they overlap, the later call covers the earlier one.
  glDepthMask(GL_FALSE);
  drawFiducials();
  drawAxis(0.15f);
  draw3dGrid(0.15f, 10);
  drawSubjectFiducials();
  drawSurfacePoints();
  glDepthMask(GL_TRUE);
  // The head of the next frame is drawn with the state it was set up with.
  glDisable(GL_BLEND);
  // draw3dGrid turns culling off and leaves it off.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  if (m_litProgram)
    m_litProgram->bind();
}

// Measures the box without painting. Its room, flags and margins must stay equal to those in
// paintMapOverlayTexts, or the box will not match the patch on screen.
QRect QVornaGLViewer::noMapNoteBox(const QString& note) {
  if (note.isEmpty())
    return QRect();
  // As paintMapOverlayTexts lays them out, with its white patch around them.
  const QRect room = rect().adjusted(6, 4, -6, -4);
  return QFontMetrics(m_latencyFont, this)
      .boundingRect(room, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, note)
      .adjusted(-3, -2, 3, 2);
}

// Paints either the note or the latency and legend, not both. The records are cleared first, so a
// call that returns early leaves no texts of an earlier frame behind.
void QVornaGLViewer::paintMapOverlayTexts() {
  m_paintedTexts.clear();
  m_lastLatencyText.clear();
  if (!isRenderable() || m_offscreenRendering || !mainWindow || m_preparingMapping)
    return;
  // A head without a map says how to get one, along its bottom edge.
  if (const QString note = noMapNote(); !note.isEmpty()) {
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = m_latencyFont;
    painter.setFont(font);
    painter.setPen(Qt::black);
    // A viewer of 400 by 300 leaves the text a room of 388 by 292.
    const QRect room = rect().adjusted(6, 4, -6, -4);
    const int flags = Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap;
    const QRect box = painter.boundingRect(room, flags, note);
    painter.fillRect(box.adjusted(-3, -2, 3, 2), QColor(255, 255, 255, 220));
    painter.drawText(room, flags, note);
    // The recorded box is that of the text alone, without the margins that noMapNoteBox adds.
    m_paintedTexts.append({box.topLeft(), note, QFontInfo(font).pixelSize(), Qt::black,
                           QFontInfo(font).family(), box});
    return;
  }
  if (!mainWindow->isActionChecked(QStringLiteral("ActivateMapper")))
    return;
  // The painter's rectangles would be culled or hidden by the head's depth.
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  drawLatency();
  drawLegend();
}

// Destroys the map's GL objects, which needs their context to be current, and resets the marks
// that go with them so that the next context starts anew.
void QVornaGLViewer::releaseMapGLObjects() {
  for (GLMeshBuffers* mesh : {&m_axisShaftMesh, &m_axisHeadMesh})
    mesh->reset();
  m_axisMeshesBuilt = false;
  m_axisLabelLines.reset();
  m_gridGeometry.reset();
  if (contourLineVbo.isCreated())
    contourLineVbo.destroy();
  if (contourLineVao.isCreated())
    contourLineVao.destroy();
  m_contourVertexCount = 0;
  if (m_surfacePointVbo.isCreated())
    m_surfacePointVbo.destroy();
  if (m_surfacePointVao.isCreated())
    m_surfacePointVao.destroy();
  // No initialised context has serial 0, so the next drawSurfacePoints finds a mismatch and makes
  // the buffers again.
  m_surfacePointSerial = 0;
  // The next context uploads the colours and builds the lines again.
  m_headColorsDirty = true;
}

} // namespace QVornaDockWidgets
