#pragma once
// The text files of the batch, sensor-group, interval and range docks, read without a dock: the
// docks call these and show the messages themselves, and the readers can be tried alone.

#include "data/intervals.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

namespace QVornaDockWidgets::DockFiles {

// Interval and range files: whitespace-separated whole numbers, taken in pairs.
struct SpanFile {
  bool opened = false;
  QString openError; // why the file could not be opened
  // The first word that is no whole number (decimal, 0x hexadecimal or 0b binary, optional
  // sign); the file is then not taken and `spans` stays empty.
  QString badWord;
  bool hasBadWord = false;
  // The pairs whose limits both lie in 1 ... bound, in file order; a last odd number is dropped.
  std::vector<vornaData::vornaInterval> spans;
};
SpanFile readSpanFile(const QString& path, long long bound);

// Sensor group files: a header line, then "<group> <sensor>" lines (groups from 1). Lines that
// do not start with two whole numbers are skipped with a warning naming the line; sensors
// outside 1 ... channels (channels < 0: any sensor from 1) and groups below 1 are left out, and
// groups beyond kMaxGroups (the most the group table and its spin box take) with a warning.
constexpr int kMaxGroups = 500;
struct GroupFile {
  bool opened = false;
  QString openError;
  QList<QStringList> sensorTexts; // per group, its sensor numbers as text
  QList<int> sensorCounts;        // per group, its sensor count
  int groups = 0;                 // the highest group named
  int longest = 0;                // the most sensors of one group
};
GroupFile readGroupFile(const QString& path, int channels);

// Batch files: one entry per line, as read (no trimming).
struct BatchFile {
  bool opened = false;
  QString openError;
  QStringList entries;
};
BatchFile readBatchFile(const QString& path);
// The lines of a batch file, each trimmed (an empty first line left out); empty when the file
// is missing or cannot be read.
QStringList readBatchFileLines(const QString& path);

} // namespace QVornaDockWidgets::DockFiles
