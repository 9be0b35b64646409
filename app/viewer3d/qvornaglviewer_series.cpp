// Picture series: one transparent picture per interval and data set, tiled with captions,
// data-set names and a colour bar on the main window's 3D view.
#include "viewer3d/qvornaglviewer.h"

#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornamapper.h"
#include "docks/qvornanavigator.h"
#include "document/qvorna3dview.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/userdialogs.h"
#include "viewer3d/pictureseries.h"

#include <QtCore/QTimer>
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGraphicsPixmapItem>
#include <QtWidgets/QGraphicsTextItem>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>

#include <cmath>

namespace QVornaDockWidgets {

namespace {

bool checked(const QAbstractButton* button) { return button && button->isChecked(); }

} // namespace

void QVornaGLViewer::renderGraphPictures(unsigned graphType) {
  operations << QStringLiteral("renderGraphPictures %1").arg(graphType);
  // Without a GL context every tile would be empty: the 3D view keeps what it shows.
  if (!m_glReady)
    return;
  QVornaMainWindow::QVornaMain* window = mainWindow.data();
  QVornaDialogs::QVornaConfigureStudyDialog* dialog =
      window ? window->configureStudyDialog.data() : nullptr;
  QVornaMainWindow::QVorna3dView* view = links.view3d.data();
  // A series needs the collaborators the main window hands over after start-up.
  if (!window || !dialog || !view || !dialog->rowsSubPlotSpin)
    return;
  const int type = int(graphType);
  // The "3d view" tab; found by its content, since a GUI mode may put a page before it.
  if (QTabWidget* tabs = window->centralTabWidget) {
    int page = 1;
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->widget(i)->isAncestorOf(view))
        page = i;
    tabs->setCurrentIndex(page);
  }

  m_dataSetsRowMajor = checked(dialog->rowMajorRadioDataSets) ? 1 : 0;
  m_timingRowMajor = checked(dialog->rowMajorRadioTiming) ? 1 : 0;
  const bool stacked = m_dataSetsRowMajor == 1;
  bool customIntervals = false;
  int intervals = 0;
  if (QVornaIntervalManager* manager = links.intervalManager.data()) {
    customIntervals = checked(manager->customLengthRadio);
    intervals = customIntervals ? int(manager->DefIntervals.size()) : manager->NIntervals;
  }
  const int captionMode = 0;
  const int documentDataSets = links.doc ? int(links.doc->dataSets.size()) : 0;
  const bool manual = checked(dialog->manualSubPlotArrCheck);

  if (mapper)
    mapper->startBusy();
  if (!m_offscreenRendering)
    update();

