// The result files of the pointwise ANOVA: per run the F and 1 - p maps of every effect into
// stats/STATS (stats/STATS-nnnn in a permutation series) and the cell averages of every level
// and level combination into cavg/CAVG. A folder or file that cannot be made ends the run with a
// message naming it; names from the design never lead a path out of its folder.

#include "statistics/pointwiseseriesfiles.h"
#include "statistics/qvornarthreaddriver.h"

#include "data/datatrace.h"
#include "dialogs/calculate/factorialdesign.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "formats/drimsaverage.h"
#include "formats/waveletfile.h"
#include "formats/waveletheader.h"
#include "mainwindow/qvornamain.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cmath>

namespace QVornaDataProcessing {

namespace {

using Driver = QVornaRThreadDriver;

// Prepared once per writer call and shared by its two stages.
struct ResultFiles {
  // Both paths are absolute and set by prepare. cavgPath stays empty when the call writes no cell
  // averages, so nothing may build a path from it before checking that flag.
  QString statsPath;
  QString cavgPath;
  int triggerPoint = 1;
  // Used for the averaged data alone. A wavelet run leaves it at 0, because writeWavelet takes the
  // rate from the header copy below.
  float samplingRate = 0.0f;
  vornaFileTypes::vornaWaveletHeader wavelet;
  bool waveletData = false;
  bool log = false; // runs of a permutation series log nothing
};

// One cell of an effect: the name its levels give, its within cells and its subjects
// (0-based positions of the cell order).
struct EffectCell {
  // Holds no extension: the writer adds ".awa" for wavelet data and ".at.ar" otherwise.
  QString baseName;
  std::vector<int> withinCells;
  std::vector<int> subjects;
};

void logLine(Driver& d, const QString& line) { d.appendLog({line}, true, false); }

// The save functions report by text: a result that is empty in both its narrow and its wide part
// means the file was written.
bool failed(const vornaIo::vornaString& s) { return !s.narrow.empty() || !s.wide.empty(); }

// Factor and level names become parts of file names: a separator or a parent step would write
// outside the result folders.
bool unsafeNamePart(const QString& name) {
  // Two dots anywhere in the name are refused, so "a..b" fails as well as "../x". A single dot
  // passes.
  return name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
         name.contains(QLatin1String(".."));
}

// Factor names are always checked because they go into the names of the map files. Level names
// appear in cell average names alone, so they are checked only when withLevels is set. The first
// bad name stops the check, and the message quotes it.
bool checkNames(const Driver& d, bool withLevels, QString* message) {
  const auto check = [&](const AnovaFactor& factor) {
    if (unsafeNamePart(factor.name)) {
      *message = Driver::tr("The factor name \"%1\" cannot be part of a result file name.")
                     .arg(factor.name);
      return false;
    }
    if (withLevels)
      for (const QString& level : factor.levelNames)
        if (unsafeNamePart(level)) {
          *message = Driver::tr("The level name \"%1\" of factor \"%2\" cannot be part of a "
                                "result file name.")
                         .arg(level, factor.name);
          return false;
        }
    return true;
  };
  for (const AnovaFactor& factor : d.withinFactors)
    if (!check(factor))
      return false;
  for (const AnovaFactor& factor : d.betweenFactors)
    if (!check(factor))
      return false;
  return true;
}

// Factor numbers start at 1 and count the within factors first, then the between factors. With two
// within factors and one between factor, number 2 is withinFactors[1] and number 3 is
// betweenFactors[3 - 2 - 1], which is entry 0.
const AnovaFactor& factorOf(const Driver& d, double number) {
  const auto w = static_cast<double>(d.withinFactors.size());
  if (number <= w)
    return d.withinFactors.at(static_cast<int>(number) - 1);
  return d.betweenFactors.at(static_cast<int>(number - w) - 1);
}

// Joins the names in the order of the effect's factor numbers. With within factors A and B and
// between factor G, the terms {1, 3} give "A-x-G" for a file name and "A x G" for the log,
// depending on the separator.
QString effectName(const Driver& d, std::size_t order, std::size_t effect,
                   const QString& separator) {
  const arma::Col<double>& terms = d.effectFactorNumbers.at(order).at(effect).at(0);
  QStringList names;
  for (const double f : terms)
    names << factorOf(d, f).name;
  return names.join(separator);
}

const QVornaMainWindow::QVornaMain* mainWindowOf(const Driver& d) {
  if (d.mainWindow)
    return d.mainWindow;
  return d.document ? d.document->mainWindow : nullptr;
}

// The folder the results go below: the custom location when it is chosen and exists, else the
// study folder (also when neither location is chosen).
QString resultBase(const Driver& d) {
  // Without a main window the study folder is an empty string. The custom location can still apply
  // then; if it does not, the result is empty and prepare refuses it.
  const QVornaMainWindow::QVornaMain* main = mainWindowOf(d);
  const QString study = main ? main->studyFolder : QString();
  if (d.settings || d.document)
    return pointwiseResultBase(d.settings ? *d.settings : d.document->studyDefinition, study);
  return study;
}

// Creates and enters first top and then run below an existing base. A folder that is already there
// is reused, so a repeated run writes into the same place. path is set only when both steps
// succeed.
bool makeRunFolder(const QString& base, const QString& top, const QString& run, QString* path,
                   QString* message) {
  QDir dir(base);
  for (const QString& name : {top, run}) {
    if (!dir.exists(name) && !dir.mkdir(name)) {
      *message = Driver::tr("The folder %1 could not be created.").arg(dir.filePath(name));
      return false;
    }
    if (!dir.cd(name)) {
      *message = Driver::tr("The folder %1 could not be opened.").arg(dir.filePath(name));
      return false;
    }
  }
  *path = dir.absolutePath();
  return true;
}

// "0001" for run 0 of a series.
QString runNumber(int permutation) {
  // The width of 4 is a minimum: run 41 gives "0042", and run 9999 gives "10000" rather than a cut
  // number.
  return QStringLiteral("%1").arg(permutation + 1, 4, 10, QLatin1Char('0'));
}

// The trigger point and the sampling rate (wavelet data: the header) the result files carry.
bool readResultInfo(const Driver& d, ResultFiles* files, bool waveletData, QString* message) {
  const QVornaMainWindow::QVornaMain* main = mainWindowOf(d);
  if (!main || !main->navigator) {
    *message = Driver::tr("The result files need the navigator's trigger point, and there is no "
                          "navigator.");
    return false;
  }
  // Read for both kinds of data, so a wavelet run needs the navigator too, even though its other
  // values come from the header.
  files->triggerPoint = main->navigator->TriggerPoint;
  const vornaData::vornaDataSet* first =
      d.document && !d.document->dataSets.isEmpty() ? d.document->dataSets.first() : nullptr;
  if (waveletData) {
    if (!first || !first->waveletHeader) {
      *message = Driver::tr("The result files need the wavelet header of the first data set, "
                            "and none is loaded.");
      return false;
    }
    files->wavelet = *first->waveletHeader;
  } else {
    if (!first || first->dataTraces.empty() || !first->dataTraces.front()) {
      *message = Driver::tr("The result files need the sampling rate of the first data set, and "
                            "none is loaded.");
      return false;
    }
    // The first trace of the first data set stands for the whole study; the rates of other traces
    // are not compared here.
    files->samplingRate = static_cast<float>(first->dataTraces.front()->SampleRate);
  }
  return true;
}

// Does the checks that need no disk access before it makes a folder, so a refused name or a
// missing header leaves no empty result folder behind. The later stages rely on the paths and the
// values it fills in and must not run when it returns false.
bool prepare(Driver& d, ResultFiles* files, bool waveletData, bool permutationRun, int permutation,
             bool writeCellAverages, QString* message) {
  Q_EMIT d.progress();
  files->waveletData = waveletData;
  files->log = !permutationRun;
  if (!checkNames(d, writeCellAverages, message))
    return false;

  QString statsName = QStringLiteral("STATS");
  QString cavgName = QStringLiteral("CAVG");
  // The numbered folder depends on the design's permutation status and not on permutationRun,
  // which only turns the log off. With the status set, a call for run 0 writes to STATS-0001 and
  // CAVG-0001 even when it logs.
  if (d.design->CalculatePermutationsStatus) {
    const QString number = runNumber(permutation);
    statsName += QLatin1Char('-') + number;
    cavgName += QLatin1Char('-') + number;
  }

  if (!readResultInfo(d, files, waveletData, message))
    return false;

  // The base must already exist, since makeRunFolder creates just the two levels below it. The
  // test for an empty string is needed as well: QDir takes an empty path as the program's working
  // directory, which does exist.
  const QString base = resultBase(d);
  if (base.isEmpty() || !QDir(base).exists()) {
    *message = Driver::tr("The folder \"%1\" for the result files does not exist.").arg(base);
    return false;
  }
  if (!makeRunFolder(base, QStringLiteral("stats"), statsName, &files->statsPath, message))
    return false;
  if (writeCellAverages &&
      !makeRunFolder(base, QStringLiteral("cavg"), cavgName, &files->cavgPath, message))
    return false;
  if (files->log)
    logLine(d, QStringLiteral("saving result files: "));
  return true;
}

// The callers pass dataType 11 for F maps, 13 for 1 - p maps and 10 for cell averages. The
// matrices in extra are stored along with the data, and their count is passed separately, so it is
// always taken from the vector itself.
bool writeAverage(const ResultFiles& files, const QString& path, const arma::Mat<double>& data,
                  int dataType, int effectDf, int errorDf,
                  const std::vector<arma::Mat<double>>& extra, QString* message) {
  const vornaIo::vornaString failure = vornaFileTypes::SaveDrimsAvgFile(
      vornaIo::vornaString(path), data, static_cast<int>(data.n_rows),
      static_cast<int>(data.n_cols), {}, {}, files.samplingRate, {}, {}, 1, 0, files.triggerPoint,
      dataType, effectDf, errorDf, static_cast<int>(extra.size()), extra);
  if (failed(failure)) {
    *message =
        Driver::tr("The result file %1 could not be written: %2").arg(path, failure.toQString());
    return false;
  }
  return true;
}

// bins holds one matrix per frequency bin. The wavelet parameters are passed on unchanged from the
// header of the first data set; the trigger point comes from the navigator instead.
bool writeWavelet(const ResultFiles& files, const QString& path,
                  const std::vector<arma::Mat<double>>& bins, float effectDf, float errorDf,
                  QString* message) {
  const vornaFileTypes::vornaWaveletHeader& h = files.wavelet;
  const vornaIo::vornaString failure = vornaFileTypes::SaveWaveletMat(
      bins, vornaIo::vornaString(path), h.SampRate, h.AvgRef, h.StartF0, h.EndF0, h.DeltaF0, h.NTap,
      h.SigmaM, h.EegMegStatus, h.NChanExtra, h.AmpPhaseStatus, h.NTrials,
      static_cast<float>(files.triggerPoint), 0.0f, effectDf, errorDf);
  if (failed(failure)) {
    *message =
        Driver::tr("The result file %1 could not be written: %2").arg(path, failure.toQString());
    return false;
  }
  return true;
}

// Walks the statistics as [order][effect][statistic], with a further [bin] level for wavelet data.
// The names are looked up in effectFactorNumbers with the same order and effect, so both lists
// must have the same layout. The first file that fails ends the loop, and files written before it
// stay on disk.
bool writeMaps(Driver& d, const ResultFiles& files, bool writePMaps, QString* message) {
  const QDir folder(files.statsPath);
  // 1 - p is only formed when the p maps are written (permutation runs mostly write F alone).
  const arma::mat ones = writePMaps ? arma::ones<arma::mat>(d.nRows, d.nColumns) : arma::mat();
  const std::size_t orders =
      files.waveletData ? d.frequencyEffectStatistics.size() : d.effectStatistics.size();
  for (std::size_t o = 0; o < orders; ++o) {
    const std::size_t effects =
        files.waveletData ? d.frequencyEffectStatistics[o].size() : d.effectStatistics[o].size();
    for (std::size_t e = 0; e < effects; ++e) {
      const QString name = effectName(d, o, e, QStringLiteral("-x-"));
      const QString fPath = folder.filePath(name + (files.waveletData ? "-F.awa" : "-F.at.ar"));
      const QString pPath =
          folder.filePath(name + (files.waveletData ? "-p(F).awa" : "-p(F).at.ar"));
      if (!files.waveletData) {
        const std::vector<arma::Mat<double>>& s = d.effectStatistics[o][e];
        // The degrees of freedom are stored as matrices, but a file carries one pair for the whole
        // map, so the element at (0, 0) is taken.
        const int effectDf = static_cast<int>(s.at(Df)(0, 0));
        const int errorDf = static_cast<int>(s.at(ErrorDf)(0, 0));
        if (!writeAverage(files, fPath, s.at(F), 11, effectDf, errorDf, {}, message))
          return false;
        if (files.log)
          logLine(d, fPath);
        if (writePMaps) {
          if (!writeAverage(files, pPath, ones - s.at(P), 13, effectDf, errorDf, {}, message))
            return false;
          if (files.log)
            logLine(d, pPath);
        }
        continue;
      }
      const std::vector<std::vector<arma::Mat<double>>>& s = d.frequencyEffectStatistics[o][e];
      // The first bin supplies the degrees of freedom for the whole file, as a wavelet file takes
      // one pair for all its bins.
      const auto effectDf = static_cast<float>(s.at(Df).at(0)(0, 0));
      const auto errorDf = static_cast<float>(s.at(ErrorDf).at(0)(0, 0));
      if (!writeWavelet(files, fPath, s.at(F), effectDf, errorDf, message))
        return false;
      if (files.log)
        logLine(d, fPath);
      if (writePMaps) {
        std::vector<arma::Mat<double>> oneMinusP;
        oneMinusP.reserve(static_cast<std::size_t>(d.nFrequencies));
        // F is handed over as it is stored, while 1 - p has to be built bin by bin. Each p matrix
        // must have the nRows by nColumns size of ones, because Armadillo refuses to subtract
        // matrices of different sizes.
        for (int f = 0; f < d.nFrequencies; ++f)
          oneMinusP.push_back(ones - s.at(P).at(static_cast<std::size_t>(f)));
        if (!writeWavelet(files, pPath, oneMinusP, effectDf, errorDf, message))
          return false;
        if (files.log)
          logLine(d, pPath);
      }
    }
  }
  return true;
}

// The cells of one effect in the order their files are written: a main effect level by level;
// an interaction by the level combinations of its within factors in the order they first appear
// among the within cells and, inside each, of its between factors among the between cells.
std::vector<EffectCell> effectCells(const Driver& d, const arma::Col<double>& terms) {
  const int w = static_cast<int>(d.withinFactors.size());
  std::vector<int> allWithin(static_cast<std::size_t>(d.nWithinCells));
  for (int c = 0; c < d.nWithinCells; ++c)
    allWithin[static_cast<std::size_t>(c)] = c;
  std::vector<int> allSubjects(static_cast<std::size_t>(d.nSubjects));
  for (int s = 0; s < d.nSubjects; ++s)
    allSubjects[static_cast<std::size_t>(s)] = s;
  // Collects the subjects of several between cells, in the order of the cells and then of each
  // cell's list. An empty list of cells gives no subjects, which is not the same as all subjects.
  const auto subjectsOf = [&](const std::vector<int>& betweenCells) {
    std::vector<int> subjects;
    for (const int b : betweenCells) {
      const std::vector<int>& list = d.betweenCellSubjects.at(static_cast<std::size_t>(b));
      subjects.insert(subjects.end(), list.begin(), list.end());
    }
    return subjects;
  };
  // Level numbers start at 1, list positions at 0. Level 2 of a factor Time with the levels pre
  // and post gives ".Time.post". value() returns an empty string for a level without a name, so
  // the part then ends in a dot.
  const auto part = [](const AnovaFactor& factor, int level) {
    return QLatin1Char('.') + factor.name + QLatin1Char('.') + factor.levelNames.value(level - 1);
  };

  std::vector<EffectCell> cells;
  // A main effect goes through the declared levels and not through the design, so a level that no
  // cell has still gets its file. Its list of within cells or subjects is then empty, and cellMean
  // fills the map with NaN.
  if (terms.n_elem == 1) {
    const int f = static_cast<int>(terms(0));
    const bool within = w > 0 && f <= w;
    const AnovaFactor& factor = factorOf(d, terms(0));
    for (int level = 1; level <= factor.nLevels; ++level) {
      EffectCell cell;
      cell.baseName = QStringLiteral("CAVG") + part(factor, level);
      if (within) {
        // withinDesign has factors in rows and cells in columns; betweenDesign below is the other
        // way round, with cells in rows and factors in columns. Swapping the indices would read
        // the wrong factor.
        for (int c = 0; c < d.nWithinCells; ++c)
          if (d.withinDesign(static_cast<arma::uword>(f - 1), static_cast<arma::uword>(c)) == level)
            cell.withinCells.push_back(c);
        cell.subjects = allSubjects;
      } else {
        std::vector<int> betweenCells;
        for (arma::uword b = 0; b < d.betweenDesign.n_rows; ++b)
          if (d.betweenDesign(b, static_cast<arma::uword>(f - w - 1)) == level)
            betweenCells.push_back(static_cast<int>(b));
        // A between level is averaged over all within cells, just as a within level takes all
        // subjects.
        cell.withinCells = allWithin;
        cell.subjects = subjectsOf(betweenCells);
      }
      cells.push_back(std::move(cell));
    }
    return cells;
  }

  std::vector<int> withinTerms, betweenTerms; // 0-based rows of withinDesign, columns of
                                              // betweenDesign
  for (const double f : terms) {
    if (w > 0 && f <= w)
      withinTerms.push_back(static_cast<int>(f) - 1);
    else
      betweenTerms.push_back(static_cast<int>(f) - w - 1);
  }
  using Combination = std::vector<double>;
  // Within combinations in first appearance, each with its within cells.
  std::vector<std::pair<Combination, std::vector<int>>> withinGroups;
  // An interaction of between factors alone gets one group with no levels and all within cells.
  // The double loop at the end then runs once per between group, and no within part enters the
  // name.
  if (withinTerms.empty()) {
    withinGroups.push_back({{}, allWithin});
  } else {
    for (int c = 0; c < d.nWithinCells; ++c) {
      Combination levels;
      for (const int k : withinTerms)
        levels.push_back(d.withinDesign(static_cast<arma::uword>(k), static_cast<arma::uword>(c)));
      // Cells that differ only in factors outside the interaction fall into one group. With three
      // two-level factors A, B and C, C changing fastest over 8 cells, A x B puts cells 0 and 1
      // under {1, 1}, 2 and 3 under {1, 2}, 4 and 5 under {2, 1}, and 6 and 7 under {2, 2}.
      auto it = std::find_if(withinGroups.begin(), withinGroups.end(),
                             [&](const auto& g) { return g.first == levels; });
      if (it == withinGroups.end())
        withinGroups.push_back({levels, {c}});
      else
        it->second.push_back(c);
    }
  }
  std::vector<std::pair<Combination, std::vector<int>>> betweenGroups;
  if (betweenTerms.empty()) {
    // The single group keeps the double loop running when there are no between factors. Its empty
    // cell list is a placeholder and must not be turned into subjects; the subject assignment
    // below takes all subjects in this case.
    betweenGroups.push_back({{}, {}});
  } else {
    for (arma::uword b = 0; b < d.betweenDesign.n_rows; ++b) {
      Combination levels;
      for (const int j : betweenTerms)
        levels.push_back(d.betweenDesign(b, static_cast<arma::uword>(j)));
      auto it = std::find_if(betweenGroups.begin(), betweenGroups.end(),
                             [&](const auto& g) { return g.first == levels; });
      if (it == betweenGroups.end())
        betweenGroups.push_back({levels, {static_cast<int>(b)}});
      else
        it->second.push_back(static_cast<int>(b));
    }
  }
  // Crosses every within group with every between group. Names put the within factors before the
  // between factors, as in "CAVG.Time.pre.Group.control".
  for (const auto& [withinLevels, withinCells] : withinGroups)
    for (const auto& [betweenLevels, betweenCells] : betweenGroups) {
      EffectCell cell;
      cell.baseName = QStringLiteral("CAVG");
      for (std::size_t k = 0; k < withinTerms.size(); ++k)
        cell.baseName +=
            part(d.withinFactors.at(withinTerms[k]), static_cast<int>(withinLevels[k]));
      for (std::size_t k = 0; k < betweenTerms.size(); ++k)
        cell.baseName +=
            part(d.betweenFactors.at(betweenTerms[k]), static_cast<int>(betweenLevels[k]));
      cell.withinCells = withinCells;
      cell.subjects = betweenTerms.empty() ? allSubjects : subjectsOf(betweenCells);
      cells.push_back(std::move(cell));
    }
  return cells;
}

// The value matrix of subject s in within cell w of the run being written, for one frequency
// bin: the cell matrices in the run's order (the identity unless a permutation drew another).
arma::Mat<double> cellValues(const Driver& d, bool waveletData, int bin, int s, int w) {
  // The cell matrices are stored within cell by within cell, with all subjects inside each. With
  // 12 subjects, subject 5 in within cell 2 is at 2 * 12 + 5 = 29.
  std::size_t index = static_cast<std::size_t>(w) * static_cast<std::size_t>(d.nSubjects) +
                      static_cast<std::size_t>(s);
  const auto b = static_cast<std::size_t>(bin);
  // Each bin can have its own table, which maps a position of the run to the position of the
  // stored matrix. Data without frequency bins use table 0. A missing or empty table leaves the
  // index as computed, so the averages always follow the same assignment of cells as the table in
  // force.
  if (b < d.runPermutationIndices.size() && !d.runPermutationIndices[b].empty())
    index = static_cast<std::size_t>(d.runPermutationIndices[b].at(index));
  if (waveletData)
    return arma::conv_to<arma::Mat<double>>::from(d.frequencyCellData.at(index).at(b));
  return d.cellMatrices.at(static_cast<qsizetype>(index));
}

// Mean over the cell's subjects of each subject's mean over the cell's within cells and, when
// asked, the standard error of that mean (sample standard deviation over sqrt(subjects)). No
// subject or no within cell gives NaN; one subject gives a NaN standard error.
void cellMean(const Driver& d, const EffectCell& cell, bool waveletData, int bin,
              arma::Mat<double>* mean, arma::Mat<double>* standardError) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<arma::Mat<double>> subjectMeans;
  subjectMeans.reserve(cell.subjects.size());
  // Averaging within each subject first makes the subject the unit of observation: the standard
  // error below then reflects the spread between subjects and not the spread between within cells.
  for (const int s : cell.subjects) {
    arma::Mat<double> sum(d.nRows, d.nColumns, arma::fill::zeros);
    for (const int w : cell.withinCells)
      sum += cellValues(d, waveletData, bin, s, w);
    // With no within cell this divides zeros by 0, which gives NaN in floating point and carries
    // on into the mean. The division by n below does the same when there is no subject.
    subjectMeans.push_back(sum / static_cast<double>(cell.withinCells.size()));
  }
  const auto n = static_cast<double>(subjectMeans.size());
  *mean = arma::Mat<double>(d.nRows, d.nColumns, arma::fill::zeros);
  for (const arma::Mat<double>& m : subjectMeans)
    *mean += m;
  *mean /= n;
  if (!standardError)
    return;
  // The sample standard deviation divides by n - 1, so it needs at least two subjects. The mean
  // has been set by now and stays valid for a single subject.
  if (subjectMeans.size() < 2) {
    standardError->set_size(d.nRows, d.nColumns);
    standardError->fill(nan);
    return;
  }
  // For three subject means 1, 2 and 3 at one point, the mean is 2, the squares add up to 2, the
  // deviation is sqrt(2 / 2) = 1 and the standard error is 1 / sqrt(3), about 0.577.
  arma::Mat<double> squares(d.nRows, d.nColumns, arma::fill::zeros);
  for (const arma::Mat<double>& m : subjectMeans)
    squares += arma::square(m - *mean);
  *standardError = arma::sqrt(squares / (n - 1.0)) / std::sqrt(n);
}

// Goes by effectFactorNumbers and the cell data, not by the computed statistics, so it can run
// without them. prepare must have been called with cell averages on, since it makes the folder
// used here.
bool writeCellAverages(Driver& d, const ResultFiles& files, QString* message) {
  const QDir folder(files.cavgPath);
  for (std::size_t o = 0; o < d.effectFactorNumbers.size(); ++o) {
    for (std::size_t e = 0; e < d.effectFactorNumbers[o].size(); ++e) {
      if (files.log)
        logLine(d, QStringLiteral("cell averages for effect \"%1\":")
                       .arg(effectName(d, o, e, QStringLiteral(" x "))));
      for (const EffectCell& cell : effectCells(d, d.effectFactorNumbers[o][e].at(0))) {
        const QString path =
            folder.filePath(cell.baseName + (files.waveletData ? ".awa" : ".at.ar"));
        if (files.log)
          logLine(d, path);
        if (!files.waveletData) {
          // The file holds the mean and, as extra matrices in this order, mean plus and mean minus
          // one standard error. The degrees of freedom are 0 because no test belongs to an
          // average.
          arma::Mat<double> mean, error;
          cellMean(d, cell, false, 0, &mean, &error);
          if (!writeAverage(files, path, mean, 10, 0, 0, {mean + error, mean - error}, message))
            return false;
          continue;
        }
        // Wavelet files get the means alone; the null pointer makes cellMean skip the standard
        // error.
        std::vector<arma::Mat<double>> means(static_cast<std::size_t>(d.nFrequencies));
        for (int f = 0; f < d.nFrequencies; ++f)
          cellMean(d, cell, true, f, &means[static_cast<std::size_t>(f)], nullptr);
        if (!writeWavelet(files, path, means, 0.0f, 0.0f, message))
          return false;
      }
    }
  }
  return true;
}

// Runs the stages in a fixed order: prepare, then the maps, then the cell averages if asked for. A
// failed stage stops those after it, with its message already set.
bool writeResults(Driver& d, bool waveletData, bool permutationRun, int permutation,
                  bool writeCellAverageFiles, bool writePMaps, QString* message) {
  ResultFiles files;
  if (!prepare(d, &files, waveletData, permutationRun, permutation, writeCellAverageFiles, message))
    return false;
  if (!writeMaps(d, files, writePMaps, message))
    return false;
  return !writeCellAverageFiles || writeCellAverages(d, files, message);
}

} // namespace

