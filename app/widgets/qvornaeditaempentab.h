#pragma once
// One criterion label of the artefact editing dialog: the per-channel values of one criterion as
// a curve (value across, the values' order downwards), with the grey reference line and the red
// threshold line. The dialog pushes the data and reads the threshold back. A double-click opens
// a figure of the values against their position, naming the channels that stand out.

#include "matrix/matrixtypes.h"
#include "widgets/qvornaeditaemcurvecache.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>

#include <vector>

namespace QVornaMainWindow {
class QVornaMain;
}
namespace QVornaDialogs {
class QVornaEditAEMDialog;
}

namespace QVornaWidgets {

class QVornaEditAEMPenTab : public QLabel {
  Q_OBJECT

public:
  explicit QVornaEditAEMPenTab(QWidget* parent = nullptr);

  // Stores the data and makes the label valid; the caller asks for the repaint. channels holds
  // the channel index of each value (the dialog's display order); empty means 0 to n - 1.
  void setData(Vector_d values, double minimum, double maximum, double reference, double threshold,
               int count, std::vector<int> channels = {});
  // Replaces the values (and their channel indices) only; shown on the next repaint.
  void setValues(Vector_d values, std::vector<int> channels = {});
  // Stores the threshold and schedules a repaint.
  void setThreshold(double threshold);
  double threshold() const { return thresholdValue; }
  // Makes the label invalid (nothing drawn); no repaint.
  void clear();

  // The channel index of the value at position i: the list's entry, else i itself.
  int channelAt(int i) const;

  // 0 absolute amplitude, 1 maximum standard deviation, 2 minimum standard deviation, 3 gradient,
  // 4 flat; set by the dialog.
  int criterion = -1;
  Vector_d values;             // one per channel, in display order
  std::vector<int> channels;   // channel index of each value; empty: 0 to n - 1
  double minimum = 0.0;        // value at the left edge
  double maximum = 0.0;        // value at the right edge
  double reference = 0.0;      // the grey line (the dialog's median)
  double thresholdValue = 0.0; // the red line
  bool valid = false;          // nothing is drawn while false
  int count = 0;               // values drawn
  // The dialog that owns the label, the way to the channel names; not owned.
  QPointer<QVornaDialogs::QVornaEditAEMDialog> dialog;
  // Owner of the figures a double-click opens; not owned.
  QPointer<QVornaMainWindow::QVornaMain> mainWindow;

protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  // The curve's picture, redrawn when the data (through the setters above: a direct write to
  // the members is not seen), the size or the pixel ratio change.
  EditAemCurveCache curve;
};

} // namespace QVornaWidgets
