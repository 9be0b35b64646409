// The contour lines of the map on show at its band boundaries, and their draw.
#include "viewer3d/qvornaglviewer.h"

#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornanavigator.h"
#include "mainwindow/qvornamain.h"

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLShaderProgram>

#include <cmath>

namespace QVornaDockWidgets {

void QVornaGLViewer::buildContourLines() {
  ++m_contourBuilds;
  std::vector<float> vertices;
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
      std::vector<float> weights(size_t(QVorna3dHelpers::kHeadVertices));
      for (int i = 0; i < QVorna3dHelpers::kHeadVertices; ++i)
        weights[size_t(i)] = headVertexAlpha(i);
      vertices = QVorna3dHelpers::contourVertices(
          m_meshVertices, QVorna3dHelpers::headModel().HeadFaces, values, rows, weights,
          QVorna3dHelpers::contourLevels(s), m_planarProjection);
    }
  }
  m_contourVertexCount = int(vertices.size() / 7);
  if (!context() || context() != QOpenGLContext::currentContext())
    return;
  if (!contourLineVao.isCreated())
    contourLineVao.create();
  if (!contourLineVbo.isCreated())
    contourLineVbo.create();
  contourLineVao.bind();
  contourLineVbo.bind();
  contourLineVbo.setUsagePattern(QOpenGLBuffer::DynamicDraw);
  contourLineVbo.allocate(vertices.data(), int(vertices.size() * sizeof(float)));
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
  m_unlitProgram->bind();
  m_unlitProgram->setUniformValue(m_unlitUniforms.value("uMVP", -1),
                                  m_projection * m_view * m_model);
  if (m_unlitUniforms.value("uUseUniformColor", -1) >= 0)
    m_unlitProgram->setUniformValue(m_unlitUniforms.value("uUseUniformColor"), 0);
  contourLineVao.bind();
  glDrawArrays(GL_LINES, 0, m_contourVertexCount);
  contourLineVao.release();
  m_unlitProgram->release();
  glDisable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

} // namespace QVornaDockWidgets
