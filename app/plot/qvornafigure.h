#pragma once
// A figure window of the plot library: one plot area under a toolbar of format switches, with a
// File menu and an export of the whole figure as SVG or as a bitmap image.

#include "ui_qvornafigure.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtWidgets/QMainWindow>

namespace QVornaMainWindow {
class QVornaMain;
}

namespace QVornaPlot {

class QVornaAxes;
class QVornaFigurePlotArea;

class QVornaFigure : public QMainWindow, public Ui::QVornaFigure {
  Q_OBJECT

public:
  explicit QVornaFigure(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaFigure() override;

  QVornaAxes* addAxes();
  QList<QVornaAxes*> subplots(int rows, int columns);
  void clearAxes();
  // Checks each format action when the first axes shows what it switches.
  void updateFormatActions();
  // Writes the figure to fileName: format "SVG" (exactly) as an SVG drawing, any other format
  // as a bitmap of that format at quality 100. Returns whether the file was written.
  bool save(const QString& fileName, const QString& format);

  // When set, closing takes the figure off this window's list of open figures; not owned.
  QPointer<QVornaMainWindow::QVornaMain> mainWindow;
  // The central widget; deleted with the figure, and its axes with it.
  QVornaFigurePlotArea* plotArea = nullptr;

public Q_SLOTS:
  void OnFormatBackground(bool checked);
  void OnFormatFrame(bool checked);
  void OnFormatXTick(bool checked);
  void OnFormatYTick(bool checked);
  void OnFormatGrid(bool checked);
  void OnFormatXTickLabel(bool checked);
  void OnFormatYTickLabel(bool checked);
  void OnFormatYLabel(bool checked);
  void OnFormatXLabel(bool bXLabel);
  void OnFormatTitle(bool bTitle);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  // Sets one hide flag of every axes to the negation of checked and shows the result at once.
  void setFormatFlag(int QVornaAxes::*flag, bool checked);
};

} // namespace QVornaPlot
