#pragma once
// The approximation-error label of the artefact editing dialog: one spherical-spline
// approximation error per trial as a curve (trials across, errors upwards), with the grey
// reference line and the red threshold line. The dialog pushes the data and reads the threshold
// back.

#include "matrix/matrixtypes.h"
#include "widgets/qvornaeditaemcurvecache.h"

#include <QtWidgets/QLabel>

namespace QVornaWidgets {

class QVornaEditAEMApproxTab : public QLabel {
  Q_OBJECT

public:
  explicit QVornaEditAEMApproxTab(QWidget* parent = nullptr);

  // Stores the data and makes the label valid; the caller asks for the repaint.
  void setData(Vector_d values, double minimum, double maximum, double reference, double threshold,
               int count);
  // Replaces the values only; shown on the next repaint.
  void setValues(Vector_d values);
  // Stores the threshold and schedules a repaint.
  void setThreshold(double threshold);
  double threshold() const { return thresholdValue; }
  // Makes the label invalid (nothing drawn); no repaint.
  void clear();

  Vector_d values;             // one approximation error per trial
  double minimum = 0.0;        // value at the bottom edge
  double maximum = 0.0;        // value at the top edge
  double reference = 0.0;      // the grey line (the dialog's median)
  double thresholdValue = 0.0; // the red line
  bool valid = false;          // nothing is drawn while false
  int count = 0;               // values drawn

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  // The curve's picture, redrawn when the data (through the setters above: a direct write to
  // the members is not seen), the size or the pixel ratio change.
  EditAemCurveCache curve;
};

} // namespace QVornaWidgets
