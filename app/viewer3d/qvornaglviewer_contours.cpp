// The contour lines of the map on show at its band boundaries, and their draw.
#include "viewer3d/qvornaglviewer.h"

#include "viewer3d/contourdraw.h"
#include "viewer3d/contourvisibility.h"

#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornanavigator.h"
#include "mainwindow/qvornamain.h"

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLShaderProgram>

#include <cmath>

namespace QVornaDockWidgets {

namespace {

bool cullHiddenContours = true;
bool mergeShortContours = true;

// What the draw keeps between frames to draw fewer segments: the lines as built, with their
// faces' normals, and what the buffer was last filled for. A child of the viewer, so it lives as
// long as the viewer does.
class ContourDrawState : public QObject {
public:
  explicit ContourDrawState(QObject* parent) : QObject(parent) {}
  QVorna3dHelpers::ContourGeometry geometry;
  bool bufferHoldsAll = true; // the buffer holds every built vertex
  bool refill = true;         // built anew since the buffer was last filled for a view
  QMatrix4x4 mvp;
  int viewportWidth = 0, viewportHeight = 0;
  bool culled = false, merged = false;
  int drawnCount = 0;
  std::vector<float> visible, chords;
};

ContourDrawState& contourDrawState(QObject& viewer) {
  for (QObject* child : viewer.children())
    if (auto* state = dynamic_cast<ContourDrawState*>(child))
      return *state;
  return *new ContourDrawState(&viewer);
}

} // namespace

void setHiddenContourCulling(bool on) { cullHiddenContours = on; }
void setShortContourMerging(bool on) { mergeShortContours = on; }

void QVornaGLViewer::buildContourLines() {
  ++m_contourBuilds;
  ContourDrawState& state = contourDrawState(*this);
  state.geometry = {};
  // Until filled below (or by the draw) the buffer holds none of these lines.
  state.refill = true;
  state.bufferHoldsAll = false;
  std::vector<float>& vertices = state.geometry.vertices;
  const QVorna3dHelpers::ColourSettings s = colourSettings();
  const bool known =
      mainWindow && mainWindow->configureStudyDialog && links.navigator && links.intervalManager;
  const int index = mapIndexOnShow();
  // The working positions are refreshed wherever they change (model, projection): the lines
  // are made on them as they stand.
  if (known && (s.colorMode == 0 || s.colorMode == 1) && index >= 0) {
    const arma::mat& map = CorticalMapList[index];
    if (map.n_rows >= 1 && map.n_cols >= 1) {
      int column = m_displayedInterval < 1
                       ? 0
                       : (m_displayedInterval > intervalCount() ? std::max(intervalCount() - 1, 0)
                                                                : m_displayedInterval - 1);
      column = std::min(column, int(map.n_cols) - 1);
      const int rows = int(std::min<arma::uword>(map.n_rows, QVorna3dHelpers::kHeadVertices));
      std::vector<float> values(size_t(QVorna3dHelpers::kHeadVertices), 0.0f);
      for (int i = 0; i < rows; ++i)
        values[size_t(i)] = float(map(size_t(i), size_t(column)));
      std::vector<float> weights(static_cast<size_t>(QVorna3dHelpers::kHeadVertices));
      for (int i = 0; i < QVorna3dHelpers::kHeadVertices; ++i)
        weights[size_t(i)] = headVertexAlpha(i);
      state.geometry = QVorna3dHelpers::contourGeometry(
          m_meshVertices, QVorna3dHelpers::headModel().HeadFaces, values, rows, weights,
          QVorna3dHelpers::contourLevels(s), m_planarProjection);
    }
  }
  m_contourVertexCount = int(vertices.size() / 7);
  state.drawnCount = m_contourVertexCount;
  if (!context() || context() != QOpenGLContext::currentContext())
    return;
  if (!contourLineVao.isCreated())
    contourLineVao.create();
  if (!contourLineVbo.isCreated())
    contourLineVbo.create();
  contourLineVao.bind();
  contourLineVbo.bind();
  contourLineVbo.setUsagePattern(QOpenGLBuffer::DynamicDraw);
  // The draw fills the buffer with what it draws of the lines (all of them once both reductions
  // are off), so the whole set is not copied to the driver only to be replaced.
  const bool drawFills = cullHiddenContours || mergeShortContours;
  state.bufferHoldsAll = !drawFills;
  contourLineVbo.allocate(drawFills ? nullptr : vertices.data(),
                          drawFills ? 0 : int(vertices.size() * sizeof(float)));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 28, nullptr);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 28, reinterpret_cast<const void*>(qintptr(12)));
  contourLineVao.release();
  contourLineVbo.release();
}

