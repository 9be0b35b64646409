// Display style of a plotted data set: colour schemes, fill colour, line widths and pen styles
// from their fixed tables, and applying a style subset.
#include "document/qvornadatasetstyle.h"
#include "document/qvornaplotteddataset.h"

#include <array>

namespace {

struct SchemeRow {
  Qt::GlobalColor line;
  Qt::GlobalColor dark;
};

// Row 7 (line colour 0) selects the custom colours.
constexpr std::array<SchemeRow, 8> kSchemes{{{Qt::blue, Qt::darkBlue},
                                             {Qt::red, Qt::darkRed},
                                             {Qt::green, Qt::darkGreen},
                                             {Qt::black, Qt::darkGray},
                                             {Qt::yellow, Qt::darkYellow},
                                             {Qt::cyan, Qt::darkCyan},
                                             {Qt::magenta, Qt::darkMagenta},
                                             {Qt::color0, Qt::color0}}};

constexpr std::array<int, 7> kLineWidths{0, 3, 5, 8, 13, 30, 70};

constexpr std::array<Qt::PenStyle, 5> kPenStyles{Qt::SolidLine, Qt::DotLine, Qt::DashLine,
                                                 Qt::DashDotLine, Qt::DashDotDotLine};

} // namespace

QColor QVornaPlottedDataSet::edgeColorOf(const QColor& c) {
  const auto lowered = [](int v) { return v > 20 ? v - 19 : v; };
  return QColor(lowered(c.red()), lowered(c.green()), lowered(c.blue()));
}

void QVornaPlottedDataSet::setColorScheme(int index) {
  const SchemeRow row = kSchemes.at(static_cast<std::size_t>(index));
  if (row.line != Qt::color0) {
    lineColor = static_cast<int32_t>(row.line);
    linePen.setColor(QColor(row.line));
    darkLinePen.setColor(QColor(row.dark));
    fillColor = QColor(row.line);
  } else {
    lineColor = 0;
    linePen.setColor(customLineColor);
    darkLinePen.setColor(customDarkLineColor);
    fillColor = QColor(Qt::color0);
  }
  edgeColor = edgeColorOf(fillColor);
  fillBrush = QBrush(fillColor, Qt::SolidPattern);
  fillPen.setColor(fillColor);
  edgePen.setColor(edgeColor);
}

void QVornaPlottedDataSet::setFillColor(const QColor& color) {
  fillColor = color;
  lineColor = 0;
  edgeColor = edgeColorOf(fillColor);
  linePen.setColor(fillColor);
  fillPen.setColor(fillColor);
  darkLinePen.setColor(edgeColor);
  edgePen.setColor(edgeColor);
  fillBrush = QBrush(fillColor, Qt::SolidPattern);
}

void QVornaPlottedDataSet::setLineWidthIndex(int index) {
  const int width = kLineWidths.at(static_cast<std::size_t>(index));
  lineWidth = width;
  linePen.setWidth(width);
  fillPen.setWidth(width / 3);
  edgePen.setWidth(width / 3);
}

void QVornaPlottedDataSet::setPenStyleIndex(int index) {
  const Qt::PenStyle style = kPenStyles.at(static_cast<std::size_t>(index));
  penStyle = static_cast<int32_t>(style);
  linePen.setStyle(style);
  fillPen.setStyle(style);
  edgePen.setStyle(style);
}

void QVornaPlottedDataSet::setStyle(const QVornaDataSetStyle& s) {
  styleText1 = s.styleText1;
  name = s.name;
  styleText2 = s.styleText2;
  styleText3 = s.styleText3;
  styleFlag = s.styleFlag;
  lineColor = s.lineColor;
  penStyle = s.penStyle;
  lineWidth = s.lineWidth;
  linePen = s.linePen;
  darkLinePen = s.darkLinePen;
  fillPen = s.fillPen;
  edgePen = s.edgePen;
  fillBrush = s.fillBrush;
  customLineColor = s.customLineColor;
  customDarkLineColor = s.customDarkLineColor;
  fillColor = s.fillColor;
  edgeColor = s.edgeColor;
  styleFlag2 = s.styleFlag2;
  styleText4 = s.styleText4;
  styleText5 = s.styleText5;
  styleText6 = s.styleText6;
}
