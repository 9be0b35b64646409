// Calculator steps that change the evoked data of a file job in place: baseline correction (also
// of wavelet data), linear calibration, the four zero-phase filters and the derivatives. Each
// matrix is worked on with its own rows and columns.
#include "statistics/qvornacalculatorthread.h"

#include "dialogs/designmisses.h"
#include "dialogs/storedfilterdesign.h"
#include "document/qvornadoc.h"
#include "dsp/filtering/sectionfilter.h"
#include "dsp/filtering/zerophasefilter.h"
#include "shell/conversions.h"
#include "shell/names.h"
#include "stats/eeg/baseline.h"
#include "study/qvornadef.h"

#include <QtCore/QMap>

#include <limits>
#include <stdexcept>

namespace QVornaDataProcessing {

void QVornaCalculatorThread::baselineCorrectDataSets() {
  const QVornaData::QVornaDef& d = settings();
  const int s = d.CALCULATE_BaselineStartPoint;
  const int e = d.CALCULATE_BaselineEndPoint;
  const QString window = tr("calculating baseline (point #") + QString::number(s) +
                         tr(" to point #") + QString::number(e);
  if (job->analysisType == QVorna::VIEWWAVELET) {
    const bool oneOverF = d.CALCULATE_CalcOneByFScaling;
    appendLog({window + (oneOverF ? QStringLiteral(") and scaling by 1/F ...")
                                  : QStringLiteral(") (no 1/F scaling) ..."))});
    const QStringList& files = job->batchFiles;
    const auto count = static_cast<std::size_t>(files.size());
    // Every file needs its data and its own frequency axis before any file is corrected.
    if (waveletMatrices->size() < count || waveletHeaders.size() < count)
      throw std::runtime_error(
          tr("baseline of wavelet data: %1 batch files, but wavelet data for %2 and frequency "
             "axes for %3 of them; nothing was corrected.")
              .arg(files.size())
              .arg(waveletMatrices->size())
              .arg(waveletHeaders.size())
              .toStdString());
    for (std::size_t i = 0; i < count; ++i) {
      const auto k = static_cast<qsizetype>(i);
      appendLog({tr("calculating baseline of file ") + QString::number(k + 1) +
                 QStringLiteral(": ") + files[k]});
      const vornaFileTypes::vornaWaveletHeader& h = waveletHeaders[i];
      vornaMath::CalcWaveBaseline((*waveletMatrices)[i], s, e, oneOverF, h.StartF0, h.EndF0,
                                  h.DeltaF0);
      Q_EMIT progress();
    }
    return;
  }

  appendLog({window + QStringLiteral(") ...")});
  QList<arma::Mat<double>>& matrices = *fileMatrices;
  // The window is checked against every data set first: a bad one changes nothing.
  for (qsizetype i = 0; i < matrices.size(); ++i) {
    const arma::Mat<double>& m = matrices[i];
    if (m.n_rows == 0)
      continue;
    if (s < 1 || s > e || static_cast<arma::uword>(e) > m.n_cols)
      // The window is the calculate dialog's (the navigator's switches the view's baseline only).
      throw std::runtime_error(tr("the baseline window (point #%1 to point #%2) does not fit data "
                                  "set %3 with %4 points: no data set was corrected. Set \"start "
                                  "[pts]\" and \"end [pts]\" on the calculate dialog's "
                                  "\"baseline\" page, or untick its \"calculate baseline\" box.")
                                   .arg(s)
                                   .arg(e)
                                   .arg(i + 1)
                                   .arg(m.n_cols)
                                   .toStdString());
  }
  const auto first = static_cast<arma::uword>(s - 1);
  const auto last = static_cast<arma::uword>(e - 1);
  const double n = static_cast<double>(e - s + 1);
  for (arma::Mat<double>& m : matrices) {
    if (m.n_rows > 0) {
      // Column-wise sums keep the walk through the column-major matrix contiguous.
      const arma::Col<double> baseline = arma::sum(m.cols(first, last), 1) / n;
      m.each_col() -= baseline;
    }
    Q_EMIT progress();
  }
}

void QVornaCalculatorThread::calibrateDataSets() {
  const QVornaData::QVornaDef& d = settings();
  const double slope = d.CALCULATE_CalibrateSlope;
  const double intercept = d.CALCULATE_CalibrateIntercept;
  appendLog({tr("calibrating data: y=") + QString::number(slope, 'g', 6) + tr("*x + ") +
             QString::number(intercept, 'g', 6) + QStringLiteral(" ...")});
  for (arma::Mat<double>& m : *fileMatrices) {
    double* v = m.memptr();
    for (arma::uword k = 0; k < m.n_elem; ++k) {
      const double product = slope * v[k];
      v[k] = product + intercept;
    }
    Q_EMIT progress();
  }
}

void QVornaCalculatorThread::filterDataSets(const QString& kind, const QString& name,
                                            const QString& numerator, const QString& denominator) {
  // A stored text with a word that is no number is no design: it is named, not filtered with.
  const QString refused =
      QVornaDialogs::coefficientRefusal(QStringLiteral("CALCULATE"), kind, numerator, denominator);
  if (!refused.isEmpty())
    throw std::runtime_error(refused.toStdString());
  QVornaDialogs::StoredFilter stored =
      QVornaDialogs::readStoredFilter(settings(), QStringLiteral("CALCULATE"), kind);
  stored.num = numerator;
  stored.den = denominator;
  QList<arma::Mat<double>>& matrices = *fileMatrices;
  // The design each data set is filtered with, all made before any data set changes.
  QList<QVornaFilterSet> designs;
  if (QVornaDialogs::storedFilterComplete(stored)) {
    appendLog({tr("filtering ( ") + name + QStringLiteral(" ) ...")});
    // An IIR design runs through the sections its stored parameters rebuild: the sections of
    // the roots of a high-order b / a are not the design, and a recursion over b / a loses it.
    const QVornaDialogs::AppliedFilter applied = QVornaDialogs::applicableFilter(stored, 0.0);
    if (!applied.error.isEmpty())
      throw std::runtime_error(applied.error.toStdString());
    if (!applied.note.isEmpty())
      appendLog({applied.note});
    // What the design misses of its settings at the data sets' rates, each note once.
    QStringList shortfalls;
    for (qsizetype i = 0; i < matrices.size(); ++i)
      if (matrices[i].n_rows > 0)
        shortfalls << QVornaDialogs::shortfallNote(applied.design, stored, fileRates.value(i, 0.0));
    shortfalls.removeAll(QString());
    shortfalls.removeDuplicates();
    for (const QString& note : shortfalls)
      appendLog({note.toHtmlEscaped()});
    designs = QList<QVornaFilterSet>(matrices.size(), applied.design);
  } else {
    // Ticked but never designed: designed from its settings at each data set's rate, as the
    // pages' filters are; one that cannot be designed ends the run with its reason.
    QMap<double, QVornaFilterSet> byRate;
    QStringList notes, descriptions;
    for (qsizetype i = 0; i < matrices.size(); ++i) {
      const double rate = fileRates.value(i, 0.0);
      if (matrices[i].n_rows > 0 && !byRate.contains(rate)) {
        QVornaDialogs::AppliedFilter applied =
            QVornaDialogs::undesignedFilter(stored, QStringLiteral("CALCULATE"), kind, rate);
        if (!applied.error.isEmpty())
          throw std::runtime_error(applied.error.toStdString());
        notes << applied.note;
        // A fixed order short of its settings' edges at this rate is applied as kept.
        if (const QString shortfall = QVornaDialogs::shortfallNote(applied.design, stored, rate);
            !shortfall.isEmpty() && !notes.contains(shortfall))
          notes << shortfall;
        descriptions << applied.design.typeStr;
        byRate.insert(rate, std::move(applied.design));
      }
      designs.append(byRate.value(rate));
    }
    for (const QString& note : notes)
      appendLog({note.toHtmlEscaped()});
    appendLog(
        {tr("filtering ( ") + descriptions.join(QStringLiteral(", ")) + QStringLiteral(" ) ...")});
  }
  for (qsizetype i = 0; i < matrices.size(); ++i) {
    arma::Mat<double>& m = matrices[i];
    const QVornaFilterSet& design = designs[i];
    if (m.n_rows > 0) {
      try {
        if (design.sos.is_empty()) {
          // The row kernel runs adjacent sensors side by side in the matrix itself (sensors x
          // samples), without transposed copies. It checks the matrix before it changes a
          // value, so a failing matrix keeps its data.
          vornaMath::FBFilterMRowsInPlace(design.b, design.a, m);
        } else {
          // The sections filter columns; a failure leaves m as it was.
          arma::Mat<double> columns = m.t();
          vornaMath::FBFilterSectionsColumnsInPlace(design.sos, columns);
          m = columns.t();
        }
      } catch (const char* text) {
        // The library throws its texts bare; the run reports only exceptions that carry one.
        throw std::runtime_error(text);
      }
    }
    Q_EMIT progress();
  }
}

void QVornaCalculatorThread::lowPassFilterDataSets() {
  const QVornaData::QVornaDef& d = settings();
  filterDataSets(QStringLiteral("LowPass"), d.CALCULATE_FilterLowPassTypeStr,
                 d.CALCULATE_FilterLowPassNum, d.CALCULATE_FilterLowPassDen);
}

void QVornaCalculatorThread::highPassFilterDataSets() {
  const QVornaData::QVornaDef& d = settings();
  filterDataSets(QStringLiteral("HighPass"), d.CALCULATE_FilterHighPassTypeStr,
                 d.CALCULATE_FilterHighPassNum, d.CALCULATE_FilterHighPassDen);
}

void QVornaCalculatorThread::stopBandFilterDataSets() {
  const QVornaData::QVornaDef& d = settings();
  filterDataSets(QStringLiteral("StopBand"), d.CALCULATE_FilterStopBandTypeStr,
                 d.CALCULATE_FilterStopBandNum, d.CALCULATE_FilterStopBandDen);
}

void QVornaCalculatorThread::passBandFilterDataSets() {
  const QVornaData::QVornaDef& d = settings();
  filterDataSets(QStringLiteral("PassBand"), d.CALCULATE_FilterPassBandTypeStr,
                 d.CALCULATE_FilterPassBandNum, d.CALCULATE_FilterPassBandDen);
}

int QVornaCalculatorThread::chosenDerivativeOrder() {
  const QVornaData::QVornaDef& d = settings();
  if (d.CALCULATE_CalcFirstDerivative) {
    appendLog({tr("calculating first derivative ...")});
    return 1;
  }
  if (d.CALCULATE_CalcSecondDerivative) {
    appendLog({tr("calculating second derivative ...")});
    return 2;
  }
  return 0;
}

void QVornaCalculatorThread::differentiateDataSets() {
  const int order = chosenDerivativeOrder();
  if (order == 0)
    return;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (arma::Mat<double>& m : *fileMatrices) {
    if (m.n_rows > 0) {
      if (m.n_cols == 0)
        throw std::logic_error("Mat::operator(): index out of bounds");
      // Forward differences column by column: the same subtraction per row, without strided
      // row copies; the missing last points become NaN.
      for (int pass = 0; pass < order; ++pass) {
        for (arma::uword c = 0; c + 1 < m.n_cols; ++c)
          m.col(c) = m.col(c + 1) - m.col(c);
        m.col(m.n_cols - 1).fill(nan);
      }
    }
    Q_EMIT progress();
  }
}

} // namespace QVornaDataProcessing
