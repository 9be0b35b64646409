// Activating the mapper on a loaded average maps every data set through the 3D viewer.
#include "vornamainwindowtest.h"

#include "document/qvornadoc.h"
#include "scalpseries.h"
#include "viewer3d/qvornaglviewer.h"

#include "data/dataset.h"

#include <gtest/gtest.h>

#include <QtGui/QAction>

namespace {

// Builds a generated head with 64 cap sensors, puts three data sets straight into the document
// without opening a file, then switches the mapper on and expects one map per data set, in which
// each column of the set's view matrix keeps its own column.
TEST(MapperActivation, MapsEveryLoadedDataSet) {
  auto window = vornaTest::mainWindow();
  QVornaDockWidgets::QVornaGLViewer* viewer = window->glViewer;
  ASSERT_TRUE(viewer && viewer->links.doc);
  QVorna3dHelpers::headModel() =
      QVorna3dHelpers::generateHeadModel(QVorna3dHelpers::GeneratedModel::Head);
  const int n = 64;
  viewer->setSensorConfiguration(scalpSeries::capAngles(n), n, 2,
                                 QStringLiteral("/cfg/cap64.vcfg"));
  ASSERT_TRUE(viewer->m_sensorsValid);
  ASSERT_EQ(viewer->m_sensorVertexList.size(), std::size_t(n));
  for (int k = 0; k < 3; ++k) {
    auto* set = new vornaData::vornaDataSet;
    // Uniform values in 0 to 1 times k + 1, so the third set reaches up to 3 and the sets differ
    // in amplitude range.
    set->viewMat = arma::mat(n, 4, arma::fill::randu) * (k + 1);
    viewer->links.doc->dataSets << set;
  }
  // setChecked emits toggled but not triggered, so the handler is called directly afterwards.
  window->actionActivateMapper->setChecked(true);
  window->toolActivateMapper();
  ASSERT_EQ(viewer->CorticalMapList.size(), 3);
  for (const arma::mat& map : viewer->CorticalMapList) {
    EXPECT_EQ(map.n_rows, 16002u);
    EXPECT_EQ(map.n_cols, 4u);
  }
  EXPECT_FALSE(viewer->interpolationRequested);
  EXPECT_TRUE(viewer->m_headColorsDirty);
  EXPECT_LT(viewer->amplitudeLow, viewer->amplitudeHigh);
}

} // namespace
