// The pairing of a factorial design's input files with its subjects and cells: by position, or
// by the subject codes of the file names.
#include "dialogs/calculate/designfilepairing.h"

#include "dialogs/calculate/factorialdesign.h"
#include "shell/filenaming.h"
#include "statistics/ttest.h"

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

QString notEveryNameCoded() {
  return pairingText("Not every file name carries a subject code (characters 4 to 6, as in "
                     "ABC00101.at).");
}

// The subject number of a name by the naming rule; 0 without one.
int subjectNumber(const QString& name) {
  int subject = 0;
  int session = 0;
  QVornaNaming::namingNumbers(name, &subject, &session);
  return subject;
}

// Each subject's files in list order, the subjects in ascending order of their codes.
std::map<int, QList<qsizetype>> filesByCode(const QStringList& fileNames) {
  std::map<int, QList<qsizetype>> byCode;
  for (qsizetype i = 0; i < fileNames.size(); ++i)
    byCode[subjectNumber(fileNames[i])] << i;
  return byCode;
}

// "001 (3 files), 002 (2 files)": what the names give, for a refusal.
QString codeCounts(const std::map<int, QList<qsizetype>>& byCode, const QStringList& codes) {
  QStringList counts;
  for (const auto& [code, files] : byCode)
    counts << codes[files.first()] + QStringLiteral(" (") + pairingFileCount(files.size()) +
                  QLatin1Char(')');
  return counts.join(QStringLiteral(", "));
}

void removePlaces(DesignFilePairing& p) {
  for (qsizetype i = 0; i < p.subjects.size(); ++i)
    p.subjects[i] = p.cells[i] = -1;
}

} // namespace

QString fileNameCondition(const QString& fileName) {
  // Older files may carry the suffix in capitals, as the opening accepts them.
  const qsizetype at = fileName.lastIndexOf(QLatin1String(".at"), -1, Qt::CaseInsensitive);
  if (at < 0)
    return {};
  const qsizetype begin = at + 3;
  const qsizetype dot = fileName.indexOf(QLatin1Char('.'), begin);
  return fileName.mid(begin, dot < 0 ? -1 : dot - begin);
}

