// Calculator steps that take their inputs in groups: the differences of a reference file and
// every other input, the averages of blocks of files (each block, or each position across the
// blocks) and of a factorial design's within cells. All read the selected opened data sets or
// the job's file list and write into the study folder's "STATS"; an output asked for that cannot
// be made is said in red and told at the end of the run, which then does not end with "done.".
#include "statistics/qvornacalculatorthread.h"

#include "data/dataset.h"
#include "dialogs/calculate/designfilepairing.h"
#include "dialogs/calculate/factorialdesign.h"
#include "document/qvornadoc.h"
#include "shell/names.h"
#include "stats/averaging/mergeaverages.h"
#include "study/qvornadef.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>

#include <algorithm>
#include <stdexcept>

namespace QVornaDataProcessing {

namespace {

QString blockFileName(const QString& path) { return QFileInfo(path).fileName(); }

QString weightingText(bool weighted) {
  return weighted ? QVornaCalculatorThread::tr("using trial-number-weighting.")
                  : QVornaCalculatorThread::tr("without weighting.");
}

// "name.ext" with "-<tag><k>" (and "-<round>" from the second round on) before the extension.
QString taggedName(const QString& name, const QString& tag, qsizetype k, int round) {
  // The suffix goes before the last dot only if that dot is not the first character; a name
  // without an extension, or one like ".avg", gets it at the end. With tag "block" and k 2,
  // "a.avg" becomes "a-block2.avg" in round 0 and "a-block2-2.avg" in round 1.
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  QString suffix = QLatin1Char('-') + tag + QString::number(k);
  if (round > 0)
    suffix += QLatin1Char('-') + QString::number(round + 1);
  return dot > 0 ? name.left(dot) + suffix + name.mid(dot) : name + suffix;
}

} // namespace

// Only reports, and neither returns a verdict nor throws, so a caller cannot tell from the call
// itself that something was refused. The checks are independent: an average entry with averaging
// off and blockwise differences on gives two reports.
void QVornaCalculatorThread::refuseUnbuiltModes() {
  const QVornaData::QVornaDef& d = settings();
  if (job->calculationType == 3 || d.CALCULATE_DataInDatabaseDataInDataBase)
    return;
  // The entries of averages and differences compute nothing but their own step.
  if (job->calculationType == 4 && !d.CALCULATE_CalcAvg)
    reportUnwritten(tr("average: \"calculate averages\" is not switched on, so no average was "
                       "asked for; nothing was calculated."));
  if (job->calculationType == 5 && !d.CALCULATE_CalcDiff)
    reportUnwritten(tr("differences: \"calc differences\" is not switched on, so no difference "
                       "was asked for; nothing was calculated."));
  // The page gives "blockwise" no block of its own and says nothing of what it subtracts from
  // what: there is no difference this program could make of it.
  if (d.CALCULATE_CalcDiff && d.CALCULATE_DifferenceCalcBlockwiseStatus)
    reportUnwritten(tr("differences \"blockwise\": this mode writes no files in this program; "
                       "choose \"pairwise\", \"use reference file\" or \"subtract condition\". "
                       "Nothing was calculated."));
}

// Gives a clause without capital or full stop, because the callers set it inside their own
// sentence. Opened data sets are tested first, so with that source chosen the folder and batch
// texts are not reached.
QString QVornaCalculatorThread::noInputReason() const {
  const QVornaData::QVornaDef& d = settings();
  if (d.CALCULATE_DataInERPERFOpenedDataSets)
    return tr("no opened data set is selected");
  if (readsFileList(d))
    return d.CALCULATE_DataInERPERFFilesInFolder
               ? tr("the folder %1 holds no average file the data-in page takes")
                     .arg(d.CALCULATE_DataInERPERFSourceFolder)
               : tr("the batch holds no file");
  return tr("no data source of files is chosen");
}

// Each refusal up to the start of the log reports and returns with no file written. After that,
// data sets and matrices are addressed by one shared index: the first member of a stepInputs pair,
// the reference's index and the position in fileMatrices must all count the same way.
void QVornaCalculatorThread::subtractReference() {
  const QVornaData::QVornaDef& d = settings();
  const bool fromAll = d.CALCULATE_DifferenceReferenceFromAllStatus;
  // If both directions are switched on, subtracting the reference from the others wins, so exactly
  // one direction holds past the next check.
  const bool allFrom = !fromAll && d.CALCULATE_DifferenceAllFromReferenceStatus;
  if (!fromAll && !allFrom) {
    reportUnwritten(tr("use reference file: neither \"subtract reference file from all other "
                       "files\" nor \"subtract all other files from reference file\" is chosen; "
                       "no difference was written."));
    return;
  }
  const bool opened = d.CALCULATE_DataInERPERFOpenedDataSets;
  // The analysis type restricts the file list only; opened data sets pass whatever it is.
  if (!opened && job->analysisType != QVorna::VIEWAVERAGE) {
    reportUnwritten(tr("use reference file: only average files are subtracted; no difference was "
                       "written."));
    return;
  }
  // Both sides of the later comparison go through cleanPath, so "x/./a.avg" matches "x/a.avg". It
  // does not make a path absolute: a relative reference does not match the absolute path of the
  // same file.
  const QString reference = QDir::cleanPath(job->differenceReference.trimmed());
  if (job->differenceReference.trimmed().isEmpty()) {
    reportUnwritten(tr("use reference file: no reference file is chosen (the list beside \"use "
                       "reference file\"); no difference was written."));
    return;
  }
  QString what;
  const QList<std::pair<qsizetype, QString>> inputs = stepInputs(&what);
  // The reference may be any data set open (selected or not), or a file of the list.
  qsizetype referenceIndex = -1;
  // For opened data sets the search runs over the whole document, not over the selected inputs, so
  // the index is the position in dataSets. Without a document the loop does not run and the
  // reference counts as not found. If several entries have the path, the last one is taken.
  if (opened) {
    for (qsizetype i = 0; document && i < document->dataSets.size(); ++i)
      if (const vornaData::vornaDataSet* set = document->dataSets[i];
          set && QDir::cleanPath(set->filePath.toQString()) == reference)
        referenceIndex = i;
  } else {
    for (const auto& [index, path] : inputs)
      if (QDir::cleanPath(path) == reference)
        referenceIndex = index;
  }
  if (referenceIndex < 0) {
    reportUnwritten(
        tr("use reference file: the reference %1 is not among %2; no difference was written.")
            .arg(reference, opened ? tr("the opened data sets") : what));
    return;
  }
  // The reference is left out by its index, not by its path. If it is open but not selected,
  // nothing is dropped and each selected input gets a difference.
  QList<std::pair<qsizetype, QString>> others;
  for (const auto& input : inputs)
    if (input.first != referenceIndex)
      others << input;
  if (others.isEmpty()) {
    reportUnwritten(tr("use reference file: %1 hold no file besides the reference %2; no "
                       "difference was written.")
                        .arg(inputs.isEmpty() ? noInputReason() : what, reference));
    return;
  }
  appendLog({allFrom ? tr("calculating differences of the reference file less each other file:")
                     : tr("calculating differences of each file less the reference file:")});
  appendLog({tr("reference file: ") + reference});
  // Each pair is listed minuend first, matching the subtraction below. The names are requested for
  // all pairs in one call, and outputNames[p] belongs to others[p], so the order of the two lists
  // must stay the same.
  QList<QStringList> pairNames;
  for (const auto& other : others)
    pairNames << (allFrom ? QStringList{blockFileName(reference), blockFileName(other.second)}
                          : QStringList{blockFileName(other.second), blockFileName(reference)});
  const QStringList outputNames = pairDifferenceNames(pairNames);
  const QList<arma::Mat<double>>& matrices = *fileMatrices;
  // Tested once ahead of the loop because every pair reads this matrix; a missing one stops the
  // step before any difference is saved.
  if (referenceIndex >= matrices.size())
    throw std::runtime_error(
        tr("use reference file: %1 has no data.").arg(reference).toStdString());
  for (qsizetype p = 0; p < others.size(); ++p) {
    const auto& [index, path] = others[p];
    // The minuend's index and path go to saveDifference together and must name the same file. When
    // the others are subtracted from the reference, that is the reference for every pair.
    const qsizetype minuend = allFrom ? referenceIndex : index;
    const QString& minuendPath = allFrom ? reference : path;
    appendLog({tr("pair %1 of %2: ").arg(p + 1).arg(others.size()) + minuendPath +
               QStringLiteral(" - ") + (allFrom ? path : reference)});
    // This throws in the middle of the run: differences of earlier pairs are already saved and
    // stay.
    if (index >= matrices.size())
      throw std::runtime_error(tr("use reference file: %1 has no data.").arg(path).toStdString());
    // Element-wise subtraction, which needs two matrices of equal size.
    const arma::Mat<double> difference = allFrom ? matrices[referenceIndex] - matrices[index]
                                                 : matrices[index] - matrices[referenceIndex];
    appendLog({QStringLiteral(" = ") + outputNames[p]});
    // A failed save is reported and the loop goes on to the next pair; progress is emitted for
    // this pair all the same.
    if (!saveDifference(difference, minuend, minuendPath, outputNames[p], p + 1))
      reportUnwritten(tr("the difference %1 could not be written.").arg(outputNames[p]));
    Q_EMIT progress();
  }
}

// Blocks are runs of consecutive files, so the order of the list decides which files are averaged
// together. The method only forms groups and labels; writeGroupAverages names and writes the
// files.
void QVornaCalculatorThread::averageBlocks(const QStringList& files, int size, bool byPosition) {
  const QString mode = byPosition ? tr("average files at identical block positions")
                                  : tr("average all files in block");
  if (files.isEmpty()) {
    reportUnwritten(tr("%1: %2; nothing was averaged.").arg(mode, noInputReason()));
    return;
  }
  // Must come before the remainder below, which would otherwise divide by zero.
  if (size <= 0) {
    reportUnwritten(tr("%1: the block size is 0; set the number of files of a block. Nothing was "
                       "averaged.")
                        .arg(mode));
    return;
  }
  const qsizetype n = files.size();
  // A list that is no whole number of blocks has its blocks wrong somewhere: no block is
  // averaged rather than the wrong ones.
  if (n % size != 0) {
    reportUnwritten(tr("%1: the %2 files are no whole number of blocks of %3 files (the block "
                       "size); nothing was averaged.")
                        .arg(mode)
                        .arg(n)
                        .arg(size));
    return;
  }
  const qsizetype blocks = n / size;
  appendLog({tr("Averaging %1 files in %2 blocks of %3 files: %4")
                 .arg(n)
                 .arg(blocks)
                 .arg(size)
                 .arg(mode)});
  QList<QStringList> groups;
  QStringList labels;
  if (byPosition) {
    // One group per position, taking every size-th file. Six files in blocks of three give two
    // blocks and the groups 0 and 3, 1 and 4, 2 and 5, counted from zero.
    for (qsizetype k = 0; k < size; ++k) {
      QStringList group;
      for (qsizetype b = 0; b < blocks; ++b)
        group << files[b * size + k];
      groups << group;
      labels << tr("at block position %1").arg(k + 1);
    }
  } else {
    // One group per block: the same six files give 0 to 2 and 3 to 5. The last slice is full
    // because the remainder was checked above.
    for (qsizetype b = 0; b < blocks; ++b) {
      groups << files.mid(b * size, size);
      labels << tr("of block %1").arg(b + 1);
    }
  }
  writeGroupAverages(groups, labels, byPosition ? QStringLiteral("pos") : QStringLiteral("block"));
}

// Averages across subjects: each within cell becomes one group and so one output file. Which cell
// a file belongs to is worked out from its name by pairDesignFiles.
void QVornaCalculatorThread::averageDesignCells(const QStringList& files) {
  const QString mode = tr("average by factorial design");
  if (files.isEmpty()) {
    reportUnwritten(tr("%1: %2; nothing was averaged.").arg(mode, noInputReason()));
    return;
  }
  if (!job->design) {
    reportUnwritten(tr("%1: no factorial design is set; nothing was averaged.").arg(mode));
    return;
  }
  const FactorialDesign& design = *job->design;
  // A cell of a design with groups is a group's cell: averaging all subjects' files of a within
  // cell would mix the groups.
  if (design.FirstBetweenStatus || design.SecondBetweenStatus || design.ThirdBetweenStatus) {
    reportUnwritten(tr("%1: the design has between-subject groups; this program averages the "
                       "within cells of a design without groups only. Nothing was averaged.")
                        .arg(mode));
    return;
  }
  QStringList names;
  for (const QString& file : files)
    names << blockFileName(file);
  const int designSubjects = design.NSubjects;
  const int cells = design.NCustomWithinCells;
  // The names are passed without folders and in the order of the files, so pairing.cells[i] is the
  // cell of files[i].
  const DesignFilePairing pairing = pairDesignFiles(names, designSubjects, cells);
  // Every file in one place of the design: a list of other counts would put files in the
  // wrong cells.
  const bool placed =
      designSubjects > 0 && files.size() == qsizetype(designSubjects) * cells &&
      pairing.cells.size() == files.size() &&
      std::none_of(pairing.cells.begin(), pairing.cells.end(), [](int c) { return c < 0; });
  // The pairing's note serves as the reason in the message, also when the counts rather than the
  // rule led to the refusal.
  if (pairing.rule == DesignFilePairing::Rule::Refused || !placed || cells < 1) {
    reportUnwritten(tr("%1: %2 Nothing was averaged.").arg(mode, pairing.note));
    return;
  }
  appendLog({tr("Averaging %1 files of a design of %2 subjects x %3 within cells:")
                 .arg(files.size())
                 .arg(designSubjects)
                 .arg(cells)});
  // The log takes HTML, as the red text in mergeAverage shows, so characters such as "<" in the
  // note are escaped to appear as text.
  if (!pairing.note.isEmpty())
    appendLog({pairing.note.toHtmlEscaped()});
  // One group per cell, made beforehand so that files can be added in any order. The index must
  // lie between 0 and cells - 1: negative values were refused above, and the upper bound rests on
  // pairDesignFiles having been given the same cell count.
  QList<QStringList> groups(cells);
  for (qsizetype i = 0; i < files.size(); ++i)
    groups[pairing.cells[i]] << files[i];
  QStringList labels;
  for (int c = 0; c < cells; ++c) {
    const QString levels = customWithinCellText(design, c);
    labels << tr("of design cell %1").arg(c + 1) +
                  (levels.isEmpty() ? QString() : QStringLiteral(" (") + levels + QLatin1Char(')'));
  }
  writeGroupAverages(groups, labels, QStringLiteral("cell"));
}

// Works in two passes: all output names are settled first, then the averages are written. Groups
// and labels run in parallel, and the tag only appears in names that need a number.
void QVornaCalculatorThread::writeGroupAverages(const QList<QStringList>& groups,
                                                const QStringList& labels, const QString& tag) {
  const bool weighted = settings().CALCULATE_AverageTrialNumberWeightingStatus;
  const QDir folder(statisticsOutputFolder());
  // The names the pattern gives may be shared by two groups or be a file of the job (an input
  // in "STATS"): such an average is numbered, so that none replaces another file.
  QSet<QString> taken = jobFilePaths();
  for (const QStringList& group : groups)
    for (const QString& file : group)
      taken.insert(QDir::cleanPath(file));
  // Collected for all groups before any name is chosen, because a numbered name is also tested
  // against the automatic names of later groups.
  QStringList automatic;
  for (const QStringList& group : groups)
    automatic << averageFileName(group);
  QStringList names;
  for (qsizetype k = 0; k < groups.size(); ++k) {
    // A name clashes if it is the path of a job or group file, was already given out, or is
    // another group's automatic name. The comparison with automatic[k] keeps a group's own
    // automatic name from counting against itself.
    const auto clashes = [&](const QString& name) {
      return taken.contains(QDir::cleanPath(folder.filePath(name))) || names.contains(name) ||
             (name != automatic[k] && automatic.contains(name));
    };
    QString name = automatic[k];
    // When groups share a name, all of them are numbered, the first included: two groups named
    // "a.avg" with tag "block" become "a-block1.avg" and "a-block2.avg". Files that merely exist
    // in the output folder are not looked at.
    if (automatic.count(name) > 1 || clashes(name)) {
      int round = 0;
      // Each pass raises the round and so yields a new name, which ends the loop since the set of
      // taken names is finite.
      do
        name = taggedName(automatic[k], tag, k + 1, round++);
      while (clashes(name));
    }
    names << name;
  }
  for (qsizetype k = 0; k < groups.size(); ++k) {
    const QStringList& group = groups[k];
    // value() gives an empty text when there is no label for the group, and the messages then
    // leave the label out.
    const QString& label = labels.value(k);
    appendLog({tr("Averaging ") + QString::number(group.size()) + tr(" files ") +
               (label.isEmpty() ? QString() : label + QLatin1Char(' ')) + weightingText(weighted)});
    const QString path = QDir::cleanPath(folder.filePath(names[k]));
    appendLog({tr("saving file ") + QString::number(k + 1) + QStringLiteral(": ") + path});
    const std::optional<QString> failure = mergeAverage(group, path, weighted);
    if (failure) {
      // One failed average does not stop the others; the group is skipped without emitting
      // progress.
      reportUnwritten(
          tr("the average %1 could not be written: %2")
              .arg(label.isEmpty() ? path : path + QStringLiteral(" (") + label + QLatin1Char(')'),
                   *failure));
      continue;
    }
    Q_EMIT progress();
  }
}

// Covers every data set open in the document, selected or not, and the batch files. The paths are
// cleaned, so a lookup must clean its path as well.
QSet<QString> QVornaCalculatorThread::jobFilePaths() const {
  QSet<QString> paths;
  if (document)
    for (const vornaData::vornaDataSet* set : document->dataSets)
      if (set)
        paths.insert(QDir::cleanPath(set->filePath.toQString()));
  for (const QString& file : job->batchFiles)
    paths.insert(QDir::cleanPath(file));
  return paths;
}

// Returns nothing on success and the reason as text on failure, so a filled result means that no
// average was written.
std::optional<QString> QVornaCalculatorThread::mergeAverage(const QStringList& inputs,
                                                            const QString& path, bool weighted) {
  const QString result =
      vornaMath::MergeAvgFiles(vornaIo::vornaStringList(inputs), vornaIo::vornaString(path),
                               weighted ? 2 : 1, false, -1, -1, 1)
          .toQString();
  // Success is recognised only by how the returned message begins. If MergeAvgFiles words it
  // differently, a written average is reported as failed and not counted.
  if (result.startsWith(QLatin1String("Averaged file successfully written to:"))) {
    ++statisticsFilesWritten;
    return std::nullopt;
  }
  logUnwritableOutput(
      tr("<span style=\"color:#ff0000\">## Average file  cannot be written!</span>"));
  appendLog({result});
  // The log gets the full message; the caller gets it with line breaks and runs of blanks reduced
  // to single spaces, to fit inside a sentence.
  return result.simplified();
}

} // namespace QVornaDataProcessing
