// Regression-based ocular correction of an epoch file: EOG predictors from sensor pairs, their
// propagation into every channel estimated from all trials or from averaged calibration trials,
// and the predicted ocular part subtracted into a corrected copy of the epoch file.
#include "analysis/qvornaanalysisthread.h"
#include "dialogs/epochwindow.h"
#include "document/qvornadoc.h"
#include "shell/logcategory.h"

#include "core/vornadatetime.h"
#include "core/vornastringlist.h"
#include "formats/drimsaverage.h"
#include "formats/egissessionfile.h"
#include "formats/headerfield.h"
#include "formats/rawegisfile.h"
#include "formats/tawegisfile.h"
#include "formats/timingfile.h"
#include "stats/eeg/baseline.h"
#include "stats/regression/regression.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTextStream>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace QVornaDataProcessing {

namespace {

using Mat = arma::Mat<double>;
using Coefficients = std::vector<arma::Mat<double>>;

// A failure naming a file: the message and the path, each a red line.
QString pathMessage(const QString& text, const QString& path) {
  // The text has to end inside a span it has opened, because the closing tag is added here. The
  // path is escaped so that an ampersand or angle bracket in a file name shows as itself, while
  // the text goes through as markup.
  return text + path.toHtmlEscaped() + QStringLiteral("</span>");
}

// Unlike pathMessage this escapes the whole text, so callers pass plain words; a tag in the
// argument would be shown literally.
QString redText(const QString& text) {
  return QStringLiteral("<span style=\"color:#ff0000\">") + text.toHtmlEscaped() +
         QStringLiteral("</span>");
}

// Whitespace-separated integers; the first word that is no integer ends the list.
std::vector<int> conditionCodes(QString text) {
  // "3 4 x 5" gives {3, 4}, and blank text gives an empty list, since the first read already
  // leaves the stream status other than Ok. Repeated codes are kept as they come.
  std::vector<int> codes;
  QTextStream in(&text);
  while (true) {
    int code = 0;
    in >> code;
    if (in.status() != QTextStream::Ok)
      break;
    codes.push_back(code);
  }
  return codes;
}

arma::Row<double> channel(const Mat& m, int k) {
  // The sign is tested before the cast: -1, the mark of an unchosen sensor, would otherwise turn
  // into a huge unsigned index. An index beyond the channels of the file is caught here as well,
  // which the settings check in RegressEOG cannot do because it runs before any trial is read.
  if (k < 0 || static_cast<arma::uword>(k) >= m.n_rows)
    throw std::out_of_range("Mat::row(): index out of bounds");
  return m.row(static_cast<arma::uword>(k));
}

// The three predictors of a channels x samples matrix, as the settings define them.
struct EogPredictors {
  // Held by reference, so the settings must outlive this object.
  const OcularReply& o;
  // The VEOG switch alone is not enough; at least one eye's pair must be on too. Callers test this
  // before veog(), which falls through to the right pair when neither is on.
  bool veogPresent() const { return o.veogStatus && (o.lveogStatus || o.rveogStatus); }
  // Top minus bottom per eye, averaged when both pairs are on: a left difference of 80 and a right
  // one of 60 give 70. With one pair on, its difference is used undivided.
  arma::Row<double> veog(const Mat& m) const {
    // Evaluated here: an expression would outlive the rows it refers to.
    const auto left = [&]() -> arma::Row<double> {
      return channel(m, o.lveogTop) - channel(m, o.lveogBottom);
    };
    const auto right = [&]() -> arma::Row<double> {
      return channel(m, o.rveogTop) - channel(m, o.rveogBottom);
    };
    if (o.lveogStatus && o.rveogStatus)
      return (left() + right()) / 2.0;
    return o.lveogStatus ? left() : right();
  }
  arma::Row<double> heog(const Mat& m) const { return channel(m, o.lheog) - channel(m, o.rheog); }
  // Mean of the four sensors around the eyes, each taken against the special reference when that
  // is set. Values 40, 20, 30 and 10 with a reference of 5 sum to 80 and give 20; without the
  // reference they give 25.
  arma::Row<double> reog(const Mat& m) const {
    const int rows[4] = {o.reogLeftTop, o.reogLeftBottom, o.reogRightTop, o.reogRightBottom};
    arma::Row<double> sum(m.n_cols, arma::fill::zeros);
    for (int k : rows)
      sum += o.reogRefSpecial ? arma::Row<double>(channel(m, k) - channel(m, o.reogRef))
                              : channel(m, k);
    return sum / 4.0;
  }
};

// The name of `path` with its `suffix` (any letter case) replaced; the replacement keeps the
// suffix's letter case where it carries the suffix on ("s01.ses" gives "s01.h_at.ses").
QString withSuffix(const QString& path, const QString& suffix, const QString& before,
                   bool keepSuffix) {
  // The last characters of the name are taken as they are, without testing that they are the
  // suffix. That test is left to erpOutputPath, whose empty result callers read as "the suffix
  // does not fit".
  const QString name = QFileInfo(path).fileName();
  const QString actual = name.right(suffix.size());
  return QVornaAnalysisThread::erpOutputPath(path, {suffix},
                                             before + (keepSuffix ? actual : QString()));
}

} // namespace