namespace {

// A condition that is a decimal number, as the averaging numbers its conditions; -1 otherwise.
long long conditionNumber(const QString& condition) {
  if (condition.isEmpty() || condition.size() > 9)
    return -1;
  for (QChar c : condition)
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      return -1;
  return condition.toLongLong();
}

// The conditions of the names in the order of their cells: ascending where every one is a
// decimal number, otherwise as they first appear in the list.
QStringList conditionOrder(const QStringList& conditions) {
  QStringList order;
  bool numbers = true;
  for (const QString& c : conditions) {
    if (!order.contains(c))
      order << c;
    numbers = numbers && conditionNumber(c) >= 0;
  }
  if (numbers)
    std::stable_sort(order.begin(), order.end(), [](const QString& a, const QString& b) {
      return conditionNumber(a) < conditionNumber(b);
    });
  return order;
}

// Why the conditions of the names give no cells: a subject with one condition twice, or
// subjects whose conditions differ from those most subjects have (the files of each named);
// empty when every subject has each condition once.
QString conditionFault(const std::map<int, QList<qsizetype>>& byCode, const QStringList& fileNames,
                       const QStringList& codes, const QStringList& conditions,
                       const QStringList& order) {
  QStringList twice;
  std::map<QStringList, QStringList> holders; // a subject's conditions in cell order -> codes
  std::map<int, QStringList> held;
  for (const auto& [code, files] : byCode) {
    QStringList own;
    for (qsizetype i : files) {
      if (own.contains(conditions[i])) {
        QStringList same;
        for (qsizetype j : files)
          if (conditions[j] == conditions[i])
            same << fileNames[j];
        twice << pairingText("%1 has condition %2 twice (%3)")
                     .arg(codes[i], conditions[i], same.join(QStringLiteral(", ")));
        break;
      }
      own << conditions[i];
    }
    std::sort(own.begin(), own.end(), [&order](const QString& a, const QString& b) {
      return order.indexOf(a) < order.indexOf(b);
    });
    holders[own] << codes[files.first()];
    held[code] = own;
  }
  if (!twice.isEmpty())
    return pairingText("The conditions of the file names (after \".at\") give no cells: %1.")
        .arg(twice.join(QStringLiteral("; ")));
  if (holders.size() == 1)
    return {};
  // The conditions most subjects have, the first such subject's on a tie.
  const QStringList* common = nullptr;
  qsizetype most = 0;
  for (const auto& [code, own] : held)
    if (holders[own].size() > most) {
      most = holders[own].size();
      common = &own;
    }
  QStringList others;
  for (const auto& [code, files] : byCode) {
    if (held[code] == *common)
      continue;
    QStringList names;
    for (qsizetype i : files)
      names << fileNames[i];
    others << pairingText("%1 has %2 (%3)")
                  .arg(codes[files.first()], held[code].join(QStringLiteral(", ")),
                       names.join(QStringLiteral(", ")));
  }
  return pairingText("The conditions of the file names (after \".at\") are not the same for "
                     "every subject: %1 %2 %3; %4.")
      .arg(holders[*common].join(QStringLiteral(", ")),
           holders[*common].size() == 1 ? pairingText("has") : pairingText("have"),
           common->join(QStringLiteral(", ")), others.join(QStringLiteral("; ")));
}

// Names that all carry a code and a condition, in a count the design does not take: each file
// takes the place its code and condition give (the subjects in the order of their codes, the
// cells in that of the conditions) where the design has one, and `missing` says what is lacking
// or beyond the design, subject by subject.
void placeByCodesAndConditions(DesignFilePairing& p, const QStringList& fileNames, int subjects,
                               int cells) {
  removePlaces(p);
  const std::map<int, QList<qsizetype>> byCode = filesByCode(fileNames);
  const QStringList order = conditionOrder(p.conditions);
  const auto filesText = [&fileNames](const QList<qsizetype>& files) {
    QStringList names;
    for (qsizetype i : files)
      names << fileNames[i];
    return names.join(QStringLiteral(", "));
  };
  QStringList faults;
  int subject = 0;
  for (const auto& [number, files] : byCode) {
    const QString& code = p.codes[files.first()];
    QList<QList<qsizetype>> held(order.size()); // per condition, the subject's files of it
    for (qsizetype i : files)
      held[order.indexOf(p.conditions[i])] << i;
    if (subject >= subjects) {
      faults << pairingText("subject %1 is beyond the design's %2 subjects (%3)")
                    .arg(code)
                    .arg(subjects)
                    .arg(filesText(files));
      ++subject;
      continue;
    }
    QStringList lacking;
    for (qsizetype k = 0; k < order.size(); ++k) {
      if (held[k].isEmpty()) {
        if (k < cells)
          lacking << order[k];
        continue;
      }
      if (held[k].size() > 1)
        faults << pairingText("subject %1 has condition %2 twice (%3)")
                      .arg(code, order[k], filesText(held[k]));
      // One file per cell; a second of the same condition has no place.
      if (k < cells) {
        p.subjects[held[k].first()] = subject;
        p.cells[held[k].first()] = int(k);
      }
    }
    if (!lacking.isEmpty())
      faults << (lacking.size() == 1 ? pairingText("subject %1 has no file of condition %2 "
                                                   "(it has %3)")
                                     : pairingText("subject %1 has no file of the conditions %2 "
                                                   "(it has %3)"))
                    .arg(code, lacking.join(QStringLiteral(", ")), filesText(files));
    ++subject;
  }
  if (byCode.size() < std::size_t(subjects)) {
    QStringList codes;
    for (const auto& [number, files] : byCode)
      codes << p.codes[files.first()];
    faults << pairingText("the names give %1 of the design's %2 subjects (%3)")
                  .arg(byCode.size())
                  .arg(subjects)
                  .arg(codes.join(QStringLiteral(", ")));
  }
  for (qsizetype k = cells; k < order.size(); ++k) {
    QList<qsizetype> files;
    for (qsizetype i = 0; i < fileNames.size(); ++i)
      if (p.conditions[i] == order[k])
        files << i;
    faults << pairingText("condition %1 is beyond the design's %2 within cells (%3)")
                  .arg(order[k])
                  .arg(cells)
                  .arg(filesText(files));
  }
  if (order.size() < cells)
    faults << pairingText("the names give %1 of the design's %2 within cells (conditions %3)")
                  .arg(order.size())
                  .arg(cells)
                  .arg(order.join(QStringLiteral(", ")));
  p.rule = DesignFilePairing::Rule::Refused;
  p.missing = faults.join(QStringLiteral("; "));
}

} // namespace

