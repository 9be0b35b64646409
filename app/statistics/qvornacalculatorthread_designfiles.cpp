// Value export: the data files of the job's factorial design for the statistics run that follows
// (the long table with one column per factor, its binary companion of the pointwise design, and
// the subject-by-cell table of the sensor-group by interval design).
#include "statistics/qvornacalculatorthread.h"

#include "dialogs/calculate/factorialdesign.h"
#include "shell/conversions.h"
#include "shell/safesave.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QTextStream>
#include <QtCore/QtEndian>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>

namespace QVornaDataProcessing {

namespace {

// Turns the file matrices of a job into tab-separated text, plus raw doubles in the pointwise
// case. The factor settings are checked and turned into column descriptions first, then the long
// text file is written and committed. After that the run either writes the binary file and stops,
// or builds the subject-by-cell table from cellValues, filling cellTable along the way. Each step
// leaves by exception on failure, so a later failure can follow an already committed text file.
// Every successful exit with a design emits rTextFileWritten.
struct LevelColumn {
  QString name;
  int levels = 1;
  // Number of consecutive files that share one level. File i has level (i / divisor) % levels + 1.
  int divisor = 1;
};

struct BetweenColumn {
  QString name;
  QStringList groups; // one entry per subject, as stored
};

// Called by explicit size tests before an element is read. It throws std::logic_error, whereas bad
// settings and unwritable files throw std::runtime_error.
[[noreturn]] void outOfBounds() { throw std::logic_error("Mat::operator(): index out of bounds"); }

// The binary companion of the export data file; never the text file itself.
QString binaryPath(const QString& textPath) {
  // The test is case-sensitive: "data.txt" becomes "data.bin", but "data.TXT" becomes
  // "data.TXT.bin". Either way the result differs from the text path.
  if (textPath.endsWith(QLatin1String(".txt")))
    return textPath.left(textPath.size() - 4) + QStringLiteral(".bin");
  return textPath + QStringLiteral(".bin");
}

void appendLittleEndian(QByteArray& out, double v) {
  quint64 bits = 0;
  // Copying the bytes gives the bit pattern without converting the value, so the byte order can be
  // fixed on an integer.
  std::memcpy(&bits, &v, sizeof bits);
  bits = qToLittleEndian(bits);
  out.append(reinterpret_cast<const char*>(&bits), sizeof bits);
}

// A value as the shortest text that reads back as the same double (a negative zero keeps its
// sign): more digits than a double holds only print the rounding error of its binary form, fewer
// lose it. Independent of the locale.
QString exactText(double v) {
  // The shortest form of a double needs at most 24 characters, as in -2.2250738585072014e-308, so
  // the conversion cannot run out of room. No terminating zero is written, hence the explicit
  // length below.
  char text[32];
  const char* end = std::to_chars(text, text + sizeof text, v).ptr;
  return QString::fromLatin1(text, end - text);
}

} // namespace

void QVornaCalculatorThread::writeFactorialDesignFiles() {
  if (!job->design)
    return;
  const FactorialDesign& design = *job->design;
  const QList<arma::Mat<double>>& matrices = *fileMatrices;
  const int subjectCount = design.NSubjects;
  const bool pointwise = design.AllSensorsAndTimePointsStatus;
  const bool ownEngine = design.StatisticsBackend == QLatin1String("VORNA");
  // No file is written here and cellTable stays as it was, but the signal still goes out.
  if (pointwise && ownEngine) {
    Q_EMIT rTextFileWritten();
    return;
  }

  // Checked before any file is touched: each of these would divide by zero below.
  // Without file matrices nothing is divided: the files then hold their headers only.
  const bool anyFile = !matrices.isEmpty();
  if (anyFile && subjectCount < 1)
    throw std::runtime_error(
        tr("the factorial design has %1 subjects: its data files need at least one.")
            .arg(subjectCount)
            .toStdString());
  QList<LevelColumn> levels;
  // The order matters: the first active factor varies slowest over the file list, the last one
  // fastest.
  const struct {
    bool on;
    const QString& name;
    int cells;
  } custom[] = {{design.FirstCustomWithinStatus, design.FirstCustomWithinName,
                 design.FirstCustomWithinNCells},
                {design.SecondCustomWithinStatus, design.SecondCustomWithinName,
                 design.SecondCustomWithinNCells},
                {design.ThirdCustomWithinStatus, design.ThirdCustomWithinName,
                 design.ThirdCustomWithinNCells},
                {design.FourthCustomWithinStatus, design.FourthCustomWithinName,
                 design.FourthCustomWithinNCells}};
  qsizetype n = matrices.size();
  for (const auto& factor : custom) {
    if (!factor.on)
      continue;
    // The divisor 1 is a filler; with no files the row loop never uses it.
    if (!anyFile) {
      levels << LevelColumn{factor.name, factor.cells, 1};
      continue;
    }
    if (factor.cells < 1)
      throw std::runtime_error(tr("the custom factor \"%1\" has %2 levels: it needs at least one.")
                                   .arg(factor.name)
                                   .arg(factor.cells)
                                   .toStdString());
    // Each factor splits the block left by the one before. With 24 files and factors of 2 and 3
    // levels, the divisors are 12 and 4, which leaves 4 files per combination for the subjects.
    n /= factor.cells;
    if (n < 1)
      throw std::runtime_error(tr("%1 files do not fill the levels of the custom factors: the "
                                  "factor \"%2\" with %3 levels is left without a file per level.")
                                   .arg(matrices.size())
                                   .arg(factor.name)
                                   .arg(factor.cells)
                                   .toStdString());
    levels << LevelColumn{factor.name, factor.cells, static_cast<int>(n)};
  }
  QList<BetweenColumn> betweens;
  const struct {
    bool on;
    const QString& name;
    const QStringList& groups;
  } between[] = {
      {design.FirstBetweenStatus, design.FirstBetweenName, design.FirstBetweenGroupVector},
      {design.SecondBetweenStatus, design.SecondBetweenName, design.SecondBetweenGroupVector},
      {design.ThirdBetweenStatus, design.ThirdBetweenName, design.ThirdBetweenGroupVector}};
  // These columns need no divisor, because a group depends on the subject alone.
  for (const auto& factor : between)
    if (factor.on)
      betweens << BetweenColumn{factor.name, factor.groups};

  const QString dataPath = job->rExportFile;
  enum class Output { RExport, Export, Table };
  // The red block, then the end of the job: the statistics run must not read a stale file.
  const auto redLine = [this](Output which, const QString& path, const QFileDevice& file) {
    switch (which) {
    case Output::RExport:
      logUnwritableOutput(tr(
          "<span style=\"color:#ff0000\">## R-export file  cannot be opened for writing!</span>"));
      break;
    case Output::Export:
      logUnwritableOutput(
          tr("<span style=\"color:#ff0000\">## Export file  cannot be opened for writing!</span>"));
      break;
    case Output::Table:
      logUnwritableOutput(tr("<span style=\"color:#ff0000\">## Table export file  cannot be opened "
                             "for writing!</span>"));
      break;
    }
    // This lambda always throws, so callers need no return after it. An empty path gets its own
    // message, as open() was then never tried and there is no file error to show.
    throw std::runtime_error(
        (path.isEmpty() ? tr("No data file is set for the factorial design.")
                        : tr("The file %1 of the factorial design cannot be opened for writing: %2")
                              .arg(path, file.errorString()))
            .toStdString());
  };
  // Written beside and renamed when complete: a failed write keeps the last complete file.
  QSaveFile dataFile(dataPath);
  if (dataPath.isEmpty() ||
      !dataFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
    redLine(pointwise ? Output::RExport : Output::Export, dataPath, dataFile);
  }
  appendLog({ownEngine ? tr("exporting data ...") : tr("exporting data to R ...")});
  const auto fileName = [this](qsizetype i) {
    // A matrix without a matching entry in batchFiles still gets its rows, with an empty file
    // column.
    if (i >= job->batchFiles.size())
      return QString();
    QString folder;
    QString path = job->batchFiles[i];
    return splitFilePath(folder, path);
  };
  {
    // The stream lives in its own block because its destructor flushes the buffered text into the
    // file, which must happen before the commit.
    QTextStream out(&dataFile);
    out.setEncoding(QStringConverter::Utf8);
    out << tr("file\tsubject\tinterval\tsensorgroup");
    for (const LevelColumn& c : levels)
      out << '\t' << c.name;
    for (const BetweenColumn& c : betweens)
      out << '\t' << c.name;
    out << "\tdv\n";
    for (qsizetype i = 0; i < matrices.size(); ++i) {
      Q_EMIT progress();
      const arma::Mat<double>& m = matrices[i];
      // The factor columns of file i: subject fastest, then the last custom factor.
      QString factors;
      // With divisors 12 and 4 and 4 subjects, file 17 gets level 17 / 12 % 2 + 1 = 2, then 17 / 4
      // % 3 + 1 = 2, and subject 17 % 4 + 1 = 2.
      for (const LevelColumn& c : levels)
        factors += QString::number((i / c.divisor) % c.levels + 1) + QLatin1Char('\t');
      // A group list shorter than the subject count yields an empty field, so the columns stay
      // aligned.
      for (const BetweenColumn& c : betweens)
        factors += c.groups.value(i % subjectCount) + QLatin1Char('\t');
      const QString name = fileName(i);
      const QString subject = QString::number(i % subjectCount + 1);
      // A pointwise file gets a single row holding only its first element, with interval and
      // sensor group fixed at 1. The full matrices go into the binary file.
      if (pointwise) {
        if (m.is_empty())
          outOfBounds();
        out << name << '\t' << subject << "\t1\t1\t" << factors << exactText(m(0, 0)) << '\n';
        continue;
      }
      // Matrix columns are intervals and matrix rows are sensor groups, so the two indices appear
      // swapped in the output. A 3 by 2 matrix gives 6 rows, and an empty one gives none.
      for (arma::uword r = 0; r < m.n_rows; ++r)
        for (arma::uword c = 0; c < m.n_cols; ++c)
          out << name << '\t' << subject << '\t' << (c + 1) << '\t' << (r + 1) << '\t' << factors
              << exactText(m(r, c)) << '\n';
    }
  }
  if (!QVornaShell::commitSaveFile(dataFile))
    redLine(pointwise ? Output::RExport : Output::Export, dataPath, dataFile);

  if (pointwise) {
    QSaveFile binary(binaryPath(dataPath));
    // Opened without the Text flag: newline translation would corrupt doubles that contain the
    // byte 10.
    if (!binary.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      redLine(Output::RExport, binary.fileName(), binary);
    }
    const arma::uword rows = matrices.isEmpty() ? 0 : matrices.first().n_rows;
    const arma::uword cols = matrices.isEmpty() ? 0 : matrices.first().n_cols;
    // The first matrix sets the size. A smaller one stops the export before any value is written;
    // of a larger one only the leading rows and columns are used.
    for (const arma::Mat<double>& m : matrices)
      if (m.n_rows < rows || m.n_cols < cols)
        outOfBounds();
    QByteArray buffer;
    buffer.reserve(static_cast<qsizetype>(cols * static_cast<arma::uword>(matrices.size()) * 8));
    // The file has no header, and the file index runs fastest, then the column, then the row. With
    // 500 columns and 24 files, the value at row 1, column 2, file 3 (all from 0) starts at byte
    // ((1 * 500 + 2) * 24 + 3) * 8 = 96408.
    for (arma::uword r = 0; r < rows; ++r) {
      Q_EMIT progress();
      buffer.clear();
      for (arma::uword c = 0; c < cols; ++c)
        for (const arma::Mat<double>& m : matrices)
          appendLittleEndian(buffer, m(r, c));
      binary.write(buffer);
    }
    if (!QVornaShell::commitSaveFile(binary))
      redLine(Output::RExport, binary.fileName(), binary);
    Q_EMIT rTextFileWritten();
    return;
  }

  const QString tablePath = job->rExportTableFile;
  QSaveFile tableFile(tablePath);
  if (tablePath.isEmpty() ||
      !tableFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
    redLine(Output::Table, tablePath, tableFile);
  }
  const int within = std::max(0, design.NNetWithinFactors);
  const int betweenCount = std::max(0, design.NNetBetweenFactors);
  // Starting at 1 gives a design without within factors one cell per subject, under an empty
  // column name.
  int cells = 1;
  for (int w = 0; w < within; ++w)
    cells *= design.WithinFactorNCells.value(w);
  // A missing or zero stride counts as 1, since it is used as a divisor and modulus below.
  const auto stride = [&design](int w) { return std::max(1, design.WithinFactorStrides.value(w)); };
  const int tableRows = std::max(0, subjectCount);
  // set_size does not initialise the elements; the subject loop below assigns each one.
  cellTable.set_size(static_cast<arma::uword>(tableRows), static_cast<arma::uword>(cells));
  {
    QTextStream out(&tableFile);
    out.setEncoding(QStringConverter::Utf8);
    out << tr("subject\t");
    for (int b = 0; b < betweenCount; ++b)
      out << design.BetweenFactorNames.value(b) << '\t';
    // The cell number is split into one level per factor. For 2 by 3 levels with strides 3 and 1,
    // cell 4 takes label 4 / 3 = 1 of the first factor and (4 % 3) / 1 = 1 of the second, so
    // labels a, b and x, y, z give "b_y".
    for (int l = 0; l < cells; ++l) {
      QString name;
      if (within > 0)
        name = design.WithinFactorCellLabels.value(0).value(l / stride(0));
      for (int w = 1; w < within; ++w)
        name += QLatin1Char('_') +
                design.WithinFactorCellLabels.value(w).value((l % stride(w - 1)) / stride(w));
      out << name << (l + 1 < cells ? "\t" : "\n");
    }
    for (int s = 0; s < tableRows; ++s) {
      out << (s + 1) << '\t';
      for (int b = 0; b < betweenCount; ++b)
        out << design.BetweenFactorGroupIndices.value(b).value(s) << '\t';
      for (int c = 0; c < cells; ++c) {
        // cellValues holds all subjects of cell 0, then those of cell 1, and so on: with 10
        // subjects, subject 3 of cell 2 (from 0) is entry 23. The cast comes before the product so
        // that it is not computed as int.
        const qsizetype index = static_cast<qsizetype>(tableRows) * c + s;
        if (index >= cellValues->size() || (*cellValues)[index].is_empty())
          outOfBounds();
        const double v = (*cellValues)[index](0, 0);
        cellTable(static_cast<arma::uword>(s), static_cast<arma::uword>(c)) = v;
        out << exactText(v) << (c + 1 < cells ? "\t" : "");
      }
      // Unlike the long file, the table ends without a newline after its last subject.
      if (s + 1 < tableRows)
        out << '\n';
    }
  }
  if (!QVornaShell::commitSaveFile(tableFile))
    redLine(Output::Table, tablePath, tableFile);
  // The statistics dialog takes its copy of the table in the GUI thread, on rTextFileWritten.
  Q_EMIT rTextFileWritten();
}

} // namespace QVornaDataProcessing
