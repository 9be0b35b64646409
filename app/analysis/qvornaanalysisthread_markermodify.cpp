// The marker engine's modify mode: the segments under the input tag rewritten by the study's
// segment commands (one per segment position, or one per condition number) into the output tag,
// and the commands themselves.
#include "analysis/qvornaanalysisthread.h"
#include "data/dataset.h"
#include "document/qvornadoc.h"
#include "formats/timingset.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace QVornaDataProcessing {

namespace {

using Segment = vornaData::vornaNamedIntervalF;
using Segments = std::vector<Segment>;

Segment moved(const Segment& from, double start, double end) {
  Segment s = from;
  s.setStart(start);
  s.setEnd(end);
  return s;
}

// A number of a command (C locale, surrounding blanks ignored); a text that is no number is 0.
double commandNumber(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  return ok ? v : 0.0;
}

// The two numbers of "[a,b]"; a blank separates them as well as the comma, so "[-2 +8]" reads
// -2 and 8. One number alone gives a and b alike.
std::pair<double, double> commandPair(QString command, const QString& keyword) {
  command.remove(keyword);
  command.remove(QLatin1Char('['));
  command.remove(QLatin1Char(']'));
  const qsizetype comma = command.indexOf(QLatin1Char(','));
  if (comma >= 0)
    return {commandNumber(command.left(comma)), commandNumber(command.mid(comma + 1))};
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  const QStringList words = command.split(blanks, Qt::SkipEmptyParts);
  if (words.size() == 2)
    return {commandNumber(words[0]), commandNumber(words[1])};
  const double both = commandNumber(command);
  return {both, both};
}

} // namespace

Segments QVornaAnalysisThread::applySegmentOperation(const Segments& segments,
                                                     const QString& command) {
  Segments out;
  const auto contains = [&command](const char* word) {
    return command.contains(QLatin1String(word));
  };
  if (contains("collapse")) {
    if (segments.empty())
      return out;
    // In time, not in the list's order: a list written out of order (55-70 s before 40-50 s)
    // would otherwise collapse into a segment that ends before it starts.
    const Segment* earliest = &segments.front();
    double end = segments.front().end;
    for (const Segment& s : segments) {
      if (s.start < earliest->start)
        earliest = &s;
      end = std::max(end, s.end);
    }
    Segment s;
    s.conditionCode = earliest->conditionCode;
    s.setStart(earliest->start);
    s.setEnd(end);
    out.push_back(std::move(s));
  } else if (contains("fromonset")) {
    const auto [a, b] = commandPair(command, QStringLiteral("fromonset"));
    for (const Segment& s : segments)
      out.push_back(moved(s, s.start + a, s.start + b));
  } else if (contains("fromoffset")) {
    const auto [a, b] = commandPair(command, QStringLiteral("fromoffset"));
    for (const Segment& s : segments)
      out.push_back(moved(s, s.end + a, s.end + b));
  } else if (contains("add")) {
    const auto [a, b] = commandPair(command, QStringLiteral("add"));
    for (const Segment& s : segments)
      out.push_back(moved(s, s.start + a, s.end + b));
  } else if (contains("leave")) {
    out = segments;
  } else if (contains("subdivide")) {
    QString rest = command;
    rest.remove(QStringLiteral("subdivide"));
    bool ok = false;
    const int pieces = rest.trimmed().toInt(&ok, 10);
    if (!ok || pieces <= 0)
      return out;
    for (const Segment& s : segments) {
      const double w = (s.end - s.start) / pieces;
      for (int j = 0; j < pieces; ++j)
        out.push_back(moved(s, s.start + j * w, s.start + (j + 1) * w));
    }
  } else if (contains("fill")) {
    QString rest = command;
    rest.remove(QStringLiteral("fill"));
    const double d = commandNumber(rest);
    // Without a positive length the cutting would never end: the segments stay as they are.
    if (!(d > 0.0) || !std::isfinite(d))
      return segments;
    for (const Segment& s : segments) {
      if (s.end - s.start <= d) {
        out.push_back(s);
        continue;
      }
      long long k = 0;
      for (; s.start + static_cast<double>(k + 1) * d < s.end; ++k)
        out.push_back(moved(s, s.start + static_cast<double>(k) * d,
                            s.start + static_cast<double>(k + 1) * d));
      out.push_back(moved(s, s.start + static_cast<double>(k) * d, s.end));
    }
  }
  return out;
}

