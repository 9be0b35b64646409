// The marker engine's entry (stage 0 builds segments, any other stage saves them) and the
// extraction of segments from a marker channel: value changes of the channel, or parts of equal
// length generated for parametric designs, filtered by value and length.
#include "analysis/markerchoices.h"
#include "analysis/markerlogsummary.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysis/resultstorage.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "formats/timingset.h"
#include "matrix/elementfunctions.h"
#include "shell/logcategory.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>
#include <set>

namespace QVornaDataProcessing {

namespace {

// One word of a value list as a text stream reads an integer: sign, then the base from the
// prefix. False when the whole word is not such an integer.
bool readListedInteger(const QString& word, long long* value) {
  QString digits = word;
  bool negative = false;
  if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) {
    negative = digits.front() == QLatin1Char('-');
    digits.remove(0, 1);
  }
  int base = 10;
  if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    base = 16;
    digits.remove(0, 2);
  } else if (digits.startsWith(QLatin1String("0b"), Qt::CaseInsensitive)) {
    base = 2;
    digits.remove(0, 2);
  } else if (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) {
    base = 8;
    digits.remove(0, 1);
  }
  if (digits.isEmpty() || digits.front() == QLatin1Char('+') || digits.front() == QLatin1Char('-'))
    return false;
  bool ok = false;
  const long long v = digits.toLongLong(&ok, base);
  if (!ok)
    return false;
  *value = negative ? -v : v;
  return true;
}

void debugTimingSet(const vornaFileTypes::vornaTimingSet& set) {
  if (!logCategory().isDebugEnabled())
    return;
  QStringList lines{QStringLiteral("TimingSet = ") + QString::fromStdString(set.name) +
                    QStringLiteral(" (") + set.filePath.toQString() + QLatin1Char(')')};
  qsizetype listed = 0;
  for (const auto& [name, segments] : set.conditions) {
    lines << QString::fromStdString(name) + QLatin1Char(':');
    qsizetype left = 0;
    for (const auto& s : segments) {
      if (listed == kLoggedSegmentLines) {
        ++left;
        continue;
      }
      ++listed;
      lines << QStringLiteral("  %1\t%2\t%3\t%4")
                   .arg(s.conditionCode)
                   .arg(s.start)
                   .arg(s.end)
                   .arg(s.duration);
    }
    if (left > 0)
      lines << QStringLiteral("  ") + moreSegmentsLine(left);
  }
  qCDebug(logCategory).noquote() << lines.join(QLatin1Char('\n'));
}

} // namespace

QList<long long> QVornaAnalysisThread::markerValueList(const QString& text, QString* badWord) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  QList<long long> values;
  for (const QString& word : text.split(blanks, Qt::SkipEmptyParts)) {
    long long v = 0;
    if (!readListedInteger(word, &v)) {
      if (badWord)
        *badWord = word;
      break;
    }
    values.append(v);
  }
  return values;
}

void QVornaAnalysisThread::applyMarkerTagDefaults() {
  for (QString* tag :
       {&studyDefinition.MARKER_ModifyInputTag, &studyDefinition.MARKER_ModifyOutputTag,
        &studyDefinition.MARKER_SegmentsTag})
    if (tag->isEmpty() || *tag == QLatin1String("INVALID"))
      *tag = QStringLiteral("default");
}

bool QVornaAnalysisThread::markerStoresTimingFile() const {
  return QVornaDataProcessing::markerStoresTimingFile(studyDefinition);
}

QString QVornaAnalysisThread::fitMarkerSegmentsToRecording(vornaFileTypes::vornaTimingSet& set,
                                                           const QString& condition,
                                                           double seconds) {
  std::vector<std::string> cut;
  if (!set.fitToRecording(condition.toStdString(), seconds, &cut))
    return QString::fromStdString(set.error);
  for (const std::string& line : cut)
    appendLog({QStringLiteral("<span style=\"color:#ff0000\">## ") +
               QString::fromStdString(line).toHtmlEscaped() + QStringLiteral("<br></span>")});
  return {};
}

QString QVornaAnalysisThread::runMarkerAnalysis(bool* stopRequested, int stageIndex, int) {
  if (!batchRunning())
    postGuiTask(QStringLiteral("InitWaitCursor"));
  vornaFileTypes::vornaTimingSet working;
  {
    QMutexLocker lock(&document->documentMutex);
    working = document->timingSet;
  }
  QString result;
  // "Save edited data" stores the segments shown as the storing stage does: a new extraction
  // would store nothing.
  if (stageIndex == 0 && !saveEdited) {
    const bool done =
        markerModeTaken(studyDefinition.MARKER_AnalysisMode) == QLatin1String("modify")
            ? modifyMarkerSegments(working, stopRequested, &result)
            : extractMarkerSegments(working, stopRequested, &result);
    // A stop or a failure leaves the document's segments as they were.
    if (!done || !result.isEmpty())
      return result;
    working.name = studyDefinition.MARKER_SegmentsTag.toStdString();
    debugTimingSet(working);
    QMutexLocker lock(&document->documentMutex);
    document->timingSet = working;
  } else {
    if (engineStopPoint(stopRequested))
      return {};
    applyMarkerTagDefaults();
    result =
        markerStoresTimingFile() ? saveMarkerTimingFile(working) : writeMarkerRows(stopRequested);
  }
  // A stop leaves the cursor to the run loop's stop path.
  if (!*stopRequested && result.isEmpty() && !batchRunning())
    postGuiTask(QStringLiteral("EndWaitCursor"));
  return result;
}