DesignFilePairing pairDesignFiles(const QStringList& fileNames, int subjects, int cells,
                                  bool byCodes) {
  DesignFilePairing p;
  const qsizetype n = fileNames.size();
  QList<int> numbers;
  bool allCoded = n > 0;
  bool allConditions = n > 0;
  for (const QString& name : fileNames) {
    int subject = 0;
    int session = 0;
    const bool coded = QVornaNaming::namingNumbers(name, &subject, &session);
    p.codes << (coded ? name.mid(3, 3).trimmed() : QString());
    p.conditions << fileNameCondition(name);
    numbers << subject;
    allCoded = allCoded && coded;
    allConditions = allConditions && !p.conditions.last().isEmpty();
  }
  pairByPositions(p, n, subjects, cells);
  const QString positions =
      pairingText("By position: the subject varies fastest, then the last within factor.");
  if (subjects < 1 || cells < 1 || n != qsizetype(subjects) * cells) {
    const QString counts =
        pairingText("The design takes %1 (%2 subjects x %3 within cells), the data source has %4")
            .arg(pairingFileCount(qsizetype(std::max(subjects, 0)) * std::max(cells, 0)))
            .arg(subjects)
            .arg(cells)
            .arg(pairingFileCount(n));
    // Codes and conditions in every name tell which files are missing: the list shows them so
    // and the refusal names them; a place by position would pair other subjects' files.
    if (byCodes && allCoded && allConditions && subjects > 0 && cells > 1) {
      placeByCodesAndConditions(p, fileNames, subjects, cells);
      p.note = counts + QStringLiteral(": ") + p.missing + QLatin1Char('.');
      return p;
    }
    p.note = positions + QLatin1Char(' ') + counts + QLatin1Char('.');
    return p;
  }
  if (!byCodes) {
    p.note = positions;
    return p;
  }
  if (!allCoded) {
    p.note = positions + QLatin1Char(' ') + notEveryNameCoded();
    return p;
  }

  const std::map<int, QList<qsizetype>> byCode = filesByCode(fileNames);
  bool fits = byCode.size() == std::size_t(subjects);
  for (const auto& [code, files] : byCode)
    fits = fits && files.size() == cells;
  if (!fits) {
    p.rule = DesignFilePairing::Rule::Refused;
    removePlaces(p);
    p.note = pairingText("The subject codes of the file names do not fit the design of %1 "
                         "subjects with %2 each: the names give %3 subjects, %4.")
                 .arg(subjects)
                 .arg(pairingFileCount(cells))
                 .arg(byCode.size())
                 .arg(codeCounts(byCode, p.codes));
    return p;
  }

  // Each file's cell within its subject: the rank of its condition where every name has one,
  // otherwise its rank among the subject's files in the list (the names do not tell the cells).
  // A design of one cell has no order to tell: its subjects' conditions may differ (one file of
  // each subject, whatever it holds).
  const bool oneCell = cells == 1;
  allConditions = allConditions && !oneCell;
  QList<int> rank(n, 0);
  const QStringList order = conditionOrder(p.conditions);
  if (allConditions) {
    const QString fault = conditionFault(byCode, fileNames, p.codes, p.conditions, order);
    if (!fault.isEmpty()) {
      p.rule = DesignFilePairing::Rule::Refused;
      removePlaces(p);
      p.note = fault;
      return p;
    }
    for (qsizetype i = 0; i < n; ++i)
      rank[i] = int(order.indexOf(p.conditions[i]));
    p.byConditions = true;
  } else {
    for (const auto& [code, files] : byCode)
      for (qsizetype k = 0; k < files.size(); ++k)
        rank[files[k]] = int(k);
  }

  p.rule = DesignFilePairing::Rule::SubjectCodes;
  const QString listOrder =
      allConditions || oneCell
          ? QString()
          : QLatin1Char(' ') +
                pairingText("Not every file name carries its condition (after \".at\", "
                            "as in ABC00101.at1): each subject's files take their "
                            "cells in list order.");
  // The positions agree when every file of a position subject has that subject's code and
  // stands at the place of its cell.
  qsizetype conflict = -1;
  for (qsizetype j = 0; j < subjects && conflict < 0; ++j)
    for (qsizetype i = j; i < n && conflict < 0; i += subjects)
      if (numbers[i] != numbers[j] || rank[i] != i / subjects)
        conflict = j;
  if (conflict < 0) {
    p.note = (allConditions ? pairingText("By subject code and condition: the codes and the "
                                          "conditions of the file names agree with the positions "
                                          "(the subject varying fastest, then the last within "
                                          "factor).")
                            : pairingText("By subject code: the codes of the file names agree "
                                          "with the positions (the subject varying fastest, then "
                                          "the last within factor).")) +
             listOrder;
    return p;
  }

  QStringList mixed;
  for (qsizetype i = conflict; i < n; i += subjects)
    mixed << fileNames[i];
  p.reordered = true;
  int subject = 0;
  for (const auto& [code, files] : byCode) {
    for (qsizetype input : files) {
      p.order[qsizetype(rank[input]) * subjects + subject] = input;
      p.subjects[input] = subject;
      p.cells[input] = rank[input];
    }
    ++subject;
  }
  p.note =
      (allConditions ? pairingText("Ordered by the subject codes of the file names, "
                                   "each subject's files taking their cells in the order of their "
                                   "conditions (%1).")
                           .arg(order.join(QStringLiteral(", ")))
                     : pairingText("Ordered by the subject codes of the file names.") + listOrder) +
      QLatin1Char(' ') +
      pairingText("By position, subject %1 would have had %2.")
          .arg(conflict + 1)
          .arg(mixed.join(QStringLiteral(", ")));
  return p;
}

