#pragma once
// ANOVA designs for the statistics driver's tests: a FactorialDesign from level counts and group
// lists (within factors as custom within factors "A", "B", ...; between factors "G1", "G2", ...),
// and the reference cases of tests/app/statistics/fixtures/rmanova_reference.txt (data and R's
// tables, made by the script beside it).

#include "dialogs/calculate/factorialdesign.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vornaTest {

inline FactorialDesign anovaDesign(const std::vector<int>& withinLevels,
                                   const std::vector<std::vector<int>>& groups, int nSubjects) {
  FactorialDesign d;
  d.NSubjects = nSubjects;
  d.NWithinCells = 1;
  d.NNetWithinFactors = static_cast<int>(withinLevels.size());
  d.NNetCustomWithinFactors = d.NNetWithinFactors;
  d.NNetBetweenFactors = static_cast<int>(groups.size());
  QString* names[] = {&d.FirstCustomWithinName, &d.SecondCustomWithinName, &d.ThirdCustomWithinName,
                      &d.FourthCustomWithinName};
  int* cells[] = {&d.FirstCustomWithinNCells, &d.SecondCustomWithinNCells,
                  &d.ThirdCustomWithinNCells, &d.FourthCustomWithinNCells};
  bool* status[] = {&d.FirstCustomWithinStatus, &d.SecondCustomWithinStatus,
                    &d.ThirdCustomWithinStatus, &d.FourthCustomWithinStatus};
  for (std::size_t k = 0; k < withinLevels.size(); ++k) {
    *names[k] = QString(QChar('A' + static_cast<int>(k)));
    *cells[k] = withinLevels[k];
    *status[k] = true;
    d.NWithinCells *= withinLevels[k];
  }
  QString* betweenNames[] = {&d.FirstBetweenName, &d.SecondBetweenName, &d.ThirdBetweenName};
  int* betweenCells[] = {&d.FirstBetweenNCells, &d.SecondBetweenNCells, &d.ThirdBetweenNCells};
  QList<int>* indices[] = {&d.FirstBetweenGroupIndices, &d.SecondBetweenGroupIndices,
                           &d.ThirdBetweenGroupIndices};
  bool* betweenStatus[] = {&d.FirstBetweenStatus, &d.SecondBetweenStatus, &d.ThirdBetweenStatus};
  for (std::size_t j = 0; j < groups.size(); ++j) {
    *betweenNames[j] = QStringLiteral("G%1").arg(j + 1);
    int top = 0;
    for (int g : groups[j])
      top = std::max(top, g);
    int bottom = top;
    for (int g : groups[j])
      bottom = std::min(bottom, g);
    *betweenCells[j] = bottom == 0 ? top + 1 : top;
    *betweenStatus[j] = true;
    *indices[j] = QList<int>(groups[j].begin(), groups[j].end());
  }
  return d;
}

// One reference case: the design, the values (subject s in within cell w at w x N + s) and R's
// rows by effect ("1", "2", "1x2": the effect's factor numbers): SS, Df, MS, ErrorSS, ErrorDf,
// ErrorMS, F, p.
struct AnovaCase {
  std::string name;
  std::vector<int> within, between;
  std::vector<std::vector<int>> groups;
  int subjects = 0;
  std::vector<double> values;
  std::map<std::string, std::vector<double>> effects;
  std::vector<std::string> effectOrder;
};

inline std::vector<double> numbers(std::istringstream& in) {
  std::vector<double> v;
  for (double x; in >> x;)
    v.push_back(x);
  return v;
}

// The cases of the reference file, and its other lines by their first two words.
inline std::vector<AnovaCase> readAnovaCases(const std::string& path,
                                             std::map<std::string, std::vector<double>>* extra) {
  std::vector<AnovaCase> cases;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) {
    std::istringstream in(line);
    std::string key;
    in >> key;
    if (key == "case") {
      cases.emplace_back();
      in >> cases.back().name;
    } else if (key == "within" || key == "between") {
      std::vector<int>& list = key == "within" ? cases.back().within : cases.back().between;
      for (double x : numbers(in))
        list.push_back(static_cast<int>(x));
    } else if (key == "groups") {
      cases.back().groups.emplace_back();
      for (double x : numbers(in))
        cases.back().groups.back().push_back(static_cast<int>(x));
    } else if (key == "subjects") {
      in >> cases.back().subjects;
    } else if (key == "values") {
      cases.back().values = numbers(in);
    } else if (key == "effect") {
      std::string effect;
      in >> effect;
      cases.back().effects[effect] = numbers(in);
      cases.back().effectOrder.push_back(effect);
    } else if (!key.empty() && key != "end" && extra) {
      std::string second;
      in >> second;
      (*extra)[key + " " + second] = numbers(in);
    }
  }
  return cases;
}

} // namespace vornaTest