bool QVornaAnalysisThread::extractMarkerSegments(vornaFileTypes::vornaTimingSet& working,
                                                 bool* stopRequested, QString* error) {
  vornaData::vornaDataSet* ds = currentDataSet();
  if (!ds || ds->dataTraces.empty() || !ds->dataTraces.front()) {
    *error = tr("the data set holds no marker channel.");
    return false;
  }
  vornaData::vornaDataTrace* trace = ds->dataTraces.front();
  const double fs = trace->SampleRate;
  if (!(fs > 0.0) || !std::isfinite(fs)) {
    *error = tr("the marker channel has no valid sampling rate.");
    return false;
  }
  appendLog({QStringLiteral("analyzing marker/trigger data ...")});
  const QVornaData::QVornaDef& def = studyDefinition;
  std::vector<long long> starts; // sample indices, ascending
  std::vector<double> values;    // one per start
  arma::Col<double>& x = trace->Data;
  const long long n = static_cast<long long>(x.n_elem);

  // As the import read the file: a type other than "parametric" generated no trace, and the
  // channel is the recording's own.
  if (markerTypeTaken(def.MARKER_Type) == QLatin1String("standard")) {
    const double p = def.MARKER_RoundToPrecision;
    const auto rounded = [&x, p](long long i) {
      return vornaMatrix::round_d(x[static_cast<arma::uword>(i)] * (1.0 / p)) * p;
    };
    // A channel whose values never change at the precision holds no trigger (a status channel
    // at rest, an analog channel without pulses, its noise below the precision): it would give
    // no segment, or one per wobble of the noise, and be saved as if it had given a result.
    bool changes = false;
    for (long long i = 0; i + 1 < n && !changes; ++i)
      changes = !(rounded(i + 1) == rounded(i));
    if (!changes) {
      *error = n == 0
                   ? tr("the marker channel \"%1\" holds no samples.").arg(trace->Name.toQString())
                   : tr("the marker channel \"%1\" holds no triggers: at the precision %2 its "
                        "%3 samples all hold %4, no change of code. Choose the channel that "
                        "holds the triggers: Settings > Configure study > MARKER, \"MARKER "
                        "channel label\".")
                         .arg(trace->Name.toQString())
                         .arg(p)
                         .arg(n)
                         .arg(rounded(0));
      return false;
    }
    for (long long i = 0; i + 1 < n; ++i)
      if (x[i + 1] - x[i] != 0.0) {
        starts.push_back(i + 1);
        values.push_back(rounded(i + 1));
      }
    // A code is a whole number other than 0 (0 is the rest between codes). A channel that
    // changes but never holds one is a signal, not a marker channel: its segments would all be
    // condition 0, one or two samples each.
    bool holdsCode = false;
    for (long long i = 0; i < n && !holdsCode; ++i) {
      const double r = rounded(i);
      holdsCode = std::isfinite(r) && r != 0.0 && std::trunc(r) == r;
    }
    if (!starts.empty() && !holdsCode) {
      *error = tr("the marker channel \"%1\" holds no codes: its %2 samples, from %3 to %4, "
                  "give no whole number other than 0 at the precision %5, so its %6 value "
                  "changes would all be segments of condition 0. Choose the channel that holds "
                  "the triggers: Settings > Configure study > MARKER, \"MARKER channel label\".")
                   .arg(trace->Name.toQString())
                   .arg(n)
                   .arg(x.min())
                   .arg(x.max())
                   .arg(p)
                   .arg(starts.size());
      return false;
    }
  } else {
    const double total = static_cast<double>(n) / fs;
    long long parts = 0;
    double length = 0.0;
    if (def.MARKER_RelativeSegments) {
      parts = std::max(0, def.MARKER_RelativeNParts);
      length = parts > 0 ? total / static_cast<double>(parts) : 0.0;
    } else {
      length = def.MARKER_AbsoluteLength;
      if (!(length > 0.0) || !std::isfinite(length)) {
        *error = tr("the length of the marker parts must be a positive number of seconds.");
        return false;
      }
      parts = static_cast<long long>(std::trunc(total / length)) + 1;
    }
    const bool pretrigger = def.MARKER_ParametericAdjustPretriggerStatus;
    const double q = def.MARKER_ParametericAdjustPretriggerSeconds;
    const long long count = pretrigger ? static_cast<long long>(std::trunc(length * fs - fs * q))
                                       : static_cast<long long>(std::trunc(length * fs));
    std::vector<long long> firsts;
    for (long long k = 0; k < parts; ++k) {
      const double first = pretrigger ? static_cast<double>(k) * length * fs + std::trunc(fs * q)
                                      : static_cast<double>(k) * length * fs;
      const auto s = static_cast<long long>(vornaMatrix::round_d(first));
      // A part before the first sample (a negative pretrigger interval) has no samples to mark.
      if (s < 0) {
        *error = tr("a marker part would begin %1 s before the recording: check the pretrigger "
                    "interval.")
                     .arg(-static_cast<double>(s) / fs);
        return false;
      }
      firsts.push_back(s);
    }
    QMutexLocker lock(&document->documentMutex);
    for (long long k = 0; k < parts; ++k) {
      const long long s = firsts[static_cast<size_t>(k)];
      const long long e = s + count > n ? n - 1 : s + count - 1;
      for (long long i = s; i <= e; ++i)
        x[static_cast<arma::uword>(i)] = static_cast<double>(k + 1);
      starts.push_back(s);
      values.push_back(static_cast<double>(k + 1));
    }
    trace->DataCalc = x;
  }

  // Value and length filter. A segment runs from its first sample up to the next segment's
  // first (the last one up to the end of the channel): it ends where the next begins, and its
  // length counts the samples it holds. A part that holds no sample is no segment.
  const size_t m = starts.size();
  const auto lengthOf = [&](size_t j) {
    const double next = j + 1 < m ? static_cast<double>(starts[j + 1]) : static_cast<double>(n);
    return next / fs - static_cast<double>(starts[j]) / fs;
  };
  const auto outOfRange = [&](size_t j) {
    const double l = lengthOf(j);
    return !(l > 0.0) || l < def.MARKER_MinLength || l > def.MARKER_MaxLength;
  };
  const auto readList = [this](const QString& text, const char* key) {
    QString bad;
    const QList<long long> list = markerValueList(text, &bad);
    if (!bad.isEmpty())
      appendLog({tr("%1: \"%2\" is no integer - the values after it are not read.")
                     .arg(QLatin1String(key), bad)});
    return std::set<long long>(list.begin(), list.end());
  };
  const bool allValues = def.MARKER_ValuesOfInterest == QLatin1String("all");
  const bool noIgnored = def.MARKER_ValuesToIgnore == QLatin1String("none");
  const std::set<long long> interest =
      allValues ? std::set<long long>{}
                : readList(def.MARKER_ValuesOfInterest, "MARKER_ValuesOfInterest");
  const std::set<long long> ignored =
      noIgnored ? std::set<long long>{}
                : readList(def.MARKER_ValuesToIgnore, "MARKER_ValuesToIgnore");
  // A value is listed when it equals one of the list's integers.
  const auto listed = [](const std::set<long long>& list, double v) {
    return std::trunc(v) == v && std::abs(v) < 9.0e18 && list.count(static_cast<long long>(v)) > 0;
  };
  std::vector<bool> removed(m, false);
  for (size_t j = 0; j < m; ++j) {
    if (allValues && noIgnored)
      removed[j] = outOfRange(j);
    else if (!allValues && noIgnored)
      removed[j] = !listed(interest, values[j]) || outOfRange(j);
    else if (allValues && !noIgnored)
      removed[j] = listed(ignored, values[j]) || outOfRange(j);
  }
  if (engineStopPoint(stopRequested))
    return false;
  applyMarkerTagDefaults();

  // Segment writing: entries that stay keep their attributes.
  const size_t kept = static_cast<size_t>(std::count(removed.begin(), removed.end(), false));
  std::vector<vornaData::vornaNamedIntervalF>& list =
      working.conditions[def.MARKER_SegmentsTag.toStdString()];
  list.resize(kept);
  size_t k = 0;
  for (size_t j = 0; j < m; ++j) {
    if (removed[j])
      continue;
    vornaData::vornaNamedIntervalF& segment = list[k++];
    segment.conditionCode = static_cast<int32_t>(std::trunc(values[j]));
    // Every end is the time of the first sample after the segment, so that a code held for k
    // samples lasts k / fs (one sample is no zero-length segment).
    const double start = static_cast<double>(starts[j]) / fs;
    double end = 0.0;
    if (j + 1 == m)
      end = static_cast<double>(n) / fs;
    else if (def.MARKER_ParametericAdjustPretriggerStatus)
      end = start + def.MARKER_AbsoluteLength - def.MARKER_ParametericAdjustPretriggerSeconds;
    else
      end = static_cast<double>(starts[j + 1]) / fs;
    segment.setStart(start);
    segment.setEnd(end);
  }
  // The list is made anew: lines of the timing file it replaces name none of its segments.
  const std::string tag = def.MARKER_SegmentsTag.toStdString();
  working.lines.erase(tag);
  // Parts are cut from the channel's length, but the last one can start at or after its end
  // (a part length that divides the recording, a pretrigger interval): held to the recording as
  // the segments of a timing file are.
  const double seconds = static_cast<double>(n) / fs;
  if (seconds > 0.0) {
    *error = fitMarkerSegmentsToRecording(working, def.MARKER_SegmentsTag, seconds);
    if (!error->isEmpty())
      return false;
  }
  return !engineStopPoint(stopRequested);
}

} // namespace QVornaDataProcessing
