// The ocular correction's coefficient report: per channel the intercept and predictor rows of
// its regression (coefficient, standard deviation, T, P with a star below 0.05, step).
#include "analysis/qvornaanalysisthread.h"
#include "shell/safesave.h"

#include <QtCore/QSaveFile>
#include <QtCore/QTextStream>

namespace QVornaDataProcessing {

namespace {

// One row: label, then columns 0-2 in exponent form, P with its star, the step.
QString reportRow(const QString& label, const arma::Mat<double>& m, arma::uword row) {
  // The matrix needs at least five columns: 0 to 2 are printed with eight decimals in exponent
  // form, 3 is P and 4 the step, printed without decimals. The star needs P strictly below 0.05,
  // so 0.0499 becomes 0.0499000* while 0.05 and NaN get none.
  const double p = m(row, 3);
  return label + QString::number(m(row, 0), 'e', 8) + QLatin1Char('\t') +
         QString::number(m(row, 1), 'e', 8) + QLatin1Char('\t') +
         QString::number(m(row, 2), 'e', 8) + QLatin1Char('\t') + QString::number(p, 'f', 7) +
         (p < 0.05 ? QStringLiteral("*") : QString()) + QLatin1Char('\t') +
         QString::number(m(row, 4), 'f', 0) + QLatin1Char('\n');
}

} // namespace

// Writes one block per matrix of hierarchical, or of blink when hierarchical is empty; with both
// empty the file is committed without text. Rows carry no names of their own, so the settings must
// be those the regressions were run with, or labels and numbers no longer match.
bool QVornaAnalysisThread::writeCoefficientReport(
    const QString& path, const QStringList& sensorNames,
    const std::vector<arma::Mat<double>>& hierarchical, const std::vector<arma::Mat<double>>& blink,
    const OcularReply& settings) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  QTextStream out(&file);
  const bool veog = settings.veogStatus && (settings.lveogStatus || settings.rveogStatus);
  const bool fromHierarchical = !hierarchical.empty();
  const std::vector<arma::Mat<double>>& main = fromHierarchical ? hierarchical : blink;
  const QString dashes(101, QLatin1Char('-'));
  for (std::size_t c = 0; c < main.size(); ++c) {
    const arma::Mat<double>& m = main[c];
    // A channel beyond the name list is labelled by its one-based position: index 4 without a name
    // prints as 5.
    const QString name = c < static_cast<std::size_t>(sensorNames.size())
                             ? sensorNames.at(static_cast<qsizetype>(c))
                             : QString::number(c + 1);
    out << "Sensor " << name << ":\n" << dashes << '\n';
    out << "Component\tBeta     \tStd.dev.   \tT             \tP       \tStep\n";
    out << reportRow(QStringLiteral("Intercept\t"), m, 0);
    if (fromHierarchical) {
      // Row 0 is the intercept and the predictors in use follow without gaps. With VEOG and HEOG
      // on, they take rows 1 and 2 and REOG row 3; with VEOG off, HEOG moves up to row 1.
      arma::uword row = 1;
      if (veog)
        out << reportRow(QStringLiteral("VEOG     \t"), m, row++);
      if (settings.heogStatus)
        out << reportRow(QStringLiteral("HEOG     \t"), m, row++);
      if (settings.reogStatus && settings.calibrateWithAllData)
        out << reportRow(QStringLiteral("REOG     \t"), m, row);
      else if (settings.reogStatus && settings.calibrateWithSpecificTrials && c < blink.size())
        out << reportRow(QStringLiteral("REOG     \t"), blink[c], 1);
    } else {
      out << reportRow(QStringLiteral("REOG     \t"), m, 1);
    }
    out << '\n';
  }
  // The stream buffers its text, so it must reach the file before the commit.
  out.flush();
  return QVornaShell::commitSaveFile(file);
}

} // namespace QVornaDataProcessing
