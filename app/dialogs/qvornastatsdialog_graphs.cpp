// The statistics dialog's "Graph": checks of the group order, then the graph drawn in the program
// and shown on the statistics tab.
#include "dialogs/qvornastatsdialog.h"

#include "document/qvornastatsview.h"
#include "mainwindow/qvornamain.h"
#include "plot/qvornafigure.h"
#include "shell/userdialogs.h"
#include "statistics/statsgraphs.h"

#include <QtCore/QDebug>

namespace QVornaDialogs {

void QVornaStatsDialog::OnGraphs() {
  QVornaMainWindow::QVornaStatsView::removeNumberedSvgFiles(design->SvgFile);
  const int n = groupingList->count();
  if (n == 0) {
    refuse(tr("Select as a minimum one grouping factor!"));
    return;
  }
  const QString& backend = design->StatisticsBackend;
  if (backend == QLatin1String("embeddedR") || backend == QLatin1String("RviaRserve")) {
    // The R plotting commands belong to the R engine's own issue.
    qDebug() << "R graphs are not available for the backend" << backend;
    return;
  }
  if (n >= 5) {
    refuse(tr("Only a maximum of 4 grouping factors are supported for plotting!"));
    return;
  }
  drawGraphs();
}

void QVornaStatsDialog::drawGraphs() {
  using namespace QVornaDataProcessing;
  DataFrame table;
  QString error;
  if (!readDataFrame(&table, &error, design->DataFile)) {
    qDebug() << "error reading data frame:" << error;
    refuse(error);
    return;
  }
  labelFactorLevels(table, betweenFactors, withinFactors);

  StatsGraphRequest request;
  for (int k = 0; k < groupingList->count(); ++k)
    request.factors << groupingList->item(k)->text();
  request.bars = plotTypeCombo->currentText() == QLatin1String("bar");
  request.errorBars = errorBarCheck->isChecked();
  request.errorBarType = errorBarTypeCode(errorBarTypeCombo->currentText());
  request.colourMap = colourMapIndex(colormapButton->currentText());
  if (request.factors.size() >= 3)
    request.layerPanels = design->nCellsOfFactor(request.factors[2]);
  if (request.factors.size() >= 4)
    request.stackPanels = design->nCellsOfFactor(request.factors[3]);

  // Drawn off screen: the figure is only the painter of the SVG file.
  auto figure = std::make_unique<QVornaPlot::QVornaFigure>(this);
  figure->setAttribute(Qt::WA_DontShowOnScreen);
  figure->show();
  if (!drawStatsGraphs(*figure, table, request, &error)) {
    refuse(error);
    return;
  }
  figure->update();
  figure->save(design->SvgFile, QStringLiteral("SVG"));
  figure.reset();

  QVornaMainWindow::QVornaStatsView* view = links.statsView;
  if (!view && links.mainWindow)
    view = links.mainWindow->statsView;
  if (view)
    view->showSvgFile(design->SvgFile);
}

} // namespace QVornaDialogs
