// The colour legend picture of a picture series, painted from the current colour settings.
#include "viewer3d/qvornaglviewer.h"

#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornanavigator.h"
#include "mainwindow/qvornamain.h"

#include <QtWidgets/QDoubleSpinBox>

#include <cmath>

namespace QVornaDockWidgets {

namespace {

double spinValue(const QObject* dialog, const char* name, double fallback) {
  const auto* spin = dialog ? dialog->findChild<QDoubleSpinBox*>(QLatin1String(name)) : nullptr;
  return spin ? spin->value() : fallback;
}

} // namespace

QVorna3dHelpers::LegendPictureInput QVornaGLViewer::legendPictureInput() const {
  QVorna3dHelpers::LegendPictureInput in;
  const QVornaMainWindow::QVornaMain* window = mainWindow.data();
  const QVornaDialogs::QVornaConfigureStudyDialog* dialog =
      window ? window->configureStudyDialog.data() : nullptr;
  if (window) {
    const QAction* modes[] = {window->actionNColor, window->actionColorByAmp, window->actionPColor,
                              window->actionTColor, window->actionFColor};
    for (int i = 0; i < 5; ++i)
      if (modes[i] && modes[i]->isChecked())
        in.colorMode = i;
    in.flip = window->actionFlipColorMap && window->actionFlipColorMap->isChecked();
    in.nColorOutline = window->actionNColor && window->actionNColor->isChecked();
    in.dataType = window->currentDataType();
  }
  in.colormap = m_colormap;
  in.nColors = dialog ? dialog->nColors : m_nColors;
  // The by-amplitude bands and range the head colouring wrote last.
  in.ampColorCount = dialog ? dialog->ampColorCount : in.nColors;
  if (links.navigator) {
    in.ampMin = links.navigator->MinAmp;
    in.ampMax = links.navigator->MaxAmp;
  }
  in.ampRangeLow = in.ampMin;
  in.ampRangeHigh = in.ampMax;
  if (links.navigator && links.navigator->ampColorRange[0] != links.navigator->ampColorRange[1]) {
    in.ampRangeLow = links.navigator->ampColorRange[0];
    in.ampRangeHigh = links.navigator->ampColorRange[1];
  }
  in.coverRange = spinValue(dialog, "pcolorCoverRangeSpin", in.coverRange);
  in.pUpperMax = spinValue(dialog, "pvalueUpperMaxSpin", in.pUpperMax);
  in.pUpperMin = spinValue(dialog, "pvalueUpperMinSpin", in.pUpperMin);
  in.pLowerMin = spinValue(dialog, "pvalueLowerMinSpin", in.pLowerMin);
  in.pLowerMax = spinValue(dialog, "pvalueLowerMaxSpin", in.pLowerMax);
  in.tUpperMax = spinValue(dialog, "upperMaxTSpin", in.tUpperMax);
  in.tUpperMin = spinValue(dialog, "upperMinTSpin", in.tUpperMin);
  in.tLowerMin = spinValue(dialog, "lowerMinTSpin", in.tLowerMin);
  in.tLowerMax = spinValue(dialog, "lowerMaxTSpin", in.tLowerMax);
  // The picture's P and T edges follow the head's edge width, as the on-screen legend does.
  in.tEdgeWidth = spinValue(dialog, "tEdgeWidthSpin", in.tEdgeWidth);
  in.upperF = spinValue(dialog, "upperFSpin", in.upperF);
  in.lowerF = spinValue(dialog, "lowerFSpin", in.lowerF);
  in.renderType = m_renderType;
  in.cover = m_coverColor;
  return in;
}

QPixmap QVornaGLViewer::renderLegendPixmap(int w, int h, bool vertical, double scale) {
  // The layout's bar, margins and 20-point texts are sized for a picture of at least 400 x 300:
  // a smaller tile gets that picture shrunk to it, not texts as large as the tile.
  const double design = QVorna3dHelpers::legendPictureDesignFactor(w, h);
  const int layoutWidth = int(std::lround(w * design)), layoutHeight = int(std::lround(h * design));
  const double ratio = scale > 1.0 ? scale : 1.0;
  QPixmap picture = QVorna3dHelpers::paintLegendPicture(
      QVorna3dHelpers::legendPictureLayout(legendPictureInput(), layoutWidth, layoutHeight,
                                           vertical),
      layoutWidth, layoutHeight, vertical, ratio / design);
  picture.setDevicePixelRatio(ratio);
  return picture;
}

} // namespace QVornaDockWidgets
