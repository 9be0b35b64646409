// The figure window: format switches over every axes of its plot area, and the export.
#include "plot/qvornafigure.h"
#include "shell/snapshotquality.h"

#include "mainwindow/qvornamain.h"
#include "plot/qvornaaxes.h"
#include "plot/qvornafigureplotarea.h"
#include "shell/dialogfont.h"
#include "shell/logcategory.h"
#include "shell/safesave.h"

#include <QtCore/QBuffer>
#include <QtCore/QSaveFile>
#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtSvg/QSvgGenerator>

namespace QVornaPlot {

namespace {

// The format actions and the hide flag each one switches.
struct FormatSwitch {
  // Pointers to members name an action and a flag without naming an object, so the one table
  // serves whichever figure and axes it is applied to.
  QAction* Ui::QVornaFigure::*action;
  int QVornaAxes::*flag;
};
// Read by updateFormatActions, while the slots name their flags themselves. A new switch therefore
// needs a row here as well as a slot and a connection, and both must name the same flag.
constexpr FormatSwitch formatSwitches[] = {
    {&Ui::QVornaFigure::actionBackground, &QVornaAxes::hideBackground},
    {&Ui::QVornaFigure::actionFrame, &QVornaAxes::hideFrame},
    {&Ui::QVornaFigure::actionXTick, &QVornaAxes::hideXTicks},
    {&Ui::QVornaFigure::actionYTick, &QVornaAxes::hideYTicks},
    {&Ui::QVornaFigure::actionGrid, &QVornaAxes::hideGrid},
    {&Ui::QVornaFigure::actionXTickLabel, &QVornaAxes::hideXTickLabels},
    {&Ui::QVornaFigure::actionYTickLabel, &QVornaAxes::hideYTickLabels},
    {&Ui::QVornaFigure::actionYLabel, &QVornaAxes::hideYLabel},
    {&Ui::QVornaFigure::actionXLabel, &QVornaAxes::hideXLabel},
    {&Ui::QVornaFigure::actionTitle, &QVornaAxes::hideTitle},
};

} // namespace

QVornaFigure::QVornaFigure(QWidget* parent, Qt::WindowFlags flags) : QMainWindow(parent, flags) {
  // Has to come first: it creates the actions connected below and the placeholder that the plot
  // area replaces.
  setupUi(this);
  // A figure without a parent has no position to take over and opens at the screen's corner.
  const QPoint corner = parent ? parent->geometry().topLeft() : QPoint(0, 0);
  setGeometry(corner.x(), corner.y(), 400, 200);
  plotArea = new QVornaFigurePlotArea(this);
  setCentralWidget(plotArea); // replaces the form's placeholder
  // This pointer comes from the form. It is moved to the new widget because the central widget it
  // stood for is given up by setCentralWidget.
  figurePlotArea = plotArea;
  // A window not yet shown has not laid out its central widget. Sized here, the area already gives
  // subplots a sensible width and height to divide.
  plotArea->resize(size());
  // On screen as in the export: white around the axes, not the window's own colour.
  plotArea->setBackgroundColor(Qt::white);
  applyDialogFont(this, children());
  // The signal is toggled, not triggered, so a setChecked from code runs these slots too whenever
  // it changes the state.
  connect(actionBackground, &QAction::toggled, this, &QVornaFigure::OnFormatBackground);
  connect(actionFrame, &QAction::toggled, this, &QVornaFigure::OnFormatFrame);
  connect(actionXTick, &QAction::toggled, this, &QVornaFigure::OnFormatXTick);
  connect(actionXTickLabel, &QAction::toggled, this, &QVornaFigure::OnFormatXTickLabel);
  connect(actionYTick, &QAction::toggled, this, &QVornaFigure::OnFormatYTick);
  connect(actionYTickLabel, &QAction::toggled, this, &QVornaFigure::OnFormatYTickLabel);
  connect(actionGrid, &QAction::toggled, this, &QVornaFigure::OnFormatGrid);
  connect(actionXLabel, &QAction::toggled, this, &QVornaFigure::OnFormatXLabel);
  connect(actionYLabel, &QAction::toggled, this, &QVornaFigure::OnFormatYLabel);
  connect(actionTitle, &QAction::toggled, this, &QVornaFigure::OnFormatTitle);
}

// The plot area is a child widget: Qt deletes it, and it deletes its axes.
QVornaFigure::~QVornaFigure() = default;

// The axes belongs to the plot area. The pointer is good until clearAxes or subplots deletes the
// axes, so callers should not keep it beyond that.
QVornaAxes* QVornaFigure::addAxes() { return plotArea->addAxes(); }

// Deletes the axes already there before laying out the grid.
QList<QVornaAxes*> QVornaFigure::subplots(int rows, int columns) {
  return plotArea->subplots(rows, columns);
}

void QVornaFigure::clearAxes() { plotArea->clearAxes(); }

// Switches the axes present at the time of the call; one added later starts with its own flags
// until an action is toggled again or updateFormatActions is called.
void QVornaFigure::setFormatFlag(int QVornaAxes::*flag, bool checked) {
  for (QVornaAxes* a : std::as_const(plotArea->axes))
    a->*flag = checked ? 0 : 1;
  // The switch shows its effect at once, not only at the next resize.
  plotArea->render();
  // Rendering only rebuilds the cached picture; this asks Qt to show it.
  plotArea->update();
}

void QVornaFigure::OnFormatBackground(bool checked) {
  setFormatFlag(&QVornaAxes::hideBackground, checked);
}
void QVornaFigure::OnFormatFrame(bool checked) { setFormatFlag(&QVornaAxes::hideFrame, checked); }
void QVornaFigure::OnFormatXTick(bool checked) { setFormatFlag(&QVornaAxes::hideXTicks, checked); }
void QVornaFigure::OnFormatYTick(bool checked) { setFormatFlag(&QVornaAxes::hideYTicks, checked); }
void QVornaFigure::OnFormatGrid(bool checked) { setFormatFlag(&QVornaAxes::hideGrid, checked); }
void QVornaFigure::OnFormatXTickLabel(bool checked) {
  setFormatFlag(&QVornaAxes::hideXTickLabels, checked);
}
void QVornaFigure::OnFormatYTickLabel(bool checked) {
  setFormatFlag(&QVornaAxes::hideYTickLabels, checked);
}
void QVornaFigure::OnFormatYLabel(bool checked) { setFormatFlag(&QVornaAxes::hideYLabel, checked); }
void QVornaFigure::OnFormatXLabel(bool bXLabel) { setFormatFlag(&QVornaAxes::hideXLabel, bXLabel); }
void QVornaFigure::OnFormatTitle(bool bTitle) { setFormatFlag(&QVornaAxes::hideTitle, bTitle); }

void QVornaFigure::updateFormatActions() {
  // Without axes there is nothing to read, and the actions keep their state.
  if (plotArea->axes.isEmpty())
    return;
  // The first axes speaks for the whole figure. If its hideGrid is 1 while the grid action is
  // checked, unchecking the action runs OnFormatGrid, which sets hideGrid to 1 on every other axes
  // too. Actions already in the right state emit nothing.
  const QVornaAxes* first = plotArea->axes.first();
  for (const FormatSwitch& s : formatSwitches)
    (this->*(s.action))->setChecked(!(first->*(s.flag)));
}

bool QVornaFigure::save(const QString& fileName, const QString& format) {
  if (format == QLatin1String("SVG")) {
    // Drawn into memory first, so a file that cannot be written is noticed and reported.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    // Size and view box are equal, so one unit of the drawing is one logical pixel of the window
    // and the axes can paint with the coordinates they use on screen.
    generator.setSize(size());
    generator.setViewBox(QRect(0, 0, width(), height()));
    generator.setTitle(tr("Barplot"));
    generator.setDescription(tr("Anova barplot created by VORNA (Qt version)"));
    QPainter painter;
    if (!painter.begin(&generator))
      return false;
    for (QVornaAxes* a : std::as_const(plotArea->axes)) {
      // Both flags are raised in this branch only; the bitmap branch below paints the axes in the
      // state they are in.
      a->ticksDirty = true;
      a->limitsDirty = true;
      a->paint(&painter);
    }
    // The generator writes the document out when painting ends, so the buffer must not be read
    // before this.
    painter.end();
    QSaveFile file(fileName);
    // The order matters: open, write everything, then commit. If opening fails or the write comes
    // up short, the commit is never reached, and QSaveFile leaves a file already there under that
    // name untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(buffer.data()) != buffer.size() ||
        !QVornaShell::commitSaveFile(file)) {
      qCWarning(logCategory) << "failed to write svg to file!" << fileName;
      return false;
    }
    return true;
  }
  // The pixmap has a pixel ratio of 1, so a 400 x 200 window gives a 400 x 200 image on a
  // high-density screen too.
  QPixmap pixmap(size());
  pixmap.fill(Qt::white);
  {
    // The inner block destroys the painter, and so ends painting, before the pixmap is saved.
    QPainter painter(&pixmap);
    for (QVornaAxes* a : std::as_const(plotArea->axes))
      a->paint(&painter);
  }
  // Kept in a variable because the save call takes a bare pointer into these bytes.
  const QByteArray writer = format.toLatin1();
  if (!pixmap.save(fileName, writer.constData(), QVornaShell::snapshotWriterQuality(writer, 100))) {
    qCWarning(logCategory) << "failed to write img to file!" << fileName;
    return false;
  }
  return true;
}

void QVornaFigure::paintEvent(QPaintEvent* event) { QWidget::paintEvent(event); }

void QVornaFigure::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }

void QVornaFigure::closeEvent(QCloseEvent* event) {
  // The guarded pointer turns null when the main window is destroyed, so a figure that outlives it
  // still closes.
  if (mainWindow)
    mainWindow->removeFigure(this);
  event->accept();
}

} // namespace QVornaPlot
