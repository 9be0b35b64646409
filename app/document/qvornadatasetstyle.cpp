// The style subset of a plotted data set, taken member by member from a record.
#include "document/qvornadatasetstyle.h"

#include "document/qvornaplotteddataset.h"

QVornaDataSetStyle::QVornaDataSetStyle(const QVornaPlottedDataSet& r)
    : styleText1(r.styleText1), name(r.name), styleText2(r.styleText2), styleText3(r.styleText3),
      styleFlag(r.styleFlag), lineColor(r.lineColor), penStyle(r.penStyle), lineWidth(r.lineWidth),
      linePen(r.linePen), darkLinePen(r.darkLinePen), fillPen(r.fillPen), edgePen(r.edgePen),
      fillBrush(r.fillBrush), customLineColor(r.customLineColor),
      customDarkLineColor(r.customDarkLineColor), fillColor(r.fillColor), edgeColor(r.edgeColor),
      styleFlag2(r.styleFlag2), styleText4(r.styleText4), styleText5(r.styleText5),
      styleText6(r.styleText6) {}