namespace {

// Two samples: the groups by position; codes in every name must not put a subject in both.
DesignFilePairing pairTwoSampleFiles(const QStringList& fileNames, int subjects) {
  // The codes, no places yet.
  DesignFilePairing p = pairDesignFiles(fileNames, 0, 0, false);
  const qsizetype n = fileNames.size();
  if (subjects < 1 || n <= subjects || n < 3) {
    p.note = pairingText("The two-sample t-test takes the first files, as many as the number of "
                         "subjects (%1), as the first group and the others as the second, with 3 "
                         "files in all at least, but the data source has %2.")
                 .arg(subjects)
                 .arg(pairingFileCount(n));
    return p;
  }
  for (qsizetype i = 0; i < n; ++i) {
    const bool first = i < subjects;
    p.subjects[i] = int(first ? i : i - subjects);
    p.cells[i] = first ? 0 : 1;
  }
  const QString positions =
      pairingText("By position: the first group is the first %1, the second the other %2.")
          .arg(pairingFileCount(subjects))
          .arg(pairingFileCount(n - subjects));
  if (p.codes.contains(QString())) {
    p.note = positions + QLatin1Char(' ') + notEveryNameCoded();
    return p;
  }
  // A subject's files are in ascending list order: in both groups when its first file is in
  // the first group and its last in the second.
  QStringList both;
  for (const auto& [code, files] : filesByCode(fileNames)) {
    if (files.first() >= subjects || files.last() < subjects)
      continue;
    const qsizetype second =
        *std::find_if(files.begin(), files.end(), [&](qsizetype i) { return i >= subjects; });
    both << pairingText("%1 (%2 in the first group, %3 in the second)")
                .arg(p.codes[files.first()], fileNames[files.first()], fileNames[second]);
  }
  if (!both.isEmpty()) {
    p.rule = DesignFilePairing::Rule::Refused;
    removePlaces(p);
    p.note = pairingText("The two-sample t-test compares two groups of different subjects, but "
                         "the subject codes of the file names put a subject in both groups: %1.")
                 .arg(both.join(QStringLiteral("; ")));
    return p;
  }
  p.rule = DesignFilePairing::Rule::SubjectCodes;
  p.note = positions + QLatin1Char(' ') +
           pairingText("The subject codes of the file names put no subject in both groups.");
  return p;
}

} // namespace