  const QVorna3dHelpers::GraphSeriesPlan plan = QVorna3dHelpers::planGraphSeries(
      type, intervals, documentDataSets, stacked, manual, dialog->rowsSubPlotSpin->value(),
      dialog->columnsSubPlotSpin->value());
  // A series of intervals needs the interval maps; one picture per data set shows the map on
  // show, of chosen samples too.
  if (plan.picturesPerSet > 1 && showsSamples())
    showIntervalMaps();
  // Nothing to show without a data set: no tiles, no bar.
  if (plan.dataSets <= 0 || plan.picturesPerSet <= 0) {
    if (mapper)
      mapper->hideBusy();
    return;
  }
  if (plan.writeSpins) {
    dialog->rowsSubPlotSpin->setValue(plan.rows);
    dialog->columnsSubPlotSpin->setValue(plan.columns);
  }
  if (plan.ask) {
    const auto answer = QVornaUi::showMessage(
        window, QMessageBox::Question, tr("Map series"),
        tr("With the given interval settings and datasets, VORNA will\ncreate more than 60 "
           "plots - this may take a while.\nDo you wish to continue?"),
        QString(), QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    if (answer != QMessageBox::Ok) {
      if (mapper)
        mapper->hideBusy();
      return;
    }
  }

  const bool overlap = checked(dialog->allowBackgroundOverlapCheck);
  const int verticalPercent = dialog->backgroundOverlapVerticalSpin->value();
  const int horizontalPercent = dialog->backgroundOverlapHorizontalSpin->value();
  view->setTileLayout(plan.picturesPerSet, plan.dataSets, plan.totalColumns, plan.totalRows,
                      plan.cellValue, overlap, verticalPercent, horizontalPercent);
  view->removeAllItems();
  const int w = width(), h = height();
  const QSize scene = QVorna3dHelpers::graphSceneSize(w, h, plan.totalColumns, plan.totalRows,
                                                      overlap, verticalPercent, horizontalPercent);
  view->setSceneSize(scene.width(), scene.height());
  // Pictures at the resolution the view will show them at: a small viewer and a large 3D view
  // would otherwise enlarge every tile and the legend's text into blocks.
  const double scale =
      QVorna3dHelpers::seriesPixelScale(scene, view->viewport()->size(), view->devicePixelRatioF());
  const QSize pictureSize(int(std::lround(w * scale)), int(std::lround(h * scale)));
  const QPixmap colourBar = renderLegendPixmap(w, h, !stacked, scale);

  const bool latency = window->isActionChecked(QStringLiteral("Latency"));
  const bool names = window->isActionChecked(QStringLiteral("DataSetNames3d"));
  const bool bar = window->isActionChecked(QStringLiteral("Colorbar"));
  // The caption sits inside the tile's top edge: the head fills the tile below it.
  const float captionReserve =
      latency && h > 0 ? std::min(float(QFontMetrics(font()).height() + 8) / float(h), 0.4f) : 0.0f;
  m_offscreenRendering = true;
  int visited = 0;
  for (int ds = 0; ds < plan.dataSets; ++ds) {
    const bool current = type == 0 || type == 2 || type == 4;
    m_exportDataSet = current && links.navigator ? links.navigator->currentDataSetIndex : ds;
    const std::vector<QPoint> cells = QVorna3dHelpers::graphCellOrder(
        ds, plan.rows, plan.columns, stacked, m_timingRowMajor == 1);
    int k = 0;
    for (const QPoint& cell : cells) {
      ++k;
      if (k <= plan.picturesPerSet) {
        m_displayedInterval = k;
        m_headColorsDirty = true;
        QPixmap picture =
            QPixmap::fromImage(renderTransparentSnapshot(pictureSize, true, captionReserve));
        picture.setDevicePixelRatio(scale);
        const QString caption = latency ? latencyText(customIntervals, captionMode, k) : QString();
        view->addCaptionedPixmap(cell.x(), cell.y(), picture, caption, w, h);
      }
      ++visited;
      if (mapper)
        mapper->setBusyValue(100 * visited / plan.progressTotal);
    }
    if (names) {
      QGraphicsTextItem* item = createDataSetNameItem(stacked, type);
      view->placeTextItem(item, w, h, stacked ? 1 : 0, stacked ? ds * plan.rows : ds * plan.columns,
                          0);
    }
  }
  m_offscreenRendering = false;
  QGraphicsPixmapItem* barItem = nullptr;
  if (bar) {
    view->addPixmapItem(colourBar, w, h, stacked ? 0 : 1);
    barItem = view->pixmapItems.isEmpty() ? nullptr : view->pixmapItems.last();
  }
  if (const auto margins = QVorna3dHelpers::graphSceneMargins(names, bar, stacked))
    view->updateSceneRect(margins->first, margins->second);
  // The margin is half a tile, the bar lies a whole tile off the grid: the scene takes in all
  // of the bar that is painted, a few pixels to spare.
  if (barItem) {
    const QRect ink = QVorna3dHelpers::paintedBounds(colourBar.toImage());
    const double ratio = colourBar.devicePixelRatio();
    const QRectF logicalInk(ink.x() / ratio, ink.y() / ratio, ink.width() / ratio,
                            ink.height() / ratio);
    if (!ink.isEmpty())
      view->setSceneRect(
          view->sceneRect().united(barItem->mapRectToScene(logicalInk.adjusted(-4, -4, 4, 4))));
  }
  if (const auto selection = QVorna3dHelpers::graphSelectionType(
          window->actionSelectionRubberband && window->actionSelectionRubberband->isChecked(),
          window->actionSelectionHorizontal && window->actionSelectionHorizontal->isChecked(),
          window->actionSelectionHand && window->actionSelectionHand->isChecked(),
          window->actionSelectionArrow && window->actionSelectionArrow->isChecked(),
          window->actionSelectionText && window->actionSelectionText->isChecked()))
    view->setSelectionType(*selection);
  view->fitInView(view->sceneRect(), Qt::KeepAspectRatio);
  if (mapper)
    mapper->setBusyValue(100);
  if (checked(dialog->automaticSnapShots3dView) && checked(dialog->automaticSnapShotNamingCheck))
    view->OnSnapshot3dview();
  makeCurrentKeepFramebuffer();
  if (links.intervalManager)
    m_displayedInterval = links.intervalManager->CurrentViewInterval;
  if (showsSamples())
    m_displayedInterval = 1;
  m_headColorsDirty = true;
  update();
  if (mapper)
    mapper->hideBusy();
}

void QVornaGLViewer::showRestoredDisplay() {
  // The workspace gives the palette to the study dialog's member: the head, the legend and the
  // dialog's choice follow it as if the user had picked it.
  QVornaMainWindow::QVornaMain* window = mainWindow.data();
  if (auto* dialog = window ? window->configureStudyDialog.ifBuilt() : nullptr)
    if (dialog->colormapButton)
      dialog->OnVIEWAVERAGEColorMap(dialog->activeColorMap);
  m_headColorsDirty = true;
  updateLegend();
  if (!m_offscreenRendering)
    update();
  QTimer::singleShot(0, this, &QVornaGLViewer::drawOnEmptyView);
}

void QVornaGLViewer::drawOnEmptyView() {
  QVornaMainWindow::QVorna3dView* view = links.view3d.data();
  if (!m_glReady || !view || !view->isVisible() || !view->pixmapItems.isEmpty() ||
      m_offscreenRendering)
    return;
  // With the mapper on, pictures drawn before its map would keep a grey head: the activation
  // draws them once the map is there.
  const bool mapping = mainWindow && mainWindow->isActionChecked(QStringLiteral("ActivateMapper"));
  if (mapping && (CorticalMapList.isEmpty() ||
                  CorticalMapList.first().n_rows != arma::uword(QVorna3dHelpers::kHeadVertices)))
    return;
  renderGraphPictures(0);
}

} // namespace QVornaDockWidgets