bool QVornaRThreadDriver::writePointwiseAverageResults(bool permutationRun, int permutation,
                                                       bool writeCellAverages, bool writePMaps,
                                                       QString* message) {
  return writeResults(*this, false, permutationRun, permutation, writeCellAverages, writePMaps,
                      message);
}

bool QVornaRThreadDriver::writePointwiseWaveletResults(bool permutationRun, int permutation,
                                                       bool writeCellAverages, bool writePMaps,
                                                       QString* message) {
  // Checked before prepare, so data without a bin create no folders. The maps take their degrees
  // of freedom from bin 0, which has to exist.
  if (frequencyEffectStatistics.empty() || nFrequencies < 1) {
    *message = tr("The wavelet data hold no frequency bin: there are no statistics to write.");
    return false;
  }
  return writeResults(*this, true, permutationRun, permutation, writeCellAverages, writePMaps,
                      message);
}

// Gathers from the driver what writeSeriesMaps needs, so that function works from this struct and
// the statistics it is given, without the driver. The stats folder has to exist already; it is not
// created here. Level names go unchecked, as map names hold factor names alone.
bool prepareSeriesMapFiles(QVornaRThreadDriver& d, SeriesMapFiles* files, QString* message) {
  ResultFiles info;
  if (!checkNames(d, false, message) || !readResultInfo(d, &info, false, message))
    return false;
  files->triggerPoint = info.triggerPoint;
  files->samplingRate = info.samplingRate;
  const QDir stats(QDir(resultBase(d)).filePath(QStringLiteral("stats")));
  if (!stats.exists()) {
    *message = QVornaRThreadDriver::tr("The folder %1 could not be opened.").arg(stats.path());
    return false;
  }
  files->statsFolder = stats.absolutePath();
  // One empty list per order comes first, so that effectNames has the same [order][effect]
  // positions as the statistics.
  files->effectNames.assign(d.effectFactorNumbers.size(), {});
  for (std::size_t o = 0; o < d.effectFactorNumbers.size(); ++o)
    for (std::size_t e = 0; e < d.effectFactorNumbers[o].size(); ++e)
      files->effectNames[o].push_back(effectName(d, o, e, QStringLiteral("-x-")));
  return true;
}

