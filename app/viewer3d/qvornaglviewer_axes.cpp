// The coordinate axes of the head model: three lit arrows along +x, +y and +z with the letters
// X, Y and Z in black lines beyond their tips.
#include "viewer3d/qvornaglviewer.h"

#include "mainwindow/qvornamain.h"

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLShaderProgram>

#include <cmath>

namespace QVornaDockWidgets {

namespace {

// One material serves all three arrows. What tells them apart is the tint given to drawAxisArrow,
// which goes into uUniformColor and into setMaterialUniforms.
constexpr LitMaterial arrowMaterial = {{0.35f, 0.35f, 0.35f},
                                       {1.0f, 1.0f, 1.0f},
                                       {0.25f, 0.25f, 0.25f},
                                       {0.0f, 0.0f, 0.0f},
                                       1.0f,
                                       32.0f};

// Lengths below 1e-5 give the zero vector instead of a division by almost nothing, and vectors
// already within 1e-5 of unit length come back unchanged.
QVector3D normalisedOrZero(const QVector3D& v) {
  const float length = v.length();
  if (std::fabs(length) < 1e-5f)
    return {};
  if (std::fabs(length - 1.0f) < 1e-5f)
    return v;
  return v / length;
}

} // namespace

// Builds a unit shaft and a unit head once, both along +z. drawAxisArrow scales and turns them, so
// a new axis length needs no new mesh. The GL calls need a current context, which drawAxis checks
// before calling.
void QVornaGLViewer::buildAxisMeshes() {
  if (m_axisMeshesBuilt)
    return;
  constexpr int steps = 32;
  const auto upload = [this](GLMeshBuffers& mesh, const std::vector<float>& coords,
                             const std::vector<unsigned>& indices) {
    if (!mesh.vao.isCreated())
      mesh.vao.create();
    if (!mesh.vbo.isCreated())
      mesh.vbo.create();
    if (!mesh.ebo.isCreated())
      mesh.ebo.create();
    mesh.vao.bind();
    mesh.vbo.bind();
    mesh.vbo.setUsagePattern(QOpenGLBuffer::StaticDraw);
    mesh.vbo.allocate(coords.data(), int(coords.size() * sizeof(float)));
    // The index buffer is bound while the vertex array is bound and is not released before it,
    // because the vertex array records that binding and glDrawElements depends on it.
    mesh.ebo.bind();
    mesh.ebo.setUsagePattern(QOpenGLBuffer::StaticDraw);
    mesh.ebo.allocate(indices.data(), int(indices.size() * sizeof(unsigned)));
    glEnableVertexAttribArray(0);
    // Each vertex is six floats, position then normal, hence a stride of 24 bytes with the normal
    // at byte 12.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(qintptr(12)));
    mesh.vbo.release();
    mesh.vao.release();
    mesh.indexCount = int(indices.size());
    mesh.builtForSerial = ctxSerial;
    mesh.color[0] = mesh.color[1] = mesh.color[2] = 1.0f;
    mesh.hasNormals = true;
    mesh.strideBytes = 24;
    mesh.normalOffsetBytes = 12;
  };
  std::vector<float> cylinder, cone;
  // The loop includes k == steps, so the seam at angle 0 is stored twice: 33 pairs of vertices,
  // indices 0 to 65. The index loops can then run straight on without wrapping.
  for (int k = 0; k <= steps; ++k) {
    const float theta = float(k) * (1.0f / steps) * 2.0f * float(M_PI);
    const float c = std::cos(theta), s = std::sin(theta);
    cylinder.insert(cylinder.end(), {c, s, -0.5f, c, s, 0.0f, c, s, 0.5f, c, s, 0.0f});
    // The cone has base radius 1 and height 0.6, so its slant normal is proportional to (0.6, 1)
    // in radius and z. The tip is repeated for each step so that every copy carries the normal of
    // its own side.
    const QVector3D n = QVector3D(0.6f * c, 0.6f * s, 1.0f).normalized();
    cone.insert(cone.end(),
                {c, s, 0.0f, n.x(), n.y(), n.z(), 0.0f, 0.0f, 0.6f, n.x(), n.y(), n.z()});
  }
  std::vector<unsigned> cylinderIndices, coneIndices;
  // Triangles run clockwise seen from outside, in the cone as well. drawAxis sets GL_CW to match;
  // changing one without the other would cull the outer faces.
  for (unsigned k = 2; k <= 2 * steps; k += 2)
    cylinderIndices.insert(cylinderIndices.end(), {k - 2, k - 1, k, k - 1, k + 1, k});
  for (unsigned k = 0; k <= 2 * steps - 2; k += 2)
    coneIndices.insert(coneIndices.end(), {k, k + 1, k + 2, k + 2, k + 1, k + 3});
  upload(m_axisShaftMesh, cylinder, cylinderIndices);
  upload(m_axisHeadMesh, cone, coneIndices);
  m_axisMeshesBuilt = true;
  ++m_axisMeshBuilds;
}

// Draws one arrow from the origin of m_model along direction, with its tip at length. The lit
// program must already be bound and its light uniforms set, as drawAxis does.
void QVornaGLViewer::drawAxisArrow(const QVector3D& direction, const QVector3D& colour,
                                   float length) {
  const QVector3D d = normalisedOrZero(direction);
  // The helper vector must not be nearly parallel to d, or the cross product would vanish. For d =
  // (0, 0, 1) the helper is +x, giving x = (0, -1, 0) and y = (1, 0, 0).
  const QVector3D h = std::fabs(d.z()) > 0.9f ? QVector3D(1, 0, 0) : QVector3D(0, 0, 1);
  const QVector3D x = normalisedOrZero(QVector3D::crossProduct(h, d));
  const QVector3D y = QVector3D::crossProduct(d, x);
  // The constructor takes rows, so x, y and d become the columns and mesh +z maps to d. The frame
  // is right-handed, which keeps the triangle winding intact.
  const QMatrix4x4 frame(x.x(), y.x(), d.x(), 0, x.y(), y.y(), d.y(), 0, x.z(), y.z(), d.z(), 0, 0,
                         0, 0, 1);
  QOpenGLShaderProgram& p = *m_litProgram;
  const QMatrix4x4 saved = m_model;
  const float c[3] = {colour.x(), colour.y(), colour.z()};
  const auto draw = [&](GLMeshBuffers& mesh, float offset, float radius, float span) {
    QMatrix4x4 model = saved * frame;
    model.translate(0.0f, 0.0f, offset);
    model.scale(radius, radius, span);
    if (&mesh == &m_axisShaftMesh)
      m_lastArrowShaftModel = model;
    p.setUniformValue(litUniform("uModel"), model);
    // Radius and span are scaled differently, so normals need the inverse transpose; the plain
    // model matrix would tilt those of the cone.
    p.setUniformValue(litUniform("uNormalMatrix"), (m_view * model).normalMatrix());
    p.setUniformValue(litUniform("uUseVertexColor"), 0);
    p.setUniformValue(litUniform("uUseScalarField"), 0);
    p.setUniformValue(litUniform("uUniformColor"), QVector4D(colour, 1.0f));
    setMaterialUniforms(arrowMaterial, c);
    mesh.vao.bind();
    p.setUniformValue(litUniform("uDebugMode"), 0);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    mesh.vao.release();
  };
  // For length 100 the shaft is centred at 41 and spans 82, so it runs from 0 to 82 with radius 1.
  // The head starts at 82 with radius 4.8 and rises 0.6 * 30 = 18, ending at 100.
  draw(m_axisShaftMesh, 0.41f * length, 0.01f * length, 0.82f * length);
  draw(m_axisHeadMesh, 0.82f * length, 0.048f * length, 0.3f * length);
  m_model = saved;
}

// Draws the letters first, then the arrows. It does nothing unless the viewer's own context is
// valid and current and the ShowAxes action is checked.
void QVornaGLViewer::drawAxis(float length) {
  if (!m_glReady || m_shuttingDown || !context() || !context()->isValid() ||
      context() != QOpenGLContext::currentContext() || !mainWindow ||
      !mainWindow->isActionChecked(QStringLiteral("ShowAxes")))
    return;
  if (!m_axisMeshesBuilt)
    buildAxisMeshes();
  if (m_axisShaftMesh.indexCount <= 0 || m_axisHeadMesh.indexCount <= 0)
    return;
  const GLboolean culling = glIsEnabled(GL_CULL_FACE);
  GLint cullMode = GL_BACK, frontFace = GL_CCW;
  glGetIntegerv(GL_CULL_FACE_MODE, &cullMode);
  glGetIntegerv(GL_FRONT_FACE, &frontFace);
  // Puts back the culling state only. Blending stays off and depth testing stays on after the
  // drawing. Each return below this point has to call it.
  const auto restore = [&] {
    if (culling)
      glEnable(GL_CULL_FACE);
    else
      glDisable(GL_CULL_FACE);
    glCullFace(GLenum(cullMode));
    glFrontFace(GLenum(frontFace));
  };
  LineGeometry& letters = m_axisLabelLines;
  // Vertex array objects belong to a single context, so the serial is compared before the created
  // flag is looked at.
  if (letters.builtForSerial != ctxSerial)
    letters.reset();
  if (!letters.created) {
    letters.vao.create();
    letters.vbo.create();
    letters.created = true;
    letters.builtForSerial = ctxSerial;
    letters.vao.bind();
    letters.vbo.bind();
    glEnableVertexAttribArray(0);
    // The buffer is still empty here. The attribute keeps a reference to the buffer itself, so
    // later uploads can refill it without touching the vertex array.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    letters.vbo.release();
    letters.vao.release();
  }
  // The letters are uploaded again only when the length changes. NaN never compares equal, so a
  // NaN length uploads on every call.
  if (length != letters.length || std::isnan(length) || std::isnan(letters.length)) {
    // The letters sit at f, just past the arrow tips, with half height a and half width b. Length
    // 120 gives f = 124.8, a = 4 and b = 3. X and Y stand upright along z, while Z lies in the
    // plane z = f with y as its height.
    const float f = 1.04f * length, a = length / 30.0f, b = length / 40.0f;
    const float letterLines[] = {f,  b,  -a, f, -b, a,  f,  -b, -a, f,  b,  a, // X
                                 b,  f,  a,  0, f,  0,  -b, f,  a,  0,  f,  0, // Y
                                 0,  f,  0,  0, f,  -a,                        //
                                 -b, a,  f,  b, a,  f,  b,  a,  f,  -b, -a, f, // Z
                                 -b, -a, f,  b, -a, f};
    letters.vbo.bind();
    letters.vbo.setUsagePattern(QOpenGLBuffer::DynamicDraw);
    letters.vbo.allocate(letterLines, int(sizeof(letterLines)));
    letters.vbo.release();
    // 48 floats make 16 points, or 8 line segments: two for X, three for Y and three for Z.
    letters.vertexCount = 16;
    letters.length = length;
    ++letters.uploads;
  }
  if (letters.vertexCount > 0 && letters.vertexCount % 2 == 0) {
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The program is linked on first use. If that fails, the arrows are skipped too.
    if (!m_unlitReady && (!m_unlitProgram || !m_unlitProgram->link())) {
      restore();
      return;
    }
    m_unlitReady = m_unlitProgram->isLinked();
    m_unlitProgram->bind();
    const QMatrix4x4 saved = m_model;
    // The letters use only projection and view. m_model is put back afterwards because the arrow
    // matrices start from it.
    m_model.setToIdentity();
    m_unlitProgram->setUniformValue(m_unlitUniforms.value("uMVP", -1),
                                    m_projection * m_view * m_model);
    if (m_unlitUniforms.value("uUseUniformColor", -1) >= 0)
      m_unlitProgram->setUniformValue(m_unlitUniforms.value("uUseUniformColor"), 1);
    if (m_unlitUniforms.value("uUniformColor", -1) >= 0)
      m_unlitProgram->setUniformValue(m_unlitUniforms.value("uUniformColor"),
                                      QVector4D(0, 0, 0, 1));
    letters.vao.bind();
    glDrawArrays(GL_LINES, 0, letters.vertexCount);
    letters.vao.release();
    m_unlitProgram->release();
    m_model = saved;
  }
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  // Matches the clockwise winding from buildAxisMeshes, so culling back faces removes the inner
  // sides.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  if (!m_litReady && (!m_litProgram || !m_litProgram->link())) {
    restore();
    return;
  }
  m_litReady = m_litProgram->isLinked();
  GLint previous = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
  m_litProgram->bind();
  QOpenGLShaderProgram& p = *m_litProgram;
  p.setUniformValue(litUniform("uUseFixedNormal"), 0);
  p.setUniformValue(litUniform("uTwoSided"), 0);
  p.setUniformValue(litUniform("uLightAmbient"), QVector3D(1, 1, 1) * m_ambientLight);
  p.setUniformValue(litUniform("uLightDiffuse"), QVector3D(1, 1, 1) * m_diffuseLight);
  p.setUniformValue(litUniform("uLightSpecular"), QVector3D(1, 1, 1) * m_specularLight);
  p.setUniformValue(litUniform("uLightDir"), QVector3D(0, 0, 1));
  const QVector3D arrows[3][2] = {{{1, 0, 0}, {1.0f, 0.7f, 0.7f}},
                                  {{0, 1, 0}, {0.7f, 1.0f, 0.7f}},
                                  {{0, 0, 1}, {0.7f, 0.7f, 1.0f}}};
  for (const auto& [direction, colour] : arrows) {
    for (GLMeshBuffers* mesh : {&m_axisShaftMesh, &m_axisHeadMesh})
      if (mesh->builtForSerial != ctxSerial)
        rebindObjectAttributes(*mesh);
    drawAxisArrow(direction, colour, length);
  }
  glUseProgram(GLuint(previous));
  restore();
}

} // namespace QVornaDockWidgets
