// The statistics dialog's "Graph": checks of the group order, then the graph drawn by R (the
// engine program's test plot, or the plot script over Rserve, which the statistics thread shows
// when R has written it) or drawn in the program and shown on the statistics tab.
#include "dialogs/qvornastatsdialog.h"

#include "document/qvornastatsview.h"
#include "mainwindow/qvornamain.h"
#include "plot/qvornafigure.h"
#include "shell/applicationsettings.h"
#include "shell/userdialogs.h"
#include "statistics/rgraphcommands.h"
#include "statistics/statsgraphs.h"

#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>

Q_LOGGING_CATEGORY(statsGraphLog, "vorna")

namespace QVornaDialogs {

void QVornaStatsDialog::OnGraphs() {
  QVornaMainWindow::QVornaStatsView::removeNumberedSvgFiles(design->SvgFile);
  const int n = groupingList->count();
  const QString& backend = design->StatisticsBackend;
  if (backend == QLatin1String("embeddedR")) {
    if (n == 0) {
      refuse(tr("Select as a minimum one grouping factor!"));
      return;
    }
    const QStringList commands = QVornaDataProcessing::embeddedRGraphCommands();
    qCDebug(statsGraphLog) << commands;
    Q_EMIT newStatsDialogTask(commands, QStringLiteral("RGraph"));
    return;
  }
  if (backend == QLatin1String("RviaRserve")) {
    // The thread shows the file once R has written it: an old one must not pass for the new.
    if (QFile::exists(design->SvgFile))
      QFile::remove(design->SvgFile);
  }
  if (n == 0) {
    refuse(tr("Select as a minimum one grouping factor!"));
    return;
  }
  if (n >= 5) {
    refuse(tr("Only a maximum of 4 grouping factors are supported for plotting!"));
    return;
  }
  if (backend == QLatin1String("RviaRserve")) {
    sendRserveGraph();
    return;
  }
  drawGraphs();
}

void QVornaStatsDialog::sendRserveGraph() {
  QVornaDataProcessing::RGraphOptions options;
  for (int k = 0; k < groupingList->count(); ++k)
    options.groupingFactors << groupingList->item(k)->text();
  options.svgFile = design->SvgFile;
  options.plotType = plotTypeCombo->currentText();
  options.colorMap = colormapButton->currentText();
  options.errorBars = errorBarCheck->isChecked();
  options.errorBarType = errorBarTypeCombo->currentText();
  if (const ApplicationSettings* settings = QVornaMainWindow::settingsRecordOf(links.mainWindow))
    options.utilFolder = settings->resourcePath;
  QString badName;
  const QStringList commands = QVornaDataProcessing::rserveGraphCommands(options, &badName);
  if (commands.isEmpty()) {
    // R's table reader renames columns whose names are not syntactic, and the ANOVA's model
    // formula names the factors: anything else would not find its column.
    refuse(tr("The factor name \"%1\" is not a valid R name: a name consists of letters "
              "(a-z, A-Z), digits, \".\" and \"_\" and starts with a letter or a \".\" that "
              "is not followed by a digit.")
               .arg(badName));
    return;
  }
  Q_EMIT newStatsDialogTask(commands, QStringLiteral("RGraph"));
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