// Adds to written what it creates, in the order of creation, so that removeSeriesMaps can undo the
// run. The run folder is listed only if it was made here; one that was there before is used but
// not recorded.
bool writeSeriesMaps(const SeriesMapFiles& files, int permutation,
                     const EffectStatisticsList& statistics, bool writePMaps, QStringList* written,
                     QString* message) {
  const QDir stats(files.statsFolder);
  const QString name = QStringLiteral("STATS-") + runNumber(permutation);
  const QString path = stats.filePath(name);
  if (!stats.exists(name)) {
    if (!stats.mkdir(name)) {
      *message = QVornaRThreadDriver::tr("The folder %1 could not be created.").arg(path);
      return false;
    }
    written->append(path);
  }
  // exists() is also true for a plain file of that name, which would skip mkdir above; this test
  // catches that case.
  if (!QFileInfo(path).isDir()) {
    *message = QVornaRThreadDriver::tr("The folder %1 could not be opened.").arg(path);
    return false;
  }
  const QDir folder(path);
  // writeAverage reads just the trigger point and the sampling rate from this struct, so the paths
  // and the other members can keep their defaults.
  ResultFiles info;
  info.triggerPoint = files.triggerPoint;
  info.samplingRate = files.samplingRate;
  // Stops at the shorter of the two lists, so a statistic without a prepared name is passed over.
  for (std::size_t o = 0; o < statistics.size() && o < files.effectNames.size(); ++o)
    for (std::size_t e = 0; e < statistics[o].size() && e < files.effectNames[o].size(); ++e) {
      const std::vector<arma::Mat<double>>& s = statistics[o][e];
      const int effectDf = static_cast<int>(s.at(Df)(0, 0));
      const int errorDf = static_cast<int>(s.at(ErrorDf)(0, 0));
      const QString fPath = folder.filePath(files.effectNames[o][e] + "-F.at.ar");
      written->append(fPath); // listed first: a file begun and not finished goes as well
      if (!writeAverage(info, fPath, s.at(F), 11, effectDf, errorDf, {}, message))
        return false;
      if (!writePMaps)
        continue;
      const QString pPath = folder.filePath(files.effectNames[o][e] + "-p(F).at.ar");
      written->append(pPath);
      const arma::Mat<double> oneMinusP = 1.0 - s.at(P);
      if (!writeAverage(info, pPath, oneMinusP, 13, effectDf, errorDf, {}, message))
        return false;
    }
  return true;
}

