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

#include <QtCore/QCoreApplication>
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
#include <utility>

namespace QVornaDockWidgets {

namespace {

bool checked(const QAbstractButton* button) { return button && button->isChecked(); }

} // namespace

void QVornaGLViewer::renderGraphPictures(unsigned graphType) {
  operations << QStringLiteral("renderGraphPictures %1").arg(graphType);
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
  // Without a map (or a GL context to draw it) the pictures would be grey heads under a colour
  // bar of no map: the view says how to get the map instead.
  if (const QString note = noMapNote(); !note.isEmpty()) {
    view->showNote(note);
    return;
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
  // Tiles in the shape of the 3D view (the page laid out first if it was never shown), not of
  // the mapper: a wide, low mapper would leave a small head in the middle of the view.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QSize viewport = view->viewport()->size();
  if (viewport.width() < 160 || viewport.height() < 120)
    viewport = size().expandedTo(QSize(160, 120));
  const QSize tile = QVorna3dHelpers::graphTileSize(viewport, plan.totalColumns, plan.totalRows,
                                                    overlap, verticalPercent, horizontalPercent);
  const int w = tile.width(), h = tile.height();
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
  // The scene is the grid and what is painted beside it (names, captions, the painted part of
  // the bar, a few pixels to spare), no more: margins of half a tile would shrink a tile that
  // fills the view to half of it.
  QRectF content(0, 0, scene.width(), scene.height());
  for (const QGraphicsTextItem* text : std::as_const(view->textItems))
    content = content.united(text->sceneBoundingRect());
  if (barItem) {
    const QRect ink = QVorna3dHelpers::paintedBounds(colourBar.toImage());
    const double ratio = colourBar.devicePixelRatio();
    const QRectF logicalInk(ink.x() / ratio, ink.y() / ratio, ink.width() / ratio,
                            ink.height() / ratio);
    if (!ink.isEmpty())
      content = content.united(barItem->mapRectToScene(logicalInk.adjusted(-4, -4, 4, 4)));
  }
  view->setSceneRect(content);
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
  makeCurrentKeepFramebuffer();
  if (links.intervalManager)
    m_displayedInterval = links.intervalManager->CurrentViewInterval;
  if (showsSamples())
    m_displayedInterval = 1;
  // What the pictures show, so that a later map on show draws them again.
  view->shownGraphType = type;
  view->shownKey = mapOnShowKey(type > 3);
  view->shownViewSize = view->size();
  if (checked(dialog->automaticSnapShots3dView) && checked(dialog->automaticSnapShotNamingCheck))
    view->OnSnapshot3dview();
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

void QVornaGLViewer::drawOnEmptyView() { drawMapOnView(false); }

bool QVornaGLViewer::drawMapOnView(bool evenHidden) {
  QVornaMainWindow::QVorna3dView* view = links.view3d.data();
  if (!view || m_offscreenRendering || (!evenHidden && !view->isVisible()))
    return false;
  if (const QString note = noMapNote(); !note.isEmpty()) {
    if (!view->pixmapItems.isEmpty() || view->noteText() != note ||
        view->shownViewSize != view->size())
      view->showNote(note);
    return false;
  }
  // Pictures of the map on show stay as they are (a user may have arranged them) while the view
  // keeps the shape they were made for.
  if (!view->pixmapItems.isEmpty() && view->shownKey == mapOnShowKey(view->shownGraphType > 3) &&
      view->shownViewSize == view->size())
    return true;
  renderGraphPictures(view->shownGraphType >= 0 && !view->pixmapItems.isEmpty()
                          ? unsigned(view->shownGraphType)
                          : 0u);
  return !view->pixmapItems.isEmpty();
}

void QVornaGLViewer::refreshViewOfMapOnShow() {
  if (m_viewRefreshPending)
    return;
  m_viewRefreshPending = true;
  QTimer::singleShot(0, this, [this] {
    m_viewRefreshPending = false;
    drawOnEmptyView();
  });
}

QString QVornaGLViewer::noMapNote() const {
  const QVornaMainWindow::QVornaMain* window = mainWindow.data();
  const bool mapping = window && window->isActionChecked(QStringLiteral("ActivateMapper"));
  const int index = links.navigator ? links.navigator->currentDataSetIndex : 0;
  const bool mapped = mapping && index >= 0 && index < CorticalMapList.size() &&
                      CorticalMapList[index].n_rows == arma::uword(QVorna3dHelpers::kHeadVertices);
  if (mapped)
    return m_glReady ? QString()
                     : tr("No picture yet: the mapper draws the pictures of this view and has not "
                          "been shown yet. Open it once with View > Windows > Mapper.");
  QString activate = QStringLiteral("Activate mapper");
  if (window && window->actionActivateMapper)
    activate = QVornaUi::entryWords(window->actionActivateMapper->text());
  const QString where = tr("on the mapper's tool bar (View > Windows > Mapper)");
  if (!links.doc || links.doc->dataSets.isEmpty())
    return tr("No map: no averages are open. Open them with their sensor configuration (File > "
              "Open datafile), then press \"%1\" %2.")
        .arg(activate, where);
  if (!scalpMaps.m_sensorsValid)
    return tr("No map: the data open have no sensor positions to map them with. Open them with "
              "their sensor configuration (File > Open datafile).");
  if (!mapping)
    return tr("No map: press \"%1\" %2 to map the latency of the navigator's cursor.")
        .arg(activate, where);
  return tr("No map yet: the mapper is on but has not mapped these data. Press \"%1\" %2 again.")
      .arg(activate, where);
}

QString QVornaGLViewer::mapOnShowKey(bool series) const {
  const int index = links.navigator ? links.navigator->currentDataSetIndex : 0;
  QStringList key;
  key << QString::number(index) << QString::number(CorticalMapList.size());
  if (links.navigator)
    key << QString::number(links.navigator->MinAmp) << QString::number(links.navigator->MaxAmp);
  key << QString::number(m_colormap) << QString::number(m_renderType)
      << QString::number(m_planarProjection);
  // The side the camera sees the head from (the picture fills its tile at any zoom).
  const CameraInput camera = cameraInput();
  key << QString::number(camera.mode) << QString::number(camera.theta, 'g', 17)
      << QString::number(camera.phi, 'g', 17);
  if (camera.mode == 1)
    key << QString::number(camera.orientation.scalar(), 'g', 17)
        << QString::number(camera.orientation.x(), 'g', 17)
        << QString::number(camera.orientation.y(), 'g', 17)
        << QString::number(camera.orientation.z(), 'g', 17);
  if (index >= 0 && index < CorticalMapList.size()) {
    const arma::mat& map = CorticalMapList[index];
    key << QString::number(map.n_cols);
    // The values as well: another baseline or filter maps the same latency anew.
    if (!map.is_empty())
      key << QString::number(arma::accu(map), 'g', 17);
  }
  // A series shows every interval: which one is on show, and the cursor, do not change it.
  if (!series) {
    key << QString::number(m_displayedInterval) << QString::number(m_sampleSpan.first)
        << QString::number(m_sampleSpan.last);
    key << QVorna3dHelpers::latencyString(latencyInput(), true);
  }
  return key.join(QLatin1Char('|'));
}

} // namespace QVornaDockWidgets