// Derives the output names from the epoch file name and the settings alone, without touching the
// disk. RegressEOG relies on them both for writing and for its skip test, so a change of naming
// here makes earlier results unknown to that test.
QVornaAnalysisThread::OcularOutputs QVornaAnalysisThread::ocularOutputs(const QString& epochPath,
                                                                        const OcularReply& o) {
  const bool veog = EogPredictors{o}.veogPresent();
  // All data wins when both calibration choices are set; RegressEOG resolves the pair the same
  // way, and the two must agree or the names would describe the wrong method.
  const bool calibration = !o.calibrateWithAllData && o.calibrateWithSpecificTrials;
  // HEOG and VEOG from all trials give "hv_at", so s01.ses becomes s01.hv_at.ses, with
  // s01.hv_at.ses.CON and s01.hv_at.qvcfg beside it. The letters run h, v, r, whereas the
  // regression columns run VEOG, HEOG, REOG; do not read one order from the other.
  const QString X = QString(o.heogStatus ? "h" : "") + (veog ? "v" : "") +
                    (o.reogStatus ? "r" : "") + (calibration ? "_ct" : "_at");
  OcularOutputs out;
  out.corrected = withSuffix(epochPath, QStringLiteral(".SES"), "." + X, true);
  if (out.corrected.isEmpty())
    return out;
  out.condition = out.corrected + QStringLiteral(".CON");
  out.config =
      withSuffix(epochPath, QStringLiteral(".SES"), "." + X + QStringLiteral(".qvcfg"), false);
  // The report name carries the calibration method but not the predictor letters, so runs with
  // different predictors on one epoch file write to the same report.
  out.report = withSuffix(
      epochPath, QStringLiteral(".SES"),
      calibration ? QStringLiteral(".beta_ct.txt") : QStringLiteral(".beta_at.txt"), false);
  return out;
}

