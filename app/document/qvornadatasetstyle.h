#pragma once
// The display style of one plotted data set (texts, flags, numbers, pens, brush and colours),
// taken from one record and applied to another with QVornaPlottedDataSet::setStyle.

#include <QtCore/QString>
#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QPen>

#include <cstdint>

class QVornaPlottedDataSet;

class QVornaDataSetStyle {
public:
  QVornaDataSetStyle() = default;
  explicit QVornaDataSetStyle(const QVornaPlottedDataSet& record);

  QString styleText1;
  QString name;
  QString styleText2;
  QString styleText3;
  bool styleFlag = false;
  int32_t lineColor = 0;
  int32_t penStyle = 0;
  int32_t lineWidth = 0;
  QPen linePen;
  QPen darkLinePen;
  QPen fillPen;
  QPen edgePen;
  QBrush fillBrush;
  QColor customLineColor;
  QColor customDarkLineColor;
  QColor fillColor;
  QColor edgeColor;
  bool styleFlag2 = false;
  QString styleText4;
  QString styleText5;
  QString styleText6;
};
