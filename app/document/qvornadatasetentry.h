#pragma once
// The workspace file's record of one displayed data set: its drawing style (from the navigator's
// per-data-set lists) and its description (from the data set).

#include "core/vornastring.h"
#include <QtCore/QList>
#include <QtGui/QColor>
#include <QtGui/QPen>

#include <memory>

struct QVornaDataSetEntry {
  int lineWidth = 0;
  int penStyle = int(Qt::SolidLine);
  QColor lineColor;
  QString lineColorName;
  std::unique_ptr<QPen> pen; // a copy of the data set's pen
  int format = 0;
  int subject = 0;
  int run = 0;
  QString study;
  int trials = 0;
  int channels = 0;
  int points = 0;
  int frequencies = 0;
  int totalPoints = 0;
  int secondFormat = 0;
  vornaIo::vornaString filePath;
  vornaIo::vornaString fileName;
  vornaIo::vornaString path;
  bool hasMarker = false;
  bool visible = true;
  bool continuous = false;
  // The channels marked bad (their traces' mark), 1-based as the sensor groups number them.
  QList<int> badChannels;
};
