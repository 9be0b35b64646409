// The head's map colours: value and cut alphas by colour mode, the cover weights, and the upload
// of the per-vertex map value and weight that the lit program bands into colours.
#include "viewer3d/qvornaglviewer.h"

#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornanavigator.h"
#include "mainwindow/qvornamain.h"

#include <QtCore/QDebug>
#include <QtGui/QOpenGLContext>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QRadioButton>

namespace QVornaDockWidgets {

namespace {
double spinValue(const QDoubleSpinBox* box, double fallback) {
  return box ? box->value() : fallback;
}
} // namespace

// Starts from the defaults of ColourSettings and overrides what is available: without a navigator
// the amplitude limits keep their defaults, without the study dialog everything from colorMode on
// does, and a missing spin box keeps its own value through spinValue.
QVorna3dHelpers::ColourSettings QVornaGLViewer::colourSettings() const {
  QVorna3dHelpers::ColourSettings s;
  s.renderType = m_renderType;
  if (links.navigator) {
    s.ampLow = links.navigator->MinAmp;
    s.ampHigh = links.navigator->MaxAmp;
  }
  s.coverEdgeWidth = scalpMaps.m_coverEdgeWidth;
  s.coverBySensorDistance =
      mainWindow && mainWindow->isActionChecked(QStringLiteral("CoverBySensorDistance"));
  const QVornaDialogs::QVornaConfigureStudyDialog* d =
      mainWindow ? mainWindow->configureStudyDialog.data() : nullptr;
  if (!d)
    return s;
  s.colorMode = d->currentColorMode;
  s.nColors = d->nColors;
  s.nColorsSmooth = d->nColorsSmooth;
  s.colorByAmp = d->colorByAmp;
  s.coverRange = d->pColorCoverRange;
  s.edge = spinValue(d->tEdgeWidthSpin, s.edge);
  s.pUpperMax = spinValue(d->pvalueUpperMaxSpin, s.pUpperMax);
  s.pUpperMin = spinValue(d->pvalueUpperMinSpin, s.pUpperMin);
  s.pLowerMin = spinValue(d->pvalueLowerMinSpin, s.pLowerMin);
  s.pLowerMax = spinValue(d->pvalueLowerMaxSpin, s.pLowerMax);
  s.tUpperMax = spinValue(d->upperMaxTSpin, s.tUpperMax);
  s.tUpperMin = spinValue(d->upperMinTSpin, s.tUpperMin);
  s.tLowerMin = spinValue(d->lowerMinTSpin, s.tLowerMin);
  s.tLowerMax = spinValue(d->lowerMaxTSpin, s.tLowerMax);
  s.fUpper = spinValue(d->upperFSpin, s.fUpper);
  s.fLower = spinValue(d->lowerFSpin, s.fLower);
  s.cutRealBot = d->cutRealBot;
  s.cutRealBotXRot = d->cutRealBotXRot;
  return s;
}

// Gives -1 for an index outside the list, which also covers an empty list, so callers test for a
// negative index before they touch CorticalMapList.
int QVornaGLViewer::mapIndexOnShow() const {
  const int index = m_offscreenRendering
                        ? m_exportDataSet
                        : (links.navigator ? links.navigator->currentDataSetIndex : 0);
  return index >= 0 && index < CorticalMapList.size() ? index : -1;
}

int QVornaGLViewer::intervalCount() const {
  // The map of chosen samples has one column.
  if (showsSamples())
    return 1;
  const QVornaIntervalManager* intervals = links.intervalManager;
  if (!intervals)
    return 0;
  if (intervals->customLengthRadio && intervals->customLengthRadio->isChecked())
    return intervals->visibleSpans ? int(intervals->visibleSpans->size()) : 0;
  return intervals->viewSpanCount;
}

void QVornaGLViewer::updateHeadColorAlphas() {
  if (!mainWindow || !mainWindow->configureStudyDialog || !links.navigator ||
      !links.intervalManager || CorticalMapList.isEmpty())
    return;
  const int index = mapIndexOnShow();
  if (index < 0)
    return;
  bool empty = false;
  // Looks at every map instead of stopping at the first empty one, so the log names each of them.
  // A single empty map ends the update, even if another one is on show, and the alphas stay as
  // they were.
  for (int i = 0; i < CorticalMapList.size(); ++i)
    if (CorticalMapList[i].is_empty()) {
      qWarning() << "[update] CorticalMapList[" << i << "] is empty";
      empty = true;
    }
  if (empty)
    return;
  const int column = QVorna3dHelpers::mapColumn(m_displayedInterval, intervalCount());
  if (column < 0)
    return;
  const QVorna3dHelpers::ColourSettings s = colourSettings();
  if (s.colorMode < 0 || s.colorMode > 4)
    return;
  const QVorna3dHelpers::HeadModelTables& model = QVorna3dHelpers::headModel();
  const QVorna3dHelpers::AlphaOutcome out = QVorna3dHelpers::computeHeadAlphas(
      CorticalMapList[index], column, s, model.HeadVertices, model.HeadFaces,
      scalpMaps.m_vertexCoverState, HeadValueAlpha, HeadCutAlpha);
  if (out.ampColorCount >= 0) {
    mainWindow->configureStudyDialog->ampColorCount = out.ampColorCount;
    links.navigator->ampColorRange[0] = s.ampLow;
    links.navigator->ampColorRange[1] = s.ampHigh;
  }
}

// Combines the value, cut and cover weights of one vertex; buildContourLines weights its lines
// with it. An index beyond either alpha table gives 0, while a missing cover weight counts as 1,
// so a head without cover data is not faded.
float QVornaGLViewer::headVertexAlpha(int vertex) const {
  if (vertex < 0 || size_t(vertex) >= HeadValueAlpha.size() ||
      size_t(vertex) >= HeadCutAlpha.size())
    return 0.0f;
  const std::vector<double>& sensor = scalpMaps.m_vertexCoverAlpha;
  const double s = size_t(vertex) < sensor.size() ? sensor[size_t(vertex)] : 1.0;
  return QVorna3dHelpers::combinedAlpha(HeadValueAlpha[size_t(vertex)],
                                        HeadCutAlpha[size_t(vertex)], s);
}

void QVornaGLViewer::updateHeadColor() {
  const bool exporting = m_offscreenRendering;
  if (CorticalMapList.isEmpty()) {
    if (exporting)
      qDebug() << "[updateHeadColor EXPORT] CorticalMapList is empty!";
    return;
  }
  const bool sizeOK = CorticalMapList.first().n_rows == arma::uword(QVorna3dHelpers::kHeadVertices);
  // On screen the work is done when something has marked the colours dirty; an export recolours
  // each time, since it may show another data set than the screen.
  if (!sizeOK || !(m_headColorsDirty || exporting)) {
    if (exporting)
      qDebug() << "[updateHeadColor EXPORT] skipping: sizeOK=" << sizeOK;
    return;
  }
  if (exporting)
    qDebug() << "[updateHeadColor EXPORT] updating colors for GLViewInterval="
             << m_displayedInterval << "CorticalMapList.size=" << CorticalMapList.size();
  updateHeadColorAlphas();
  if (!exporting)
    refreshLegendClipping();
  const int index = mapIndexOnShow();
  const arma::mat* map = index >= 0 ? &CorticalMapList[index] : nullptr;
  // Intervals count from 1 and columns from 0: with 5 intervals, number 3 gives column 2, number 8
  // is held to the last column, 4, and a number below 1 gives column 0.
  const int column =
      m_displayedInterval < 1 ? 0 : std::min(intervalCount(), m_displayedInterval) - 1;
  const std::vector<float> block = QVorna3dHelpers::headColourBlock(
      map, column, HeadValueAlpha, HeadCutAlpha, scalpMaps.m_vertexCoverAlpha);
  const bool current = context() && context() == QOpenGLContext::currentContext();
  if (!m_headColorVbo.isCreated() && current)
    m_headColorVbo.create();
  // Returning here leaves m_headColorsDirty as it was, so a pending change is tried again on a
  // later frame.
  if (!current || !m_headColorVbo.bind()) {
    qWarning() << "[GL] headColorVbo.bind() failed (context?)";
    return;
  }
  m_headColorVbo.setUsagePattern(QOpenGLBuffer::DynamicDraw);
  // renderHead reads this buffer as four packed floats per vertex, 16 bytes, of which the lit
  // shader uses the first as map value and the second as weight.
  m_headColorVbo.allocate(block.data(), int(block.size() * sizeof(float)));
  m_headColorVbo.release();
  m_headColorCount = QVorna3dHelpers::kHeadVertices;
  m_headHasColors = true;
  // renderHead compares this serial with the current one and shows the plain head when they
  // differ.
  colorUploadSerial = ctxSerial;
  ++m_headColorUploads;
  const int mode = colourSettings().colorMode;
  if ((mode == 0 || mode == 1) && m_renderType != 1)
    buildContourLines();
  // Cleared before update(): paintGL calls this method, so the extra frame asked for below must
  // find the flag down, or each frame would ask for another without end.
  m_headColorsDirty = false;
  if (!exporting)
    update();
}

void QVornaGLViewer::GenHeadObjectList() {
  // ctxSerial is 0 until the first initializeGL, which builds the head itself.
  if (m_inDestructor || !context() || !context()->isValid() || ctxSerial == 0)
    return;
  makeCurrentKeepFramebuffer();
  buildHeadBuffers();
}

// Refills the existing buffer for moved vertices with unchanged faces. The buffer name stays the
// same, so the vertex arrays in m_vaoCache remain usable, where buildHeadBuffers has to discard
// them. The layout must match that method's: position then normal, 24 bytes per vertex.
void QVornaGLViewer::uploadHeadVertexBuffer() {
  makeCurrentKeepFramebuffer();
  if (!m_headMesh.vbo.isCreated() || !context() || context() != QOpenGLContext::currentContext())
    return;
  const size_t n = std::min(m_meshVertices.size(), m_meshNormals.size());
  std::vector<float> block;
  block.reserve(n * 6);
  for (size_t i = 0; i < n; ++i) {
    block.insert(block.end(), m_meshVertices[i].begin(), m_meshVertices[i].end());
    block.insert(block.end(), m_meshNormals[i].begin(), m_meshNormals[i].end());
  }
  m_headMesh.vbo.bind();
  m_headMesh.vbo.setUsagePattern(QOpenGLBuffer::DynamicDraw);
  m_headMesh.vbo.allocate(block.data(), int(block.size() * sizeof(float)));
  m_headMesh.vbo.release();
  colorUploadSerial = ctxSerial;
  ++m_headVertexUploads;
}

} // namespace QVornaDockWidgets