bool QVornaAnalysisThread::modifyMarkerSegments(vornaFileTypes::vornaTimingSet& working,
                                                bool* stopRequested, QString* error) {
  appendLog({QStringLiteral("modifying marker/trigger data ...")});
  applyMarkerTagDefaults();
  {
    QMutexLocker lock(&document->documentMutex);
    working = document->timingSet;
  }
  const QVornaData::QVornaDef& def = studyDefinition;
  const std::string inTag = def.MARKER_ModifyInputTag.toStdString();
  const auto found = working.conditions.find(inTag);
  if (found != working.conditions.end()) {
    const Segments input = found->second;
    Segments output, group;
    std::vector<size_t> groupAt; // the input positions of the group's segments
    // The input's lines in its file where the read found them, else their places in the list.
    const auto lines = working.lines.find(inTag);
    const bool numbered = lines != working.lines.end() && lines->second.size() == input.size();
    const auto where = [&] {
      QStringList places;
      for (const size_t i : groupAt)
        places << QString::number(numbered ? lines->second[i] : static_cast<int>(i) + 1);
      const QString list = places.join(QStringLiteral(", "));
      return numbered ? tr("timing file %1, line %2").arg(working.filePath.toQString(), list)
                      : tr("segment %1 of \"%2\"").arg(list, def.MARKER_ModifyInputTag);
    };
    const auto seconds = [](double t) { return QString::number(t, 'g', 10); };
    // The recording the segments lie in, as long as its header says (the length the next
    // reading holds them to); none without a header's length.
    double length = 0.0;
    if (const vornaData::vornaDataSet* ds = currentDataSet())
      length = ds->signalList.RecordingLength;
    const bool bounded = length > 0.0 && std::isfinite(length);
    const auto warn = [this](const QString& text) {
      appendLog({QStringLiteral("<span style=\"color:#ff0000\">## ") + text.toHtmlEscaped() +
                 QStringLiteral("<br></span>")});
    };
    // Each new segment must be one the timing file can hold, or the file written in stage 1
    // would be refused (or changed) when it is read: the first that cannot be is the refusal.
    // `said` names the command (and the condition whose command it is).
    const auto check = [&](Segment& s, const QString& said) {
      const QString made = where() + QStringLiteral(": ") + said + QLatin1Char(' ');
      if (!std::isfinite(s.start) || !std::isfinite(s.end))
        return made + tr("gives a segment no finite start or end (%1 to %2 s).")
                          .arg(seconds(s.start), seconds(s.end));
      if (s.end < s.start)
        return made + tr("makes a segment that ends at %1 s, before its start at %2 s.")
                          .arg(seconds(s.end), seconds(s.start));
      if (s.end < 0.0)
        return made + tr("moves a segment to %1 to %2 s, before the recording.")
                          .arg(seconds(s.start), seconds(s.end));
      if (s.start < 0.0) {
        warn(made + tr("moves a segment's start to %1 s, before the recording: it starts at 0 s.")
                        .arg(seconds(s.start)));
        s.setStart(0.0);
      }
      if (bounded && s.start >= length)
        return made + tr("moves a segment to %1 to %2 s, at or after the recording's end at %3 s.")
                          .arg(seconds(s.start), seconds(s.end), seconds(length));
      // Cut where it is made, so that the file holds what the next reading takes.
      if (bounded && s.end > length) {
        warn(made + tr("makes a segment that runs to %1 s, past the recording's end at %2 s: it "
                       "ends there.")
                        .arg(seconds(s.end), seconds(length)));
        s.setEnd(length);
      }
      return QString();
    };
    const auto commandText = [](const QString& command) {
      return tr("the command \"%1\"").arg(command);
    };
    const auto flush = [&](const QString& command, const QString& said) {
      for (Segment& s : applySegmentOperation(group, command)) {
        if (error->isEmpty())
          *error = check(s, said);
        output.push_back(std::move(s));
      }
      group.clear();
      groupAt.clear();
    };
    const auto take = [&](const Segment& s, size_t at) {
      group.push_back(s);
      groupAt.push_back(at);
    };
    const auto has = [](const QString& command, const char* word) {
      return command.contains(QLatin1String(word));
    };
    if (def.MARKER_ModificationLineBasedStatus) {
      const QStringList& commands = def.MARKER_ModificationLineCommands;
      for (size_t i = 0; i < input.size(); ++i) {
        const Segment& s = input[i];
        if (i >= static_cast<size_t>(commands.size())) {
          output.push_back(s);
          continue;
        }
        const QString& c = commands[static_cast<qsizetype>(i)];
        if (has(c, "drop"))
          continue;
        take(s, i);
        if (has(c, "collapse start"))
          continue;
        if (has(c, "collapse end"))
          flush(QStringLiteral("collapse"), commandText(QStringLiteral("collapse")));
        else if (!has(c, "collapse"))
          flush(c, commandText(c));
      }
    } else if (def.MARKER_ModificationConditionBasedStatus) {
      const QVariantMap& commands = def.MARKER_ModificationConditionCommands;
      const QString anyKey = QStringLiteral("*");
      bool open = false;
      for (size_t i = 0; i < input.size(); ++i) {
        const Segment& s = input[i];
        const QString key = QString::number(s.conditionCode);
        const QString c = commands.contains(key) ? commands.value(key).toString() : QString();
        // The condition whose command it is, as the study's table lists it.
        const auto ofCondition = [&](const QString& command, const QString& condition) {
          return tr("the command \"%1\" of condition %2").arg(command, condition);
        };
        if (c.isEmpty()) {
          if (commands.contains(anyKey)) {
            take(s, i);
            const QString any = commands.value(anyKey).toString();
            flush(any, ofCondition(any, anyKey));
          } else {
            output.push_back(s);
          }
          continue;
        }
        if (open && !has(c, "collapse end")) {
          take(s, i);
          continue;
        }
        if (has(c, "drop"))
          continue;
        take(s, i);
        if (has(c, "collapse start")) {
          open = true;
        } else if (has(c, "collapse end")) {
          flush(QStringLiteral("collapse"), ofCondition(QStringLiteral("collapse"), key));
          open = false;
        } else if (!has(c, "collapse")) {
          flush(c, ofCondition(c, key));
        }
      }
    }
    // A group opened and never closed still ends as one segment: nothing the user marked is lost.
    if (!group.empty())
      flush(QStringLiteral("collapse"), commandText(QStringLiteral("collapse")));
    if (!error->isEmpty())
      return false;
    const std::string outTag = def.MARKER_ModifyOutputTag.toStdString();
    working.conditions[outTag] = std::move(output);
    // A list made anew: the file's lines name none of its segments.
    working.lines.erase(outTag);
  }
  return !engineStopPoint(stopRequested);
}

} // namespace QVornaDataProcessing