void QVornaGLViewer::drawContourLines() {
  if (!isRenderable() || m_contourVertexCount < 1 || !contourLineVao.isCreated())
    return;
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  if (!m_unlitReady) {
    if (!m_unlitProgram || !m_unlitProgram->link())
      return;
    m_unlitReady = m_unlitProgram->isLinked();
  }
  // On the closed head (not in the flat view) the segments turned away from the eye are hidden by
  // the head, and runs of segments far under a pixel show the same as chords: the buffer holds
  // what is left, refilled when the view changes.
  ContourDrawState& state = contourDrawState(*this);
  const bool complete = state.geometry.vertices.size() / 7 == size_t(m_contourVertexCount);
  const bool cull = complete && cullHiddenContours && state.geometry.closedOutward &&
                    m_planarProjection <= 0.0f && m_headMesh.indexCount > 0;
  const bool merge = complete && mergeShortContours;
  if (cull || merge) {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const QMatrix4x4 mvp = m_projection * m_view * m_model;
    if (state.refill || state.bufferHoldsAll || mvp != state.mvp ||
        viewport[2] != state.viewportWidth || viewport[3] != state.viewportHeight ||
        cull != state.culled || merge != state.merged) {
      const std::vector<float>* drawn = &state.geometry.vertices;
      if (cull) {
        const QVector3D eye = (m_view * m_model).inverted().map(QVector3D(0.0f, 0.0f, 0.0f));
        QVorna3dHelpers::copyVisibleContourSegments(state.geometry, {eye.x(), eye.y(), eye.z()},
                                                    state.visible);
        drawn = &state.visible;
      }
      if (merge) {
        QVorna3dHelpers::ContourScreen screen;
        std::copy(mvp.constData(), mvp.constData() + 16, screen.mvp.begin());
        screen.width = float(viewport[2]);
        screen.height = float(viewport[3]);
        QVorna3dHelpers::mergeShortContourSegments(*drawn, screen, state.chords);
        drawn = &state.chords;
      }
      contourLineVbo.bind();
      contourLineVbo.allocate(drawn->data(), int(drawn->size() * sizeof(float)));
      contourLineVbo.release();
      state.drawnCount = int(drawn->size() / 7);
      state.mvp = mvp;
      state.viewportWidth = viewport[2];
      state.viewportHeight = viewport[3];
      state.culled = cull;
      state.merged = merge;
      state.bufferHoldsAll = false;
      state.refill = false;
    }
  } else if (!state.bufferHoldsAll) {
    contourLineVbo.bind();
    contourLineVbo.allocate(state.geometry.vertices.data(),
                            int(state.geometry.vertices.size() * sizeof(float)));
    contourLineVbo.release();
    state.drawnCount = m_contourVertexCount;
    state.bufferHoldsAll = true;
    state.refill = false;
  }
  const int count = state.bufferHoldsAll ? m_contourVertexCount : state.drawnCount;
  if (count > 0) {
    m_unlitProgram->bind();
    m_unlitProgram->setUniformValue(m_unlitUniforms.value("uMVP", -1),
                                    m_projection * m_view * m_model);
    if (m_unlitUniforms.value("uUseUniformColor", -1) >= 0)
      m_unlitProgram->setUniformValue(m_unlitUniforms.value("uUseUniformColor"), 0);
    contourLineVao.bind();
    glDrawArrays(GL_LINES, 0, count);
    contourLineVao.release();
    m_unlitProgram->release();
  }
  glDisable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

} // namespace QVornaDockWidgets