// Returns an empty text both on success and on a stop by the user; canceled tells the two apart. A
// skip returns a notice with skipped set, and any other text is a failure. correctedPath is set
// only on success or skip. Exceptions from reading, regression or writing pass through to the
// caller after the copies are removed.
QString QVornaAnalysisThread::RegressEOG(bool& canceled, bool& skipped, QString& correctedPath,
                                         const QString& recording, const QString& epochPath,
                                         int predictorCount) {
  // A copy, so the names, the predictors and the regression of this run all follow one state of
  // the settings. The predictor object below refers to this copy.
  const OcularReply o = ocularSettings;
  const EogPredictors eog{o};
  const bool veog = eog.veogPresent();
  const bool allData = o.calibrateWithAllData;
  const bool calibration = !allData && o.calibrateWithSpecificTrials;
  // Number of predictor columns, without the intercept. VEOG counts once whether it comes from one
  // eye or both.
  const int placed = (veog ? 1 : 0) + (o.heogStatus ? 1 : 0) + (o.reogStatus ? 1 : 0);
  if (!allData && !calibration)
    return redText(tr("occular correction needs its coefficients from all data or from "
                      "calibration trials; neither was selected."));
  if (placed == 0)
    return redText(tr("occular correction was selected without any EOG predictor (HEOG, VEOG "
                      "with a left or right pair, or REOG)."));
  // A predictor checked with an empty sensor box would otherwise stop the step with an index
  // error deep in the regression; the user is told which box is empty.
  {
    struct Needed {
      bool used;
      int index;
      const char* name;
    };
    // Sensors are demanded only for what is switched on: with VEOG from the left eye alone, empty
    // boxes for the right pair are no obstacle.
    const bool left = veog && o.lveogStatus, right = veog && o.rveogStatus;
    const bool reogRef = o.reogStatus && o.reogRefSpecial;
    const Needed needed[] = {
        {o.heogStatus, o.lheog, "HEOG left"},
        {o.heogStatus, o.rheog, "HEOG right"},
        {left, o.lveogTop, "left VEOG top"},
        {left, o.lveogBottom, "left VEOG bottom"},
        {right, o.rveogTop, "right VEOG top"},
        {right, o.rveogBottom, "right VEOG bottom"},
        {o.reogStatus, o.reogLeftTop, "REOG left top"},
        {o.reogStatus, o.reogLeftBottom, "REOG left bottom"},
        {o.reogStatus, o.reogRightTop, "REOG right top"},
        {o.reogStatus, o.reogRightBottom, "REOG right bottom"},
        {reogRef, o.reogRef, "REOG reference"},
    };
    for (const Needed& n : needed)
      if (n.used && n.index < 0)
        return redText(
            tr("occular correction: no sensor was chosen for %1.").arg(QLatin1String(n.name)));
  }
  // A mismatch is only logged. The count from the settings is the one that sizes the design
  // matrix, so the caller's number has no influence on the result.
  if (predictorCount != placed)
    qCDebug(logCategory) << "RegressEOG: the driver counted" << predictorCount
                         << "predictors, the settings give" << placed;

  const QString E = epochPath;
  const OcularOutputs outputs = ocularOutputs(E, o);
  const QString& corrected = outputs.corrected;
  if (corrected.isEmpty())
    return pathMessage(tr("<span style=\"color:#ff0000\">the epoch file has no .SES suffix:</span>"
                          "\n<span style=\"color:#ff0000\">"),
                       E);
  const QString correctedTmp = corrected + QStringLiteral(".tmp");
  const QString inputConfig =
      withSuffix(E, QStringLiteral(".SES"), QStringLiteral(".qvcfg"), false);
  const QString& correctedConfig = outputs.config;
  const QString inputCondition = E + QStringLiteral(".CON");
  const QString& correctedCondition = outputs.condition;
  const QString& report = outputs.report;

  // All three files must be present. The condition and configuration copies are made early under
  // their final names, so they prove nothing by themselves; the corrected file gets its name only
  // at the very end.
  if (studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus && QFileInfo::exists(corrected) &&
      QFileInfo::exists(correctedConfig) && QFileInfo::exists(correctedCondition)) {
    correctedPath = corrected;
    skipped = true;
    return tr("corrected file exists, continuing with next step.");
  }

  // The corrected epoch file is built under a temporary name and renamed when complete, so a
  // skip test never takes a cut-short file for a finished one.
  if ((QFileInfo::exists(corrected) && !QFile::remove(corrected)) ||
      (QFileInfo::exists(correctedTmp) && !QFile::remove(correctedTmp)))
    return pathMessage(tr("<span style=\"color:#ff0000\">failed to remove previously corrected "
                          "file:</span>\n<span style=\"color:#ff0000\">"),
                       corrected);
  // From here on there are files to clean up. Each failing step below removes the copies made
  // before it, until removeCopies takes over that duty for all three.
  if (!QFile::copy(E, correctedTmp))
    return pathMessage(tr("<span style=\"color:#ff0000\">failed to copy epoch file for occular "
                          "correction to:</span>\n<span style=\"color:#ff0000\">"),
                       corrected);
  if (QFileInfo::exists(correctedCondition) && !QFile::remove(correctedCondition)) {
    QFile::remove(correctedTmp);
    return pathMessage(tr("<span style=\"color:#ff0000\">failed to remove condition "
                          "file:</span>\n<span style=\"color:#ff0000\">"),
                       correctedCondition);
  }
  if (!QFile::copy(inputCondition, correctedCondition)) {
    QFile::remove(correctedTmp);
    return pathMessage(tr("<span style=\"color:#ff0000\">failed to copy condition file "
                          "to:</span>\n<span style=\"color:#ff0000\">"),
                       correctedCondition);
  }
  if (QFileInfo::exists(correctedConfig) && !QFile::remove(correctedConfig)) {
    QFile::remove(correctedTmp);
    QFile::remove(correctedCondition);
    return pathMessage(tr("<span style=\"color:#ff0000\">failed to remove individual sensor "
                          "configuration file:</span>\n<span style=\"color:#ff0000\">"),
                       correctedConfig);
  }
  if (!QFile::copy(inputConfig, correctedConfig)) {
    QFile::remove(correctedTmp);
    QFile::remove(correctedCondition);
    return pathMessage(tr("<span style=\"color:#ff0000\">failed to copy individual sensor "
                          "configuration file to:</span>\n<span style=\"color:#ff0000\">"),
                       correctedConfig);
  }

  // Every way out but success removes the three copies: none may pass for a corrected file.
  const auto removeCopies = [&] {
    QFile::remove(correctedTmp);
    QFile::remove(correctedCondition);
    QFile::remove(correctedConfig);
  };
  // Cleans up and hands the message back, so an error exit is a single return statement. Use it
  // for every failure after the copies exist.
  const auto fail = [&](const QString& text) {
    removeCopies();
    return text;
  };
  // Reports progress and polls for a stop. When it returns true the copies are already gone and
  // canceled is set, so the caller must leave at once and touch none of the files again.
  const auto stopped = [&] {
    Q_EMIT progress();
    if (!stopPressed())
      return false;
    removeCopies();
    canceled = true;
    return true;
  };

  try {
    bool error = false;
    vornaIo::vornaString message;
    vornaFileTypes::vornaEgisHeader header =
        vornaFileTypes::ReadEgisHeader(&error, &message, vornaIo::vornaString(E));
    if (error)
      return fail(pathMessage(tr("<span style=\"color:#ff0000\">failed to read the header of the "
                                 "epoch file:</span>\n<span style=\"color:#ff0000\">"),
                              E));
    // The trials of every cell (condition) enter the regression. The cells' trials lie one after
    // another behind the header, all of one length, so a header copy whose first cell counts
    // them all reads and writes them in file order.
    int N = 0;
    // -1 means that no cell with trials has been seen yet. Empty cells are passed over, whatever
    // their point count: cells of 40, 0 and 35 trials with 250 points in the filled ones give N =
    // 75 and P = 250.
    int P = -1;
    for (std::size_t c = 0; c < header.categoryTrialCounts.size(); ++c) {
      const int count = header.categoryTrialCounts[c];
      const int points = c < header.categoryPointCounts.size() ? header.categoryPointCounts[c] : -1;
      if (count < 0 || (count > 0 && (points < 0 || (P >= 0 && points != P))))
        return fail(pathMessage(tr("<span style=\"color:#ff0000\">the cells of the epoch file do "
                                   "not hold trials of one length:</span>\n"
                                   "<span style=\"color:#ff0000\">"),
                                E));
      if (count > 0) {
        P = points;
        N += count;
      }
    }
    // The total is stored in a 16-bit header field just below; above 32767 the cast would no
    // longer hold the count.
    if (N > std::numeric_limits<int16_t>::max())
      return fail(pathMessage(tr("<span style=\"color:#ff0000\">the epoch file holds more trials "
                                 "than one pass can correct:</span>\n"
                                 "<span style=\"color:#ff0000\">"),
                              E));
    if (N >= 1) {
      // Only this header in memory is changed. Trials 1 to N are then addressed as one cell, for
      // reading here and for writing at the end.
      header.categoryTrialCounts[0] = static_cast<int16_t>(N);
      header.categoryPointCounts[0] = static_cast<int16_t>(P);
    }
    if (N < 1)
      return fail(pathMessage(tr("<span style=\"color:#ff0000\">the epoch file holds no trials to "
                                 "correct:</span>\n<span style=\"color:#ff0000\">"),
                              E));

    if (calibration)
      appendLog({tr("reading trials ...")});
    // Trials (channels x samples) and their predictors, mean-free per trial.
    std::vector<Mat> trials;
    // One entry per trial for each predictor in use, and an empty list for the others. They are
    // filled in calibration mode too, because the coefficients found there are applied to these
    // predictors.
    std::vector<arma::Col<double>> V, H, R;
    for (int t = 1; t <= N; ++t) {
      Mat trial = vornaFileTypes::ReadEgisSessionTrial(header, t);
      // Every trial must match the first in channels and samples, as the row arithmetic of the
      // regression and the later subtraction use one size for all.
      if (trial.is_empty() || (!trials.empty() && (trial.n_rows != trials.front().n_rows ||
                                                   trial.n_cols != trials.front().n_cols)))
        return fail(pathMessage(tr("<span style=\"color:#ff0000\">failed to read trial %1 of the "
                                   "epoch file:</span>\n<span style=\"color:#ff0000\">")
                                    .arg(t),
                                E));
      const int S = static_cast<int>(trial.n_cols);
      if (veog)
        V.push_back(vornaMath::CalcBaseline(arma::Col<double>(eog.veog(trial).t()), 1, S, true));
      if (o.heogStatus)
        H.push_back(vornaMath::CalcBaseline(arma::Col<double>(eog.heog(trial).t()), 1, S, true));
      if (o.reogStatus)
        R.push_back(vornaMath::CalcBaseline(arma::Col<double>(eog.reog(trial).t()), 1, S, true));
      trials.push_back(std::move(trial));
      if (stopped())
        return {};
    }
    const arma::uword C = trials.front().n_rows;
    const arma::uword S = trials.front().n_cols;

    Coefficients HL;
    Coefficients BL;
    if (allData) {
      appendLog({tr("calculating propagation coefficients ...")});
      // Each sample of each trial is one observation: 75 trials of 250 samples make 18750 rows,
      // with one column per channel in Y.
      const arma::uword rows = static_cast<arma::uword>(N) * S;
      Mat Y(rows, C);
      Mat design(rows, static_cast<arma::uword>(placed) + 1, arma::fill::zeros);
      // Column 0 is the intercept. Its coefficient is therefore the first in every channel's
      // result, which the correction step takes for granted.
      design.col(0).ones();
      for (int t = 0; t < N; ++t) {
        // Trial t fills rows t * S to t * S + S - 1, so with 250 samples the third trial (t = 2)
        // takes rows 500 to 749. Y and the predictors must use the same rows to stay aligned in
        // time.
        const arma::uword first = static_cast<arma::uword>(t) * S;
        const auto T = static_cast<std::size_t>(t);
        Y.rows(first, first + S - 1) = trials[T].t();
        // Restarts at 1 for each trial and moves on only for predictors in use, so the columns
        // have no gaps. The order VEOG, HEOG, REOG must match the walk calls in the correction,
        // which find coefficients by position.
        arma::uword column = 1;
        const auto place = [&](const arma::Col<double>& values) {
          design.col(column).subvec(first, first + S - 1) = values;
          ++column;
        };
        if (veog)
          place(V[T]);
        if (o.heogStatus)
          place(H[T]);
        if (o.reogStatus)
          place(R[T]);
      }
      HL = vornaMath::HierarchicalMultipleLinearRegression(design, Y, 0.05);
    } else {
      appendLog({tr("averaging calibration trials ...")});
      // The recording start from the epoch header, with milliseconds set to zero, is the origin
      // from which event times become sample positions in the sequential file.
      vornaData::vornaDateTime start;
      start.setDate(header.year, header.month, header.day);
      start.setTime(header.hour, header.minute, header.second, 0);
      // The sequential file is sought beside the epoch file under the same base name. Only an
      // all-lowercase ".ses" leads to ".taw"; any other spelling leads to ".TAW", which matters on
      // file systems that distinguish case.
      const QString taw = withSuffix(E, QStringLiteral(".SES"),
                                     QFileInfo(E).fileName().endsWith(QStringLiteral(".ses"))
                                         ? QStringLiteral(".taw")
                                         : QStringLiteral(".TAW"),
                                     false);
      vornaFileTypes::vornaRawEgisHeader tawHeader =
          vornaFileTypes::ReadRawEgisHeader(&error, &message, vornaIo::vornaString(taw));
      if (error || tawHeader.samplingRate <= 0)
        return fail(pathMessage(tr("<span style=\"color:#ff0000\">failed to read the header of the "
                                   "sequential file:</span>\n<span style=\"color:#ff0000\">"),
                                taw));
      // Coefficients are matched to the epoch file by channel index, so both files need the same
      // number of channels.
      if (static_cast<arma::uword>(tawHeader.channelCount) != C)
        return fail(pathMessage(tr("<span style=\"color:#ff0000\">the sequential file does not "
                                   "have the epoch file's %1 channels:</span>\n"
                                   "<span style=\"color:#ff0000\">")
                                    .arg(C),
                                taw));
      const double F = tawHeader.samplingRate;
      // Milliseconds per sample. At 250 Hz this is 4, giving 25 samples before and 100 after the
      // event; at 512 Hz the 51.2 and 204.8 samples are cut to 51 and 204.
      const double m = 1000.0 / F;
      const int pre = static_cast<int>(100.0 / m);
      const int post = static_cast<int>(400.0 / m);
      // The timing file is named after the recording, not the epoch file: s01.raw leads to s01.t.
      const QString timing = erpOutputPath(
          recording, {QStringLiteral(".raw"), QStringLiteral(".bdf"), QStringLiteral(".edf")},
          QStringLiteral(".t"));
      if (timing.isEmpty() || !QFileInfo::exists(timing))
        return fail(pathMessage(tr("<span style=\"color:#ff0000\">the timing file of the recording "
                                   "could not be found:</span>\n<span style=\"color:#ff0000\">"),
                                timing.isEmpty() ? recording : timing));
      int32_t eventTotal = 0;
      int32_t typeTotal = 0;
      vornaIo::vornaStringList names;
      std::vector<int32_t> counts;
      std::vector<vornaFileTypes::vornaTriggerBit> events;
      try {
        events = vornaFileTypes::ReadTimingFile(&eventTotal, &typeTotal, &names, &counts,
                                                vornaIo::vornaString(timing), start);
      } catch (const std::runtime_error& e) {
        // A row whose time is no number: the refusal names the file, the line and the field.
        return fail(redText(QString::fromStdString(e.what())));
      }
      // Accepted events: code and sample position, whole date-time differences (past midnight).
      std::vector<std::pair<int, int>> accepted;
      for (std::size_t k = 0; k < events.size(); ++k) {
        const vornaFileTypes::vornaTriggerBit& event = events[k];
        // Milliseconds since the recording start, from a difference in microseconds, so fractions
        // of a millisecond survive until the position is cut to a whole sample.
        const double d =
            static_cast<double>(
                (event.dateTime.posixDateTime() - start.posixDateTime()).total_microseconds()) /
            1000.0;
        // A code that is text is no condition 0: its trials would calibrate that condition.
        const std::string name = event.name.toQString().toStdString();
        const std::optional<int> code = vornaFileTypes::headerField::wholeNumber(name);
        // One unreadable code ends the step, even if the event would have been outside every
        // chosen condition. The message gives its number counted from 1 and its time in seconds.
        if (!code)
          return fail(redText(timing + QStringLiteral(": ") +
                              QString::fromStdString(vornaFileTypes::headerField::notA(
                                  "the code of event " + std::to_string(k + 1) + " at " +
                                      QString::number(d / 1000.0, 'f', 3).toStdString() + " s",
                                  name, "a condition code (a whole number)"))));
        // At 250 Hz an event at 1003 ms lands on sample 250. Events whose window would reach
        // before the start or past the end are dropped without a message: one at exactly 100 ms
        // fails the strict comparison, one at 101 ms passes. The upper bound is compared as
        // double, before the cast to int, so a far-off time cannot overflow.
        const double p = std::trunc(d / m);
        if (d - pre * m > 0 && p + post < static_cast<double>(tawHeader.sampleCount))
          accepted.emplace_back(*code, static_cast<int>(p));
      }

      QString readFailure;
      // The per-condition averages side by side, each channel mean-free over its block.
      const auto average = [&](const std::vector<int>& codes, Mat& out) {
        for (int code : codes) {
          Mat sum;
          int n = 0;
          for (const auto& [c, p] : accepted) {
            if (c != code)
              continue;
            bool segmentError = false;
            vornaIo::vornaString segmentMessage;
            const Mat segment = vornaFileTypes::ReadTawTrial(&segmentError, &segmentMessage,
                                                             tawHeader, p, pre, post);
            if (segmentError) {
              readFailure = redText(segmentMessage.toQString());
              return false;
            }
            // The first segment sets the size of the sum, which starts out as an empty matrix and
            // could not be added to.
            sum = n == 0 ? segment : Mat(sum + segment);
            ++n;
            if (stopped())
              return false;
          }
          if (n == 0)
            continue;
          // Each condition is averaged and made mean-free before joining, so differences in level
          // between conditions do not enter the regression, and each condition weighs the same
          // however many trials it had.
          const Mat block = vornaMath::CalcBaseline(Mat(sum / n), 1, pre + post, true);
          out = out.is_empty() ? block : Mat(arma::join_rows(out, block));
        }
        return true;
      };
      // Returns an empty text on success and the writer's message otherwise.
      const auto save = [&](const QString& path, const Mat& data) {
        return vornaFileTypes::SaveDrimsAvgFile(
                   vornaIo::vornaString(path), data, static_cast<int>(data.n_rows),
                   static_cast<int>(data.n_cols), {}, {}, static_cast<float>(F), {}, {}, 1, 0, 1, 0,
                   0, 0, 0, {})
            .toQString();
      };

      Mat SA;
      Mat BA;
      // On a stop the copies are already removed and no message is wanted; otherwise readFailure
      // holds the reason.
      if (!average(conditionCodes(o.heogVeogConditions), SA))
        return canceled ? QString() : fail(readFailure);
      if ((o.heogStatus || o.veogStatus) && SA.is_empty())
        return fail(tr("<span style=\"color:#ff0000\">HEOG/VEOG correction with calibration "
                       "trials was selected,</span>\n<span style=\"color:#ff0000\">but no "
                       "corresponding calibration trials could be found!</span>"));
      const QString saccade =
          withSuffix(E, QStringLiteral(".SES"), QStringLiteral(".AAA_saccade.at"), false);
      // The averages go to disk before the regression, and BA is saved further down before the
      // saccade part is taken off it, so the blink file holds the uncorrected averages.
      appendLog({tr("saving averaged HEOG and VEOG calibration trials to file:"),
                 saccade.toHtmlEscaped()});
      if (stopped())
        return {};
      if (const QString failure = save(saccade, SA); !failure.isEmpty())
        return fail(redText(failure));

      if (!average(conditionCodes(o.reogCondition), BA))
        return canceled ? QString() : fail(readFailure);
      if (o.reogStatus && BA.is_empty())
        return fail(tr("<span style=\"color:#ff0000\">REOG correction with calibration trials was "
                       "selected,</span>\n<span style=\"color:#ff0000\">but no corresponding "
                       "calibration trials could be found!</span>"));
      const QString blink = erpOutputPath(E, {QStringLiteral(".E1"), QStringLiteral(".SES")},
                                          QStringLiteral(".AAA_blink.at"));
      appendLog(
          {tr("saving averaged REOG calibration trials (blinks) to file:"), blink.toHtmlEscaped()});
      if (stopped())
        return {};
      if (const QString failure = save(blink, BA); !failure.isEmpty())
        return fail(redText(failure));

      // Predictors of the averages; the averages are already mean-free per channel.
      arma::Col<double> sV, sH, bV, bH, bR;
      if (veog)
        sV = eog.veog(SA).t();
      if (o.heogStatus)
        sH = eog.heog(SA).t();
      // All blink predictors must be taken now: BA is overwritten further down, and its EOG
      // channels with it. REOG thus comes from uncorrected data here, just as it does for the
      // epoch trials.
      if (o.reogStatus) {
        if (veog)
          bV = eog.veog(BA).t();
        if (o.heogStatus)
          bH = eog.heog(BA).t();
        bR = eog.reog(BA).t();
      }
      if (stopped())
        return {};

      // The saccade model: intercept, VEOG, HEOG.
      const auto saccadeDesign = [&](const arma::Col<double>& v, const arma::Col<double>& h,
                                     arma::uword rows) {
        // Used for both the saccade fit and the prediction on blink data, so the columns are the
        // same in each and the coefficients of one multiply the other correctly.
        Mat design(rows, 1, arma::fill::ones);
        if (veog)
          design = arma::join_rows(design, v);
        if (o.heogStatus)
          design = arma::join_rows(design, h);
        return design;
      };
      if (veog || o.heogStatus) {
        appendLog({tr("calculating propagation coefficients from averaged saccade data...")});
        if (stopped())
          return {};
        Mat design = saccadeDesign(sV, sH, SA.n_cols);
        Mat Y = SA.t();
        // HL stays empty when REOG is the only predictor. The code below reads that as "no saccade
        // model" and takes everything from BL.
        HL = vornaMath::HierarchicalMultipleLinearRegression(design, Y, 0.05);
      }
      // Eye movement contained in the blink averages is removed first, so that it is not counted
      // again in the REOG coefficients. The full fit including the intercept is subtracted here,
      // with no test of significance.
      if (o.reogStatus && !HL.empty()) {
        appendLog({tr("correcting blink data  ...")});
        const Mat design = saccadeDesign(bV, bH, BA.n_cols);
        for (arma::uword c = 0; c < SA.n_rows; ++c) {
          if (stopped())
            return {};
          BA.row(c) -= (design * HL[c].col(0)).t();
        }
      }
      if (o.reogStatus) {
        appendLog({tr("calculating propagation coefficients from corrected blink data...")});
        if (stopped())
          return {};
        // With just an intercept and REOG in the model, row 1 of each BL matrix belongs to REOG;
        // the correction picks it up by that index.
        Mat design = arma::join_rows(Mat(BA.n_cols, 1, arma::fill::ones), bR);
        Mat Y = BA.t();
        BL = vornaMath::MultipleLinearRegression(design, Y);
      }
    }

    // Without a document the labels are empty and the report has to do without sensor names.
    const QStringList labels =
        document ? document->sensorConfig.SensorNames.toQStringList() : QStringList();
    if (!writeCoefficientReport(report, labels, HL, BL, o))
      return fail(pathMessage(tr("<span style=\"color:#ff0000\">Failed to write regression "
                                 "coefficients to file:</span>\n<span style=\"color:#ff0000\">"),
                              report));

    // Correction: per channel, the intercept and the significant predictors' part.
    const Coefficients& main = HL.empty() ? BL : HL;
    if (main.size() < C)
      return fail(redText(
          tr("the regression gave coefficients for %1 of %2 channels.").arg(main.size()).arg(C)));
    for (arma::uword c = 0; c < C; ++c) {
      if (c % 20 == 0)
        appendLog({tr("correcting channel ") + QString::number(c + 1) + tr(" ...")});
      // Column 0 of a channel's result holds the coefficients and column 3 their p values, both
      // with the intercept at index 0.
      std::vector<double> b(main[c].col(0).begin(), main[c].col(0).end());
      std::vector<double> p(main[c].col(3).begin(), main[c].col(3).end());
      // With separate saccade and blink models, the REOG coefficient goes behind those of VEOG and
      // HEOG, which gives the same layout as a fit on all data. The intercept of BL is not used in
      // this case.
      if (calibration && o.reogStatus && !HL.empty()) {
        b.push_back(BL[c](1, 0));
        p.push_back(BL[c](1, 3));
      }
      std::vector<std::pair<const std::vector<arma::Col<double>>*, double>> used;
      // Index 0 is the intercept, so predictors start at 1.
      std::size_t position = 1;
      const auto walk = [&](bool active, const std::vector<arma::Col<double>>& list) {
        if (!active)
          return;
        if (position >= b.size())
          throw std::out_of_range("Mat::operator(): index out of bounds");
        // A p value that is not a number fails this comparison, so its predictor is left out.
        if (p[position] < 0.05)
          used.emplace_back(&list, b[position]);
        // Moves on for an insignificant predictor too; otherwise the next one would pick up the
        // wrong coefficient.
        ++position;
      };
      walk(veog, V);
      walk(o.heogStatus, H);
      walk(o.reogStatus, R);
      for (std::size_t t = 0; t < trials.size(); ++t) {
        // With an intercept of 0.2, a VEOG coefficient of 0.5 at p = 0.001 and a HEOG one at p =
        // 0.3, only VEOG is used: where it is 80 the part is 0.2 + 40 = 40.2, and a recorded 55
        // becomes 14.8. The intercept is subtracted whatever its p value.
        arma::Col<double> part(S);
        part.fill(b[0]);
        for (const auto& [list, beta] : used)
          part += beta * (*list)[t];
        // The trials are changed in place, EOG channels included. This works channel by channel
        // only because V, H and R were computed beforehand; predictors taken from the trials here
        // would shrink once their own channels had been corrected.
        trials[t].row(c) -= part.t();
      }
      if (stopped())
        return {};
    }

    // The predictors are mean-free over the whole trial, so the correction shifts each trial's
    // baseline: where the epoching took the baseline off, it is taken off the corrected trials
    // again.
    const EpochsReply& e = epochSettings;
    // A rate of 0 stands for an unknown one and turns the renewed baseline off.
    const double rate =
        header.categorySamplingRates.empty() ? 0.0 : header.categorySamplingRates.front();
    if (e.ERPERF_SubtractBaseline && rate > 0.0 && epochWindow::baselineFits(e, rate)) {
      const epochWindow::Samples b = epochWindow::baselineSamples(e, rate);
      // The sample offsets count from the trigger, so adding the pre-trigger length turns them
      // into columns of the trial. A trial too short for the last column keeps its values
      // unchanged.
      const arma::uword first = arma::uword(e.ERPERF_EpochsPreTrig + b.first);
      const arma::uword last = arma::uword(e.ERPERF_EpochsPreTrig + b.last);
      for (Mat& trial : trials)
        if (last < trial.n_cols)
          trial.each_col() -= Mat(arma::mean(trial.cols(first, last), 1));
    }

    appendLog({tr("writing corrected trials to file ...")});
    // QFile::copy carries the permissions over, so a write-protected epoch file yields a
    // write-protected copy; this is found before the first trial is written.
    if (!QFileInfo(correctedTmp).isWritable())
      return fail(pathMessage(tr("<span style=\"color:#ff0000\">failed to write the corrected "
                                 "trials to:</span>\n<span style=\"color:#ff0000\">"),
                              corrected));
    vornaFileTypes::vornaEgisHeader out = header;
    // Redirects the writes to the temporary copy. With the path left as it was, the header would
    // still point at the epoch file itself.
    out.filePath = vornaIo::vornaString(correctedTmp);
    // Trial numbers in the file start at 1, the vector at 0. The copy already has the header of
    // the epoch file, so only trial data is written.
    for (int t = 1; t <= N; ++t)
      vornaFileTypes::WriteEgisSessionTrial(out, t, trials[static_cast<std::size_t>(t - 1)]);
    // QFile::rename does not replace an existing file, which is why an earlier corrected file was
    // removed at the start.
    if (!QFile::rename(correctedTmp, corrected))
      return fail(pathMessage(tr("<span style=\"color:#ff0000\">failed to write the corrected "
                                 "trials to:</span>\n<span style=\"color:#ff0000\">"),
                              corrected));
  } catch (...) {
    // Exceptions, such as the index errors thrown above, bypass fail, so the copies are removed
    // here before the exception goes on to the caller.
    removeCopies();
    throw;
  }
  correctedPath = corrected;
  return {};
}

} // namespace QVornaDataProcessing