DesignFilePairing pairTTestFiles(const QStringList& fileNames, QVornaDataProcessing::TTestKind kind,
                                 int subjects) {
  using QVornaDataProcessing::TTestKind;
  if (kind == TTestKind::TwoSample)
    return pairTwoSampleFiles(fileNames, subjects);
  const bool paired = kind == TTestKind::Paired;
  const int conditions = paired ? 2 : 1;
  // One sample is a design of one cell: the codes never reorder it, but refuse a subject twice.
  DesignFilePairing p = pairDesignFiles(fileNames, subjects, conditions);
  const qsizetype n = fileNames.size();
  const QString test =
      paired ? pairingText("the paired t-test") : pairingText("the one-sample t-test");
  if (subjects < 1 || n != qsizetype(subjects) * conditions) {
    // What the codes and conditions of the names tell is missing, where they tell it.
    p.note =
        pairingText("%1 takes %2 per subject, %3 for %4 subjects, but the data source has "
                    "%5")
            .arg(paired ? pairingText("The paired t-test") : pairingText("The one-sample t-test"))
            .arg(pairingFileCount(conditions))
            .arg(pairingFileCount(qsizetype(std::max(subjects, 0)) * conditions))
            .arg(subjects)
            .arg(pairingFileCount(n)) +
        (p.missing.isEmpty() ? QString() : QStringLiteral(": ") + p.missing) + QLatin1Char('.');
    return p;
  }
  const QString positions =
      paired ? pairingText("By position: the subjects' first condition is the first %1, their "
                           "second the next %1, the subjects in the same order.")
                   .arg(pairingFileCount(subjects))
             : pairingText("By position: one file per subject.");
  switch (p.rule) {
  case DesignFilePairing::Rule::Positions:
    p.note = positions + QLatin1Char(' ') + notEveryNameCoded();
    break;
  case DesignFilePairing::Rule::Refused: {
    // The conditions' own reason stands as it is; the codes' is said in the test's words.
    const std::map<int, QList<qsizetype>> byCode = filesByCode(fileNames);
    bool fits = byCode.size() == std::size_t(subjects);
    for (const auto& [code, files] : byCode)
      fits = fits && files.size() == conditions;
    if (fits)
      break;
    p.note = pairingText("The subject codes of the file names do not fit %1 of %2 subjects with "
                         "%3 each: the names give %4 subjects, %5.")
                 .arg(test)
                 .arg(subjects)
                 .arg(pairingFileCount(conditions))
                 .arg(byCode.size())
                 .arg(codeCounts(byCode, p.codes));
    break;
  }
  case DesignFilePairing::Rule::SubjectCodes: {
    if (!paired) {
      p.note = pairingText("By subject code: one file per subject, each of another subject.");
      break;
    }
    // The first and second condition as the names give them, or the subject's files in list
    // order where the names do not tell the conditions.
    QString first = pairingText("its first file");
    QString second = pairingText("its second");
    if (p.byConditions) {
      const QStringList order = conditionOrder(p.conditions);
      first = pairingText("its file of condition %1").arg(order.value(0));
      second = pairingText("that of condition %1").arg(order.value(1));
    }
    const QString listOrder =
        p.byConditions
            ? QString()
            : QLatin1Char(' ') + pairingText("Not every file name carries its condition (after "
                                             "\".at\", as in ABC00101.at1): each subject's first "
                                             "file in the list is its first condition.");
    if (!p.reordered) {
      p.note = (p.byConditions ? pairingText("By subject code and condition: the codes and the "
                                             "conditions of the file names agree with the "
                                             "positions.")
                               : pairingText("By subject code: the codes of the file names agree "
                                             "with the positions.")) +
               listOrder;
      break;
    }
    // The first subject the positions would have given another subject's file or its
    // conditions the wrong way round.
    for (qsizetype s = 0; s < subjects; ++s)
      if (subjectNumber(fileNames[s]) != subjectNumber(fileNames[s + subjects]) ||
          p.cells[s] != 0) {
        p.note = pairingText("Ordered by the subject codes of the file names: each subject's "
                             "first condition is %1, its second condition %2.")
                     .arg(first, second) +
                 listOrder + QLatin1Char(' ') +
                 pairingText("By position, subject %1 would have had %2 and %3.")
                     .arg(s + 1)
                     .arg(fileNames[s], fileNames[s + subjects]);
        break;
      }
    break;
  }
  }
  return p;
}

QString customWithinCellText(const FactorialDesign& d, int cell) {
  const QList<CustomWithinFactor> factors = d.customWithinFactors();
  QStringList levels;
  long long divisor = 1;
  for (qsizetype k = factors.size() - 1; k >= 0; --k) {
    const CustomWithinFactor& f = factors[k];
    if (f.cells < 1)
      continue;
    const int level = int((cell / divisor) % f.cells);
    const QString label = f.labels.value(level);
    levels.prepend(f.name + QStringLiteral(" = ") +
                   (label.isEmpty() ? QString::number(level + 1) : label));
    divisor *= f.cells;
  }
  return levels.join(QStringLiteral(", "));
}
