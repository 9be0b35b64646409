// Calculator steps by condition, the condition being the number of a file name's ".at<N>"
// segment: the difference of two conditions for every file of the one and its partner of the
// other, and one average per condition named. Both read the selected opened data sets or the
// job's file list (the batch, or the folder as the data-in page filters it) and write into the
// study folder's "STATS". An output asked for that cannot be made is said in the log and told at
// the end of the run: it does not end with "done." then.
#include "statistics/qvornacalculatorthread.h"

#include "data/dataset.h"
#include "dialogs/calculate/designfilepairing.h"
#include "document/qvornadoc.h"
#include "shell/conversions.h"
#include "shell/names.h"
#include "study/qvornadef.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

#include <algorithm>

namespace QVornaDataProcessing {

namespace {

// Where a name's condition stands (the token after its last ".at", as the design's pairing
// reads it) and its length; -1 where it is no decimal number (a difference's ".at2-1").
std::pair<qsizetype, qsizetype> conditionSpan(const QString& fileName) {
  const QString condition = fileNameCondition(fileName);
  // At most nine digits keep toInt within an int (999999999 fits). An empty token is caught first,
  // because all_of is true for an empty range, and the digits are tested one by one because toInt
  // alone would also take a sign, as in "-1".
  if (condition.isEmpty() || condition.size() > 9 ||
      !std::all_of(condition.begin(), condition.end(),
                   [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
    return {-1, 0};
  // The 3 steps over ".at" to the first digit: in "ABC00101.at12.ar" the segment begins at 8, so
  // the span is {11, 2}.
  return {fileName.lastIndexOf(QLatin1String(".at"), -1, Qt::CaseInsensitive) + 3,
          condition.size()};
}

QString fileNameOf(const QString& path) { return QFileInfo(path).fileName(); }

// The folder a partner must share, so that subjects' folders holding files of one name are not
// paired across subjects.
QString folderOf(const QString& path) {
  // QFileInfo would give "." for a bare name, so that case is made an empty folder. cleanPath
  // brings "a//b" and "a/b" to one text, as the keys in subtractConditions are compared as text.
  return path.contains(QLatin1Char('/')) ? QDir::cleanPath(QFileInfo(path).path()) : QString();
}

} // namespace

// Gives -1 for a name without a plain decimal condition. namedConditions yields no negative
// number, so such a file matches no condition asked for. Leading zeros do not count: ".at01" gives
// 1.
int QVornaCalculatorThread::fileCondition(const QString& fileName) {
  const auto [at, length] = conditionSpan(fileName);
  return at < 0 ? -1 : fileName.mid(at, length).toInt();
}

// Builds the name a partner file must have: "ABC00101.at2.ar" with condition 1 becomes
// "ABC00101.at1.ar". Only the digits are exchanged, and the name may change its length, as from
// at9 to at10. A name without a condition gives an empty string.
QString QVornaCalculatorThread::withCondition(const QString& fileName, int condition) {
  const auto [at, length] = conditionSpan(fileName);
  if (at < 0)
    return {};
  return QString(fileName).replace(at, length, QString::number(condition));
}

// Reads each token of the text as one condition, in the order of first mention: "2, at1;2" gives
// {2, 1}. A token that cannot be read goes to invalid, if given, and reading goes on. Text without
// tokens leaves both lists empty, which lets a caller tell "nothing named" from "named wrongly".
QList<int> QVornaCalculatorThread::namedConditions(const QString& text, QStringList* invalid) {
  // Takes "1", "at1", ".at1" and "at1.ar" in upper or lower case and captures the digits. "2-1"
  // does not match.
  static const QRegularExpression token(QStringLiteral("^\\.?(?:at)?(\\d+)(?:\\..*)?$"),
                                        QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
  QList<int> conditions;
  for (const QString& t : invalidToEmpty(text).split(separators, Qt::SkipEmptyParts)) {
    const QRegularExpressionMatch m = token.match(t);
    bool ok = false;
    // ok stays false when the token does not match and becomes false when its digits exceed an
    // int, so the one test below covers both.
    const int condition = m.hasMatch() ? m.captured(1).toInt(&ok) : -1;
    if (!ok) {
      if (invalid)
        *invalid << t;
      continue;
    }
    // A condition named twice must not be averaged twice, and "1, at1" still counts as one
    // condition in subtractConditions.
    if (!conditions.contains(condition))
      conditions << condition;
  }
  return conditions;
}

// Makes the average's name from its inputs' names without their folders. One file, or files of one
// name from several folders, gives "avg-" and that name, since no place differs.
QString QVornaCalculatorThread::averageFileName(const QStringList& files) {
  QStringList names;
  for (const QString& file : files)
    names << fileNameOf(file);
  if (names.isEmpty())
    return QStringLiteral("avg-");
  // The character pattern is made for names that differ in their subject code (and condition)
  // digits at the same places: ABC00101.at1.ar and ABC00201.at1.ar give ABC00#01.at1.ar.
  const qsizetype length = names.front().size();
  // Comparing place by place needs names of equal length; the index p below relies on it for each
  // name.
  bool digitsOnly = true;
  for (const QString& name : names)
    digitsOnly = digitsOnly && name.size() == length;
  // Ends at the first place where the names differ without all holding a digit there; they then
  // get the prefix and suffix form.
  for (qsizetype p = 0; digitsOnly && p < length; ++p) {
    const QChar c = names.front()[p];
    const bool same =
        std::all_of(names.begin(), names.end(), [&](const QString& name) { return name[p] == c; });
    if (!same)
      digitsOnly = std::all_of(names.begin(), names.end(),
                               [&](const QString& name) { return name[p].isDigit(); });
  }
  if (digitsOnly) {
    QString pattern = names.front();
    for (qsizetype p = 0; p < length; ++p)
      for (const QString& name : names)
        if (name[p] != pattern[p])
          pattern[p] = QLatin1Char('#');
    return QStringLiteral("avg-") + pattern;
  }
  // Other names have little in common place by place (a '#' for nearly every character): what
  // they all begin and end with stays, the rest is one '#'.
  qsizetype shortest = length;
  for (const QString& name : names)
    shortest = std::min(shortest, name.size());
  qsizetype prefix = 0;
  // The bound keeps the index inside the shortest name, which may itself be the beginning of the
  // others.
  while (prefix < shortest && std::all_of(names.begin(), names.end(), [&](const QString& name) {
           return name[prefix] == names.front()[prefix];
         }))
    ++prefix;
  qsizetype suffix = 0;
  // The suffix must not reach into the prefix of the shortest name. For "S1.ar" and "S11.ar" the
  // prefix is "S1" and the suffix ends at ".ar" (2 + 3 = 5), giving "avg-S1#.ar"; without the
  // bound the "1" would be used twice, as "avg-S1#1.ar".
  while (prefix + suffix < shortest &&
         std::all_of(names.begin(), names.end(), [&](const QString& name) {
           return name[name.size() - 1 - suffix] ==
                  names.front()[names.front().size() - 1 - suffix];
         }))
    ++suffix;
  return QStringLiteral("avg-") + names.front().left(prefix) + QLatin1Char('#') +
         names.front().right(suffix);
}

// Lists the inputs as (position, path). The position is that in the job's own list, and
// subtractConditions uses it as the index into fileMatrices. The pointer what must not be null: it
// gets the wording of the source for messages, even when the list comes back empty. Opened data
// sets go before the file list.
QList<std::pair<qsizetype, QString>> QVornaCalculatorThread::stepInputs(QString* what) const {
  const QVornaData::QVornaDef& d = settings();
  QList<std::pair<qsizetype, QString>> inputs;
  if (d.CALCULATE_DataInERPERFOpenedDataSets) {
    *what = tr("the selected opened data sets");
    for (qsizetype i = 0; i < job->openedDataSetNames.size(); ++i) {
      // A skipped set keeps its number: of sets 0, 1 and 2 with the middle one unselected,
      // positions 0 and 2 are listed. A set without a selection entry counts as unselected.
      if (!job->openedDataSetSelected.value(i, false))
        continue;
      const vornaData::vornaDataSet* set = document ? document->dataSets.value(i) : nullptr;
      const QString path = set ? set->filePath.toQString() : QString();
      inputs.append({i, path.isEmpty() ? job->openedDataSetNames[i] : path});
    }
  } else if (readsFileList(d)) {
    *what = d.CALCULATE_DataInERPERFFilesInFolder
                ? tr("the files of the folder %1").arg(d.CALCULATE_DataInERPERFSourceFolder)
                : tr("the files in the batch");
    for (qsizetype i = 0; i < job->batchFiles.size(); ++i)
      inputs.append({i, job->batchFiles[i]});
  } else {
    *what = tr("the chosen source");
  }
  return inputs;
}

// Escaping keeps a "<" or "&" in a file name or typed text from being read as markup.
QString QVornaCalculatorThread::redLine(const QString& text) {
  return QStringLiteral("<span style=\"color:#ff0000\">") + text.toHtmlEscaped() +
         QStringLiteral("</span>");
}

// Logs the reason at once and keeps it in unwrittenOutputs for the end of the run. It does not
// throw, so the calling step decides whether to return or go on with its next output.
void QVornaCalculatorThread::reportUnwritten(const QString& reason) {
  appendLog({redLine(reason)});
  unwrittenOutputs << reason;
}

// Subtracts the first condition from the second: fields "1" and "2" give .at2 - .at1. Settings are
// checked before any input is looked at; then inputs are paired by folder and name, the
// differences written, and the inputs left over told last.
void QVornaCalculatorThread::subtractConditions() {
  const QVornaData::QVornaDef& d = settings();
  const QString first = invalidToEmpty(d.CALCULATE_DifferenceCondition1String).trimmed();
  const QString second = invalidToEmpty(d.CALCULATE_DifferenceCondition2String).trimmed();
  QStringList invalid;
  const QList<int> fromFirst = namedConditions(first, &invalid);
  const QList<int> fromSecond = namedConditions(second, &invalid);
  // Both fields share the list invalid, so "1 x" is refused although it names one condition.
  if (fromFirst.size() != 1 || fromSecond.size() != 1 || !invalid.isEmpty()) {
    reportUnwritten(tr("subtract condition \"%1\" from \"%2\": each of the two fields must name "
                       "one condition (as 1, at1 or at1.ar); no difference was written.")
                        .arg(first, second));
    return;
  }
  const int n1 = fromFirst.front();
  const int n2 = fromSecond.front();
  appendLog({tr("calculating differences of condition %1 from condition %2 (.at%2 - .at%1):")
                 .arg(n1)
                 .arg(n2)});
  // With equal numbers each file would be found as its own partner.
  if (n1 == n2) {
    reportUnwritten(tr("subtract condition %1 from condition %1: a condition minus itself is "
                       "zero; no difference was written.")
                        .arg(n1));
    return;
  }
  // The analysis type matters for the file list only; opened data sets pass whatever the job's
  // type is.
  if (!d.CALCULATE_DataInERPERFOpenedDataSets && job->analysisType != QVorna::VIEWAVERAGE) {
    reportUnwritten(tr("subtract condition %1 from condition %2: only average files are "
                       "subtracted; no difference was written.")
                        .arg(n1)
                        .arg(n2));
    return;
  }
  QString what;
  const QList<std::pair<qsizetype, QString>> inputs = stepInputs(&what);
  if (inputs.isEmpty()) {
    reportUnwritten(tr("subtract condition %1 from condition %2: %3; no difference was written.")
                        .arg(QString::number(n1), QString::number(n2), noInputReason()));
    return;
  }
  // The matrices must be loaded before this step, in the order of the job's list that stepInputs
  // numbers.
  const QList<arma::Mat<double>>& matrices = *fileMatrices;
  // The partners of condition N1 by folder and name.
  QHash<QString, qsizetype> partners;
  // Indexing one condition first spares a search through the inputs for each file of the other.
  // Where two inputs share folder and name, insert keeps the later position.
  for (qsizetype k = 0; k < inputs.size(); ++k) {
    const QString& path = inputs[k].second;
    if (fileCondition(fileNameOf(path)) == n1)
      partners.insert(folderOf(path) + QLatin1Char('/') + fileNameOf(path), k);
  }
  QList<std::pair<qsizetype, qsizetype>> pairs; // (minuend, subtrahend) positions in inputs
  QList<QStringList> pairNames;
  // Counts the inputs of condition N2 with or without a partner, so that "no such file" can be
  // told from "no partner found".
  qsizetype carrying = 0;
  // The inputs of either condition left without a partner, each with what it lacks; told once
  // the differences are written, with their count.
  QStringList unpaired;
  QList<bool> partnered(inputs.size(), false);
  for (qsizetype k = 0; k < inputs.size(); ++k) {
    const QString& path = inputs[k].second;
    const QString name = fileNameOf(path);
    if (fileCondition(name) != n2)
      continue;
    ++carrying;
    const QString partner = withCondition(name, n1);
    const auto found = partners.constFind(folderOf(path) + QLatin1Char('/') + partner);
    if (found == partners.constEnd()) {
      unpaired << tr("%1 (condition %2) has no partner %3 of condition %4 among %5: its "
                     "difference was not written")
                      .arg(path, QString::number(n2), partner, QString::number(n1), what);
      continue;
    }
    partnered[*found] = true;
    pairs.append({k, *found});
    pairNames << QStringList{name, partner};
  }
  // Whether an input of condition N1 is left over is known only after the loop above has looked up
  // those of N2.
  for (qsizetype k = 0; k < inputs.size(); ++k) {
    const QString& path = inputs[k].second;
    if (partnered[k] || fileCondition(fileNameOf(path)) != n1)
      continue;
    unpaired << tr("%1 (condition %2) has no partner %3 of condition %4 among %5: it is in no "
                   "difference")
                    .arg(path, QString::number(n1), withCondition(fileNameOf(path), n2),
                         QString::number(n2), what);
  }
  // Returning here lets one message stand for the missing condition, in place of a line for each
  // input in unpaired.
  if (carrying == 0) {
    reportUnwritten(
        tr("subtract condition %1 from condition %2: none of %3 (%4) carries "
           "condition %2 (\".at%2\" in its name); no difference was written.")
            .arg(QString::number(n1), QString::number(n2), what, QString::number(inputs.size())));
    return;
  }
  // pairNames runs parallel to pairs, so outputNames[p] belongs to pairs[p].
  const QStringList outputNames = pairDifferenceNames(pairNames);
  qsizetype written = 0;
  for (qsizetype p = 0; p < pairs.size(); ++p) {
    const auto& [minuend, minuendPath] = inputs[pairs[p].first];
    const auto& [subtrahend, subtrahendPath] = inputs[pairs[p].second];
    appendLog({tr("pair %1 of %2: ").arg(p + 1).arg(pairs.size()) + minuendPath +
               QStringLiteral(" - ") + subtrahendPath});
    if (minuend >= matrices.size() || subtrahend >= matrices.size())
      throw std::runtime_error(
          tr("differences by condition: %1 has no data.").arg(minuendPath).toStdString());
    // Armadillo subtracts element by element and needs both matrices to have the same numbers of
    // rows and columns.
    const arma::Mat<double> difference = matrices[minuend] - matrices[subtrahend];
    appendLog({QStringLiteral(" = ") + outputNames[p]});
    // A failed save is reported and the next pair still tried; written counts successes, the
    // number reportUnpaired tells.
    if (saveDifference(difference, minuend, minuendPath, outputNames[p], p + 1))
      ++written;
    else
      reportUnwritten(tr("the difference %1 could not be written.").arg(outputNames[p]));
    Q_EMIT progress();
  }
  reportUnpaired(unpaired, written);
}

// Completes each message with the count and its closing period, which is why the callers' texts
// end without one.
void QVornaCalculatorThread::reportUnpaired(const QStringList& unpaired, qsizetype written) {
  const QString count = written == 0   ? tr("no difference written")
                        : written == 1 ? tr("1 difference written")
                                       : tr("%1 differences written").arg(written);
  for (const QString& input : unpaired)
    reportUnwritten(input + QStringLiteral(" (") + count + QStringLiteral(")."));
}

// Writes one average per condition named. Unlike subtractConditions, a token that cannot be read
// does not stop the others: "1, x, 2" reports "x" and averages 1 and 2.
void QVornaCalculatorThread::averageConditions(const QStringList& files) {
  const QVornaData::QVornaDef& d = settings();
  const QString text = invalidToEmpty(d.CALCULATE_AverageConditionsString).trimmed();
  QStringList invalid;
  const QList<int> conditions = namedConditions(text, &invalid);
  for (const QString& token : invalid)
    reportUnwritten(tr("average by condition: \"%1\" names no condition (give a condition as 1, "
                       "at1 or at1.ar); nothing was averaged for it.")
                        .arg(token));
  if (conditions.isEmpty()) {
    // With unreadable tokens the reasons are already reported, so a second message is left out.
    if (invalid.isEmpty())
      reportUnwritten(tr("average by condition: no condition is named; nothing was averaged."));
    return;
  }
  QString what;
  // Called for the wording in what alone; the files averaged are those passed in.
  stepInputs(&what);
  if (files.isEmpty()) {
    reportUnwritten(tr("average by condition: %1; nothing was averaged.").arg(noInputReason()));
    return;
  }
  const bool weighted = d.CALCULATE_AverageTrialNumberWeightingStatus;
  const QDir folder(statisticsOutputFolder());
  qsizetype written = 0;
  for (const int condition : conditions) {
    QStringList carrying;
    for (const QString& file : files)
      if (fileCondition(fileNameOf(file)) == condition)
        carrying << file;
    if (carrying.isEmpty()) {
      reportUnwritten(tr("average of condition %1: none of %2 (%3) carries condition %1 (\".at%1\" "
                         "in its name); nothing was averaged for it.")
                          .arg(QString::number(condition), what, QString::number(files.size())));
      continue;
    }
    appendLog({tr("Averaging ") + QString::number(carrying.size()) + tr(" files of condition ") +
               QString::number(condition) + QStringLiteral(" ") +
               (weighted ? tr("using trial-number-weighting.") : tr("without weighting."))});
    // Both paths go through cleanPath so that they can be compared as text. The comparison covers
    // all files, not just those of this condition, since a later condition may still need the one
    // replaced.
    const QString path = QDir::cleanPath(folder.filePath(averageFileName(carrying)));
    // An average under an input's own name would replace that input.
    const bool replacesInput = std::any_of(files.begin(), files.end(), [&](const QString& file) {
      return QDir::cleanPath(file) == path;
    });
    if (replacesInput) {
      reportUnwritten(tr("average of condition %1: its name %2 is that of one of its inputs; "
                         "nothing was written for it.")
                          .arg(QString::number(condition), path));
      continue;
    }
    appendLog({tr("saving file ") + QString::number(++written) + QStringLiteral(": ") + path});
    // An empty optional means the average was written; otherwise it holds the reason, and the next
    // condition is still tried.
    const std::optional<QString> failure = mergeAverage(carrying, path, weighted);
    if (failure) {
      reportUnwritten(tr("the average of condition %1 could not be written: %2")
                          .arg(QString::number(condition), *failure));
      continue;
    }
    Q_EMIT progress();
  }
}

} // namespace QVornaDataProcessing
