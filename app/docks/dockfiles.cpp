/*
 * Turns the text files of the docks into plain result values. The readers that return a struct set
 * opened once the file is open, or else leave it false and put the reason in openError;
 * readBatchFileLines returns a bare list, so a missing file and an empty one look alike there.
 * Strictness differs by format: one bad word makes readSpanFile give up the whole file, while
 * readGroupFile skips the line and goes on. The calls do not depend on one another and can come in
 * any order.
 */
#include "docks/dockfiles.h"

#include "shell/logcategory.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTextStream>

#include <algorithm>
#include <optional>

namespace QVornaDockWidgets::DockFiles {

namespace {

// A whole number as the files write it: decimal (leading zeros included), 0x hexadecimal or 0b
// binary, with an optional sign.
std::optional<long long> fileNumber(const QString& token) {
  // Sign first, then prefix: "-0x1F" leaves "1F" with base 16 and negative set, so the result is
  // -31. "010" has no prefix and is ten, not octal eight.
  QString body = token;
  bool negative = false;
  if (body.startsWith(QLatin1Char('+')) || body.startsWith(QLatin1Char('-'))) {
    negative = body.startsWith(QLatin1Char('-'));
    body.remove(0, 1);
  }
  int base = 10;
  if (body.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    base = 16;
    body.remove(0, 2);
  } else if (body.startsWith(QLatin1String("0b"), Qt::CaseInsensitive)) {
    base = 2;
    body.remove(0, 2);
  }
  // toLongLong accepts a sign of its own, so without this test "--5" would pass as 5 and "0x-5" as
  // -5. A bare "-" or "0x" leaves nothing to convert.
  if (body.isEmpty() || body.startsWith(QLatin1Char('+')) || body.startsWith(QLatin1Char('-')))
    return std::nullopt;
  bool ok = false;
  const long long value = body.toLongLong(&ok, base);
  // Digits the base does not have ("0b12") and magnitudes above 9223372036854775807 fail here.
  if (!ok)
    return std::nullopt;
  return negative ? -value : value;
}

} // namespace

SpanFile readSpanFile(const QString& path, long long bound) {
  SpanFile result;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    result.openError = file.errorString();
    return result;
  }
  result.opened = true;
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  const QStringList tokens = QTextStream(&file).readAll().split(blanks, Qt::SkipEmptyParts);
  file.close();
  // The whole file is checked first: a file with a word in it gives no windows.
  QList<long long> numbers;
  for (const QString& token : tokens) {
    const std::optional<long long> number = fileNumber(token);
    if (!number) {
      result.badWord = token;
      result.hasBadWord = true;
      return result;
    }
    numbers << *number;
  }
  // Pairs are fixed by position, so a refused pair uses up both its numbers: with bound 200, "1
  // 100 0 50 7" keeps 1-100, drops 0-50 and never reaches the lone 7.
  for (qsizetype i = 0; i + 1 < numbers.size(); i += 2) {
    const long long a = numbers[i];
    const long long b = numbers[i + 1];
    // Tested before the narrowing to int below, which relies on bound itself fitting in an int.
    // The two limits are not compared with each other, so "20 10" is kept in that order.
    if (a < 1 || a > bound || b < 1 || b > bound)
      continue;
    result.spans.push_back({int(a), int(b)});
  }
  return result;
}

GroupFile readGroupFile(const QString& path, int channels) {
  GroupFile result;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    result.openError = file.errorString();
    return result;
  }
  result.opened = true;
  const QString content = QString::fromUtf8(file.readAll());
  file.close();

  // Compiled once: a pattern made per line cost more than the rest of the read.
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  bool header = true;
  const QStringList lines = content.split(lineBreak);
  // Blank lines count too, so l + 1 in the warnings is the line's place in the file.
  for (int l = 0; l < lines.size(); ++l) {
    const QStringList fields = lines[l].split(blanks, Qt::SkipEmptyParts);
    if (fields.isEmpty())
      continue;
    bool groupOk = false;
    bool sensorOk = false;
    const int g = fields[0].toInt(&groupOk);
    // A line with one field leaves sensorOk false and so takes the warning path below.
    const int s = fields.size() >= 2 ? fields[1].toInt(&sensorOk) : 0;
    // The first line that is not blank is the header whatever it holds; this comes before the
    // number test so that a header of words brings no warning.
    if (header) { // entry count and the digit 2, neither used
      header = false;
      continue;
    }
    if (!groupOk || !sensorOk) {
      qCWarning(logCategory()) << "group file" << path << "line" << l + 1
                               << "does not hold two whole numbers; skipped";
      continue;
    }
    if (g < 1 || s < 1 || (channels >= 0 && s > channels))
      continue;
    // The table holds no more groups than this; a larger number would size it (and the lists
    // here) by the number alone.
    if (g > kMaxGroups) {
      qCWarning(logCategory()) << "group file" << path << "line" << l + 1 << "names group" << g
                               << "beyond the" << kMaxGroups << "the table holds; skipped";
      continue;
    }
    // Groups may come in any order: if group 3 is named first, groups 1 and 2 get empty entries,
    // and both lists stay as long as the highest group taken.
    while (result.sensorTexts.size() < g) {
      result.sensorTexts.append(QStringList());
      result.sensorCounts.append(0);
    }
    result.groups = std::max(result.groups, g);
    result.sensorTexts[g - 1] << QString::number(s);
    // A sensor repeated within a group is listed and counted again.
    result.longest = std::max(result.longest, ++result.sensorCounts[g - 1]);
  }
  return result;
}

BatchFile readBatchFile(const QString& path) {
  BatchFile result;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    result.openError = file.errorString();
    return result;
  }
  result.opened = true;
  QTextStream in(&file);
  while (!in.atEnd())
    result.entries << in.readLine();
  return result;
}

QStringList readBatchFileLines(const QString& path) {
  QStringList lines;
  QFile file(path);
  if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
    return lines;
  QTextStream in(&file);
  const QString first = in.readLine();
  // Tested before trimming, so a first line of blanks stays as an empty entry, as later empty
  // lines do. An empty file gives no entry.
  if (!first.isEmpty())
    lines << first.trimmed();
  while (!in.atEnd())
    lines << in.readLine().trimmed();
  return lines;
}

} // namespace QVornaDockWidgets::DockFiles
