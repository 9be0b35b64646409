// The driver's t-test request: the calculator's values split into the samples the t-test page
// describes, one test per sensor group and interval, with permutations for type 8 (their
// progress on each percent), and the result document in the statistics log. Every request ends in
// one anovaFinished (a document was written, possibly with the request's error) or anovaCanceled
// (stopped, or no document).
#include "statistics/qvornarthreaddriver.h"

#include "statistics/ttestresultdocument.h"
#include "system/random15.h"

#include <QtCore/QMutex>

#include <chrono>
#include <stdexcept>

namespace QVornaDataProcessing {

namespace {

QString separator() { return QString(73, QLatin1Char('-')); }

// The samples of every cell by the page's layout of the files: one sample, one file per subject;
// pairs, the subjects' files of the first condition, then those of the second in the same order;
// two samples, the first `subjects` files the first group, the others the second. An empty
// result with *error set when the files do not fit.
QList<TTestSamples> splitSamples(TTestKind kind, int subjects, const QList<TTestCell>& cells,
                                 QString* error) {
  if (cells.isEmpty()) {
    *error = QVornaRThreadDriver::tr("The t-test has no values: the calculation collected none.");
    return {};
  }
  const auto files = static_cast<int>(cells.first().values.n_elem);
  const auto refuse = [error](const QString& text) {
    *error = text;
    return QList<TTestSamples>();
  };
  switch (kind) {
  case TTestKind::OneSample:
    if (subjects < 2)
      return refuse(QVornaRThreadDriver::tr("The one-sample t-test needs at least 2 subjects, "
                                            "but the number of subjects is %1.")
                        .arg(subjects));
    if (files != subjects)
      return refuse(QVornaRThreadDriver::tr("The one-sample t-test takes one file per subject: "
                                            "%1 subjects, but the calculation read %2 files.")
                        .arg(subjects)
                        .arg(files));
    break;
  case TTestKind::Paired:
    if (subjects < 2)
      return refuse(QVornaRThreadDriver::tr("The paired t-test needs at least 2 subjects, but "
                                            "the number of subjects is %1.")
                        .arg(subjects));
    if (files != 2 * subjects)
      return refuse(QVornaRThreadDriver::tr(
                        "The paired t-test takes the files of the first condition, then those of "
                        "the second, one per subject: %1 subjects take %2 files, but the "
                        "calculation read %3.")
                        .arg(subjects)
                        .arg(2 * subjects)
                        .arg(files));
    break;
  case TTestKind::TwoSample:
    if (subjects < 1 || files - subjects < 1 || files < 3)
      return refuse(QVornaRThreadDriver::tr(
                        "The two-sample t-test takes the first files (as many as the number of "
                        "subjects, %1) as the first group and the remaining files as the second "
                        "group, with 3 files in all at least, but the calculation read %2 files.")
                        .arg(subjects)
                        .arg(files));
    break;
  }
  const auto first = static_cast<arma::uword>(subjects);
  QList<TTestSamples> samples;
  for (const TTestCell& cell : cells) {
    const arma::vec& v = cell.values;
    if (v.n_elem != static_cast<arma::uword>(files))
      return refuse(QVornaRThreadDriver::tr("The t-test's cells hold different numbers of files."));
    TTestSamples s;
    s.first = v.head(first);
    if (kind != TTestKind::OneSample)
      s.second = v.tail(v.n_elem - first);
    samples << s;
  }
  return samples;
}

// Which files the samples took, by the layout splitSamples reads them with: the pairs subject by
// subject (condition 1 / condition 2), the two groups, or the one sample's files. Empty when the
// names do not match the values.
QStringList sampleFileLines(TTestKind kind, int subjects, const QStringList& names,
                            qsizetype files) {
  if (names.size() != files || subjects < 1 || subjects > files)
    return {};
  const QString list = QStringLiteral(", ");
  switch (kind) {
  case TTestKind::OneSample:
    return {QVornaRThreadDriver::tr("files: %1").arg(names.join(list))};
  case TTestKind::TwoSample:
    return {QVornaRThreadDriver::tr("first group: %1").arg(names.mid(0, subjects).join(list)),
            QVornaRThreadDriver::tr("second group: %1").arg(names.mid(subjects).join(list))};
  case TTestKind::Paired: {
    QStringList lines{QVornaRThreadDriver::tr("files of the pairs (condition 1 / condition 2):")};
    for (int s = 0; s < subjects && s + subjects < files; ++s)
      lines << QVornaRThreadDriver::tr("subject %1: %2 / %3")
                   .arg(QString::number(s + 1), names[s], names[s + subjects]);
    return lines;
  }
  }
  return {};
}

} // namespace

bool QVornaRThreadDriver::runTTestWithDocument(QString* message, bool* canceled) {
  appendLog({QStringLiteral("running t-test in VORNA ... ")}, true, true);
  TTestDocument report;
  report.kind = tTestKind;
  const bool withPermutations = calculationType == 8;
  QString error;
  const QList<TTestSamples> samples = splitSamples(tTestKind, tTestSubjects, tTestCells, &error);
  if (error.isEmpty() && withPermutations && (!design || design->NPermutations < 1))
    error = tr("The t-test with permutations needs at least one permutation.");
  if (error.isEmpty()) {
    report.firstSize = static_cast<int>(samples.first().first.n_elem);
    report.secondSize = static_cast<int>(samples.first().second.n_elem);
    report.fileLines = sampleFileLines(tTestKind, tTestSubjects, tTestFileNames,
                                       static_cast<qsizetype>(tTestCells.first().values.n_elem));
    QStringList logged;
    for (const QString& files : report.fileLines)
      logged << files.toHtmlEscaped();
    if (!logged.isEmpty())
      appendLog(logged, true, true);
    for (qsizetype c = 0; c < samples.size(); ++c)
      report.rows << TTestResultRow{tTestCells[c].name, tTest(tTestKind, samples[c])};
  }
  if (error.isEmpty() && withPermutations) {
    const int permutations = design->NPermutations;
    if (!permutationSeed) {
      const auto now = std::chrono::system_clock::now().time_since_epoch().count();
      permutationSeed = static_cast<std::uint32_t>(now ^ (now >> 32));
    }
    vornaSys::srandom15(*permutationSeed);
    appendLog({QStringLiteral("permutation seed: %1").arg(*permutationSeed)}, true, true);
    bool stopped = false;
    long long shownPercent = 0;
    const std::vector<double> p = permutationPValues(
        tTestKind, samples, permutations, &QVornaRThreadDriver::uniformIndex, [&](int k) {
          const long long percent = 100LL * k / permutations;
          if (percent > shownPercent || k == permutations) {
            shownPercent = percent;
            Q_EMIT permutationProgress(k);
          }
          checkPause();
          if (anovaStopMutex) {
            if (!anovaStopMutex->tryLock()) {
              stopped = true;
              return false;
            }
            anovaStopMutex->unlock();
          }
          return true;
        });
    if (stopped) {
      *canceled = true;
      appendLog({separator(), tr("... calculation stopped on user request."), separator()}, false,
                false);
      Q_EMIT anovaCanceled();
      return false;
    }
    report.permutations = permutations;
    for (qsizetype c = 0; c < report.rows.size(); ++c)
      report.rows[c].permutationP = p.at(static_cast<std::size_t>(c));
  }
  if (!error.isEmpty()) {
    report.errorMessage = error;
    appendLog({separator(), error, separator()}, false, false);
  }
  QString writeError;
  const bool written = writeTTestResultHtml(design ? design->ResultFile : QString(), report,
                                            utilFolder, &writeError);
  return endWithResultDocument(written, writeError, message);
}

} // namespace QVornaDataProcessing
