// The pairing of a factorial design's input files with its subjects and cells: by position, or
// by the subject codes of the file names.
#include "dialogs/calculate/designfilepairing.h"

#include "dialogs/calculate/factorialdesign.h"
#include "shell/filenaming.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <map>

namespace {

QString pairingText(const char* text) {
  return QCoreApplication::translate("DesignFilePairing", text);
}

// Places under the position rule: subject i mod n, cell i div n, where the design has a place.
void pairByPositions(DesignFilePairing& p, qsizetype files, int subjects, int cells) {
  p.order.clear();
  p.subjects.clear();
  p.cells.clear();
  for (qsizetype i = 0; i < files; ++i) {
    p.order << i;
    const bool placed = subjects > 0 && cells > 0 && i < qsizetype(subjects) * cells;
    p.subjects << (placed ? int(i % subjects) : -1);
    p.cells << (placed ? int(i / subjects) : -1);
  }
}

QString pairingFileCount(qsizetype n) {
  return n == 1 ? pairingText("1 file") : pairingText("%1 files").arg(n);
}

} // namespace

DesignFilePairing pairDesignFiles(const QStringList& fileNames, int subjects, int cells,
                                  bool byCodes) {
  DesignFilePairing p;
  const qsizetype n = fileNames.size();
  QList<int> numbers;
  bool allCoded = n > 0;
  for (const QString& name : fileNames) {
    int subject = 0;
    int session = 0;
    const bool coded = QVornaNaming::namingNumbers(name, &subject, &session);
    p.codes << (coded ? name.mid(3, 3).trimmed() : QString());
    numbers << subject;
    allCoded = allCoded && coded;
  }
  pairByPositions(p, n, subjects, cells);
  const QString positions =
      pairingText("By position: the subject varies fastest, then the last within factor.");
  if (subjects < 1 || cells < 1 || n != qsizetype(subjects) * cells) {
    p.note = positions + QLatin1Char(' ') +
             pairingText("The design takes %1 (%2 subjects x %3 within cells), the data source "
                         "has %4.")
                 .arg(pairingFileCount(qsizetype(std::max(subjects, 0)) * std::max(cells, 0)))
                 .arg(subjects)
                 .arg(cells)
                 .arg(pairingFileCount(n));
    return p;
  }
  if (!byCodes) {
    p.note = positions;
    return p;
  }
  if (!allCoded) {
    p.note = positions + QLatin1Char(' ') +
             pairingText("Not every file name carries a subject code (characters 4 to 6, as in "
                         "ABC00101.at).");
    return p;
  }

  // Each subject's files in list order: the codes in ascending order, the files of a code as
  // listed (their cell order).
  std::map<int, QList<qsizetype>> byCode;
  for (qsizetype i = 0; i < n; ++i)
    byCode[numbers[i]] << i;
  bool fits = byCode.size() == std::size_t(subjects);
  for (const auto& [code, files] : byCode)
    fits = fits && files.size() == cells;
  if (!fits) {
    QStringList counts;
    for (const auto& [code, files] : byCode)
      counts << p.codes[files.first()] + QStringLiteral(" (") + pairingFileCount(files.size()) +
                    QLatin1Char(')');
    p.rule = DesignFilePairing::Rule::Refused;
    for (qsizetype i = 0; i < n; ++i)
      p.subjects[i] = p.cells[i] = -1;
    p.note = pairingText("The subject codes of the file names do not fit the design of %1 "
                         "subjects with %2 each: the names give %3 subjects, %4.")
                 .arg(subjects)
                 .arg(pairingFileCount(cells))
                 .arg(byCode.size())
                 .arg(counts.join(QStringLiteral(", ")));
    return p;
  }

  p.rule = DesignFilePairing::Rule::SubjectCodes;
  // The positions agree when every file of a position subject has that subject's code.
  qsizetype conflict = -1;
  for (qsizetype i = 0; i < n && conflict < 0; ++i)
    if (numbers[i] != numbers[i % subjects])
      conflict = i % subjects;
  if (conflict < 0) {
    p.note = pairingText("By subject code: the codes of the file names agree with the positions "
                         "(the subject varying fastest, then the last within factor).");
    return p;
  }

  QStringList mixed;
  for (qsizetype i = conflict; i < n; i += subjects)
    mixed << fileNames[i];
  p.reordered = true;
  int subject = 0;
  for (const auto& [code, files] : byCode) {
    for (qsizetype cell = 0; cell < files.size(); ++cell) {
      const qsizetype input = files[cell];
      p.order[cell * subjects + subject] = input;
      p.subjects[input] = subject;
      p.cells[input] = int(cell);
    }
    ++subject;
  }
  p.note = pairingText("Ordered by the subject codes of the file names, each subject's files in "
                       "their order as its cells. By position, subject %1 would have had %2.")
               .arg(conflict + 1)
               .arg(mixed.join(QStringLiteral(", ")));
  return p;
}

QString customWithinCellText(const FactorialDesign& d, int cell) {
  const struct {
    bool on;
    const QString& name;
    int cells;
    const QStringList& labels;
  } all[] = {{d.FirstCustomWithinStatus, d.FirstCustomWithinName, d.FirstCustomWithinNCells,
              d.FirstCustomWithinCellLabels},
             {d.SecondCustomWithinStatus, d.SecondCustomWithinName, d.SecondCustomWithinNCells,
              d.SecondCustomWithinCellLabels},
             {d.ThirdCustomWithinStatus, d.ThirdCustomWithinName, d.ThirdCustomWithinNCells,
              d.ThirdCustomWithinCellLabels},
             {d.FourthCustomWithinStatus, d.FourthCustomWithinName, d.FourthCustomWithinNCells,
              d.FourthCustomWithinCellLabels}};
  QStringList levels;
  long long divisor = 1;
  for (int k = 3; k >= 0; --k) {
    if (!all[k].on || all[k].cells < 1)
      continue;
    const int level = int((cell / divisor) % all[k].cells);
    const QString label = all[k].labels.value(level);
    levels.prepend(all[k].name + QStringLiteral(" = ") +
                   (label.isEmpty() ? QString::number(level + 1) : label));
    divisor *= all[k].cells;
  }
  return levels.join(QStringLiteral(", "));
}