// One run of a series, written without log lines. A null statistics means that no maps are written
// here, while the cell averages, if asked for, come from the driver's current permutation tables.
// written receives the map paths alone, not those of the cell averages.
bool writeSeriesRun(QVornaRThreadDriver& d, const SeriesMapFiles& files, int permutation,
                    const EffectStatisticsList* statistics, bool writePMaps, bool cellAverages,
                    QStringList* written, QString* message) {
  ResultFiles prepared;
  if (!prepare(d, &prepared, false, true, permutation, cellAverages, message))
    return false;
  if (statistics && !writeSeriesMaps(files, permutation, *statistics, writePMaps, written, message))
    return false;
  return !cellAverages || writeCellAverages(d, prepared, message);
}

// The custom location counts only if it is switched on, not empty and present on disk; otherwise
// the study folder is returned without a check. The test for an empty string matters because QDir
// would take it as the working directory and find that it exists.
QString pointwiseResultBase(const QVornaData::QVornaDef& def, const QString& studyFolder) {
  const QString& custom = def.CALCULATE_DataOutSelectedValuesSaveToFactorialDesignCustomLocation;
  if (def.CALCULATE_DataOutSelectedValuesSaveToFactorialDesignCustomLocationStatus &&
      !custom.isEmpty() && QDir(custom).exists())
    return custom;
  return studyFolder;
}

// Only forms the path; whether the folder exists is left to the caller.
QString pointwiseResultFolder(const QVornaRThreadDriver& d, const QString& top) {
  return QDir::cleanPath(QDir(resultBase(d)).filePath(top));
}

void removeSeriesMaps(const QStringList& written) {
  // Goes backwards because a folder is listed before the files in it, and rmdir fails on a folder
  // that still holds something. A listed file that was never created does no harm: remove just
  // returns false, and the result is not used.
  for (auto it = written.crbegin(); it != written.crend(); ++it) {
    if (QFileInfo(*it).isDir())
      QDir().rmdir(*it); // only when empty: what was there before stays
    else
      QFile::remove(*it);
  }
}

} // namespace QVornaDataProcessing
