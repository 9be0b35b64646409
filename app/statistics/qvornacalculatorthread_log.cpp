// Calculator log: the header of a run (title, machine, settings summary), the pause check and
// the end line.
#include "statistics/qvornacalculatorthread.h"

#include "study/qvornadef.h"

#include <QtCore/QSysInfo>
#include <QtNetwork/QHostInfo>

namespace QVornaDataProcessing {

namespace {

// Appends the names of the set flags, each followed by ", ", then drops the last separator.
QString listedNames(std::initializer_list<std::pair<bool, const char*>> flags) {
  QString names;
  for (const auto& [set, name] : flags)
    if (set)
      names += QLatin1String(name) + QStringLiteral(", ");
  // With SCL_R and TON set, names is "SCL_R, TON, " here and loses its last two characters. With
  // no flag set it is empty, the test fails and an empty string goes back.
  if (names.endsWith(QStringLiteral(", ")))
    names.chop(2);
  return names;
}

} // namespace

// runGuarded calls this before its checks of the job, so a job that they refuse still has its
// header in the log above the reason. It only reads the settings and the job, and hands its lines
// to appendLog.
void QVornaCalculatorThread::writeLogHeader(const QDateTime& start) {
  const QVornaData::QVornaDef& d = settings();
  QString title;
  // A type without a case, such as 6, keeps an empty title. Its first log line is then an empty
  // string, without the start time, rather than no line at all.
  switch (job->calculationType) {
  case 0:
    title = tr("  VORNA (Qt version) 2.1 VALUE EXPORT log:");
    break;
  case 1:
    title = tr("  VORNA (Qt version) 2.1 ANOVA log:");
    break;
  case 2:
    title = tr("  VORNA (Qt version) 2.1 ANOVA WITH PERMUTATIONS log:");
    break;
  case 3:
    title = tr("  VORNA (Qt version) 2.1 CLUSTER LEVEL ANALYSIS log:");
    break;
  case 4:
    title = tr("  VORNA (Qt version) 2.1 AVERAGING log:");
    break;
  case 5:
    title = tr("  VORNA (Qt version) 2.1 DIFFERENCE log:");
    break;
  case 7:
    title = tr("  VORNA (Qt version) 2.1 T-TEST log:");
    break;
  case 8:
    title = tr("  VORNA (Qt version) 2.1 T-TEST WITH PERMUTATIONS log:");
    break;
  case 9:
    title = tr("  VORNA (Qt version) 2.1 SOURCE LOCALIZATION log:");
    break;
  default:
    break;
  }
  QStringList lines;
  // The bold tags can stand inside the format because their letters are no date or time fields of
  // QDateTime::toString, which copies them unchanged. A letter like d, h, m or s added as plain
  // text would be replaced by a value unless it is put in single quotes.
  lines << (title.isEmpty()
                ? QString()
                : start.toString(QStringLiteral("<b> dd.MM.yyyy, hh:mm:ss</b>, ")) + title);
  // WordSize is the pointer size this program was built for, not that of the machine: a 32-bit
  // build on a 64-bit system logs "32-bit".
  lines << QString::number(QSysInfo::WordSize) + tr("-bit ") +
               (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? tr("little endian ")
                                                              : tr("big endian ")) +
               tr("host (") + QHostInfo::localHostName() + tr(") running ") +
               QSysInfo::prettyProductName();
  // Only the value export gets a settings summary; the other types log the title and machine lines
  // and then the separator.
  if (job->calculationType == 0) {
    QString source = tr("source: ");
    QString signalsLine = tr("signals: ");
    QString parameters = tr("parameters: ");
    QString destination = tr("destination: ");
    // Database values win when both source flags are set. With neither, source and destination
    // stay bare labels. The signals line is filled in this branch only, so a file job logs just
    // "signals: ".
    if (d.CALCULATE_DataInDatabaseDataInDataBase) {
      source += tr(" database data");
      if (d.CALCULATE_DataInDatabaseSessionsInDatabase)
        source += tr(" from all sessions/files registered in database");
      else if (d.CALCULATE_DataInDatabaseFilesInBatchRadio)
        source += tr(" corresponding raw data files in batch");
      // The group status decides whether the ecg part appears at all. When it is set but none of
      // its values is, the line reads " ecg() ".
      if (d.CALCULATE_DataInValuesEcgStatus)
        signalsLine +=
            QStringLiteral(" ecg(") +
            listedNames({{d.CALCULATE_DataInValuesEcgIBI_Status, "ECG_IBI"},
                         {d.CALCULATE_DataInValuesEcgHR_Status, "ECG_HR"},
                         {d.CALCULATE_DataInValuesEcgTWA_Status, "ECG_TWA"},
                         {d.CALCULATE_DataInValuesEcgPQ_Status, "ECG_PQ"},
                         {d.CALCULATE_DataInValuesEcgQT_Status, "ECG_QT"},
                         {d.CALCULATE_DataInValuesEcgQTC_BAZETT_Status, "ECG_QTC_BAZETT"},
                         {d.CALCULATE_DataInValuesEcgRWA_Status, "ECG_RWA"},
                         {d.CALCULATE_DataInValuesEcgPONSETTIME_Status, "ECG_PONSETTIME"},
                         {d.CALCULATE_DataInValuesEcgQONSETTIME_Status, "ECG_QONSETTIME"},
                         {d.CALCULATE_DataInValuesEcgRMAXTIME_Status, "ECG_RMAXTIME"},
                         {d.CALCULATE_DataInValuesEcgSMINTIME_Status, "ECG_SMINTIME"},
                         {d.CALCULATE_DataInValuesEcgTOFFTIME_Status, "ECG_TOFFTIME"},
                         {d.CALCULATE_DataInValuesEcgBASELEVEL_Status, "ECG_BASELEVEL"}}) +
            QStringLiteral(") ");
      // Tested apart from the ecg group and appended to the same line, so a job can list both, ecg
      // first.
      if (d.CALCULATE_DataInValuesEdaStatus)
        signalsLine += QStringLiteral(" eda(") +
                       listedNames({{d.CALCULATE_DataInValuesEdaSCL_R_Status, "SCL_R"},
                                    {d.CALCULATE_DataInValuesEdaSCL_E_Status, "SCL_E"},
                                    {d.CALCULATE_DataInValuesEdaSCL_EF_Status, "SCL_EF"},
                                    {d.CALCULATE_DataInValuesEdaTON_Status, "TON"},
                                    {d.CALCULATE_DataInValuesEdaPHAS_Status, "PHAS"},
                                    {d.CALCULATE_DataInValuesEdaTAU1_Status, "TAU1"},
                                    {d.CALCULATE_DataInValuesEdaTAU2_Status, "TAU2"},
                                    {d.CALCULATE_DataInValuesEdaDISTO_Status, "DISTO"},
                                    {d.CALCULATE_DataInValuesEdaFITTYPE_Status, "FITTYPE"}}) +
                       QStringLiteral(") ");
      // In this branch the text file is named without asking chosenValueExport, which is consulted
      // for file data only.
      destination +=
          tr("textfile (") + d.CALCULATE_DataOutSelectedValuesTextFile + QStringLiteral(")");
    } else if (d.CALCULATE_DataInERPERF) {
      // The first set flag wins, in the order opened datasets, batch, folder; only the folder
      // source adds its path.
      if (d.CALCULATE_DataInERPERFOpenedDataSets)
        source += tr(" (opened datasets)");
      else if (d.CALCULATE_DataInERPERFDatasetsInBatch)
        source += tr(" (files in batch)");
      else if (d.CALCULATE_DataInERPERFFilesInFolder)
        source += tr(" (files from folder ") + QLatin1Char('"') +
                  d.CALCULATE_DataInERPERFSourceFolder + QStringLiteral("\")");
      // The output the export will write, as the job chose it.
      switch (chosenValueExport()) {
      case ValueExport::TextFile:
        destination +=
            tr("textfile(") + d.CALCULATE_DataOutSelectedValuesTextFile + QStringLiteral(")");
        break;
      case ValueExport::OverwrittenFiles:
        destination += tr("overwrite files");
        break;
      case ValueExport::RenamedCopies:
        destination += tr("renamed copies(find: ") +
                       d.CALCULATE_DataOutSingleFileOperationSaveRenamedFind + tr(", replace:") +
                       d.CALCULATE_DataOutSingleFileOperationSaveRenamedReplaceWith +
                       QStringLiteral(")");
        break;
      case ValueExport::DifferentFolder:
        destination += tr("different folder(") +
                       d.CALCULATE_DataOutSingleFileOperationSaveToDifferentFolderFolder +
                       QStringLiteral(")");
        break;
      case ValueExport::FactorialDesign:
        destination += tr("statistics export");
        break;
      // No output chosen leaves the bare "destination: " label in the log.
      case ValueExport::None:
        break;
      }
    }
    // This lists what is set, not what will run: plannedCalculationSteps decides that, and for
    // database values it skips the four filters and the differences even when they are set. Each
    // label starts with the blank that parts it from the one before.
    const std::pair<bool, const char*> steps[] = {
        {d.CALCULATE_CalcCalibration, QT_TR_NOOP(" calib")},
        {d.CALCULATE_CalcNorm, QT_TR_NOOP(" norm")},
        {d.CALCULATE_FilterLowPassStatus, QT_TR_NOOP(" filtlowpass")},
        {d.CALCULATE_FilterHighPassStatus, QT_TR_NOOP(" filthighpass")},
        {d.CALCULATE_FilterStopBandStatus, QT_TR_NOOP(" filtstopband")},
        {d.CALCULATE_FilterPassBandStatus, QT_TR_NOOP(" filtpassband")},
        {d.CALCULATE_CalcSpatFilt, QT_TR_NOOP(" filtspat")},
        {d.CALCULATE_CalcDiff, QT_TR_NOOP(" diff")},
        {d.CALCULATE_CalcGroups, QT_TR_NOOP(" groups")}};
    // QT_TR_NOOP only marks the labels for translation; the lookup happens here, when the line is
    // built.
    for (const auto& [set, label] : steps)
      if (set)
        parameters += tr(label);
    if (!d.CALCULATE_CalcIntervals) {
      parameters += tr(" allsamplepoints");
    } else {
      QString intervals;
      bool tagged = false;
      // The sources are tried in this order and the first set one names the list. Only timing
      // files and the database carry a marker tag, so dock widget intervals go straight on to the
      // statistics.
      if (d.CALCULATE_IntervalsSourceDockWidget) {
        intervals = tr(" dock-widget-intervals(");
      } else if (d.CALCULATE_IntervalsSourceTimingFiles) {
        intervals = tr(" timing-file-intervals(");
        tagged = true;
      } else if (d.CALCULATE_IntervalsSourceDatabase) {
        intervals = tr(" database-intervals(");
        tagged = true;
      }
      if (tagged) {
        const QString tag = d.CALCULATE_IntervalsSourceMarkerTag.trimmed();
        intervals += d.CALCULATE_IntervalsSourceMarkerTag.isEmpty()
                         ? tr("tag=default, ")
                         : tr("tag=") + tag + QStringLiteral(", ");
      }
      if (d.CALCULATE_DataInDatabaseDataInDataBase) {
        // Database values: every statistic set is computed.
        const std::pair<bool, const char*> statistics[] = {
            {d.CALCULATE_IntervalsValueAverage, QT_TR_NOOP("avg, ")},
            {d.CALCULATE_IntervalsValueMedian, QT_TR_NOOP("med, ")},
            {d.CALCULATE_IntervalsValueSum, QT_TR_NOOP("sum, ")},
            {d.CALCULATE_IntervalsValueCount, QT_TR_NOOP("count, ")},
            {d.CALCULATE_IntervalsValueMaximum, QT_TR_NOOP("max, ")},
            {d.CALCULATE_IntervalsValueMinimum, QT_TR_NOOP("min, ")},
            {d.CALCULATE_IntervalsValueFirst, QT_TR_NOOP("first, ")},
            {d.CALCULATE_IntervalsValueStd, QT_TR_NOOP("std, ")},
            {d.CALCULATE_IntervalsValueRmssd, QT_TR_NOOP("rmssd, ")}};
        // Each label brings its own ", ", and the cut further down relies on that; a new row needs
        // the same ending.
        for (const auto& [set, label] : statistics)
          if (set)
            intervals += tr(label);
      } else {
        // File data: the one statistic the interval step computes.
        const QString name = fileIntervalStatisticName(
            {d.CALCULATE_IntervalsValueAverage, d.CALCULATE_IntervalsValueMedian,
             d.CALCULATE_IntervalsValueSum, d.CALCULATE_IntervalsValueCount,
             d.CALCULATE_IntervalsValueMaximum, d.CALCULATE_IntervalsValueMinimum,
             d.CALCULATE_IntervalsValueStd, d.CALCULATE_IntervalsValueRmssd,
             d.CALCULATE_IntervalsValueFirst});
        if (!name.isEmpty())
          intervals += name + QStringLiteral(", ");
      }
      parameters += intervals;
      // Cut before the last comma of the line, then close the list.
      const qsizetype comma = parameters.lastIndexOf(QLatin1Char(','));
      // With tag "default", avg and med, the line ends in "(tag=default, avg, med, " and is cut to
      // "(tag=default, avg, med" before the bracket closes it. Dock widget intervals without a
      // statistic have no comma: lastIndexOf gives -1, and truncate would take that as zero and
      // empty the whole line.
      if (comma >= 0)
        parameters.truncate(comma);
      parameters += QStringLiteral(")");
    }
    lines << source << signalsLine << parameters << destination;
  }
  appendLog(lines);
  appendLog({QStringLiteral("- - - - - - - - - - - - - - - - - - - - - - - - - - - -")});
}

// A thread without the pause mutex (no job handed over yet) is never paused.
void QVornaCalculatorThread::checkPause() {
  waitWhilePaused(pauseMutex, [this] { appendLog({tr("analysis paused... \n")}); });
}

// The stop mutex is itself the signal: as long as another thread holds it, a stop is requested.
// tryLock returns at once, so the check does not hold up the calculation. A thread without the
// mutex cannot be stopped this way.
void QVornaCalculatorThread::checkStop() {
  if (!stopMutex)
    return;
  if (stopMutex->tryLock()) {
    // Released at once, since the lock was only a probe. If it were kept, the next tryLock on a
    // non-recursive mutex would fail and read as a stop.
    stopMutex->unlock();
    return;
  }
  // Thrown as a QString because run() compares a caught QString with stopText() and, when they
  // match, ends without a log line or an error. An exception type derived from std::exception
  // would be reported as a failure.
  throw stopText();
}

// Reached only by a run that got through its steps and export: an exception, a result-less cluster
// analysis or unwritten outputs end runGuarded earlier.
void QVornaCalculatorThread::writeLogEnd() {
  // The count fills %1 first, then the three texts replace %2 to %4 in a single pass, so a "%" and
  // digit inside a name is not taken for a placeholder.
  for (const PartMissingInSessions& part : std::as_const(partsMissingInSessions))
    appendLog({tr("<span style=\"color:#ff0000\">%1 session(s) without %2 values: no %3 of "
                  "source channel \"%4\".</span>")
                   .arg(part.sessions)
                   .arg(part.name, part.lacking, part.channel.toHtmlEscaped())});
  // A column of "nan" in the file is no result: said once per column, where the run ends.
  QStringList empty;
  // The notes are collected as plain text for the error message below and escaped only for the
  // HTML log.
  for (const EmptyColumn& column : std::as_const(emptyColumns)) {
    empty << emptyColumnNote(column);
    appendLog({QStringLiteral("<span style=\"color:#ff0000\">") + empty.last().toHtmlEscaped() +
               QStringLiteral("</span>")});
  }
  // A part left out is told, not passed off as a run that exported everything.
  QStringList skipped, reasons;
  for (const SkippedPart& part : std::as_const(skippedParts)) {
    skipped << part.name;
    reasons << part.reason + QLatin1Char('.');
  }
  // Empty columns alone raise no error; their notes join the message only when a part was skipped.
  // This stands before the factorial design return, so such a run reports its skipped parts too.
  if (!skipped.isEmpty())
    Q_EMIT threadError(
        tr("Not every part asked for was exported; the others were written:") + QLatin1Char('\n') +
        reasons.join(QLatin1Char('\n')) + QLatin1Char('\n') + sourceChannelChoiceNote() +
        (empty.isEmpty() ? QString() : QStringLiteral("\n\n") + empty.join(QLatin1Char('\n'))));
  // A factorial design export gets no "done." line from here, though the red lines above are
  // already in its log.
  if (settings().CALCULATE_DataOutSelectedValuesSaveToFactorialDesign)
    return;
  // With two parts named A and B skipped, the closing line reads "done, without the A, B values,
  // ...". Escaping follows the insertion, so the names are covered while the span around them
  // stays markup.
  if (skipped.isEmpty())
    appendLog({QStringLiteral("done."), QString(73, QLatin1Char('-'))});
  else
    appendLog({QStringLiteral("<span style=\"color:#ff0000\">") +
                   tr("done, without the %1 values, which found nothing (see above).")
                       .arg(skipped.join(QStringLiteral(", ")))
                       .toHtmlEscaped() +
                   QStringLiteral("</span>"),
               QString(73, QLatin1Char('-'))});
}

} // namespace QVornaDataProcessing
