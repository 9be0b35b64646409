/*
 * Ties each INI key to a pointer to the record member it fills, so that one table drives both
 * directions. `describe` walks the table and turns a record into text through `jsonOf`;
 * `designFromJson` walks it to fill a record from a JSON object, such as one `jsonFile` has
 * loaded. Two records can then be compared by their descriptions. `rawGroup` stands apart from the
 * table and returns whatever keys the file has. The checks inside these helpers are EXPECTs: a
 * failure marks the running test, but the helper goes on and returns what it has.
 */
#pragma once
// The factorial design group's 55 keys with the record fields they hold, stated apart from the
// writer's own list, for the tests of the record's file and of the dialog that saves it: the
// fields as comparable text, the group's raw lines and the record a JSON object describes (the
// output of the committed configparser script).

#include "dialogs/calculate/factorialdesign.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMap>

#include <string>
#include <type_traits>
#include <variant>

namespace vornaTest {

using DesignMember = std::variant<int FactorialDesign::*, bool FactorialDesign::*,
                                  QString FactorialDesign::*, QStringList FactorialDesign::*>;
// The type of the member picks the alternative of `field`, and that alternative picks the
// conversion in `jsonOf` and `designFromJson`. A member of a type outside the variant does not
// compile here until the variant and both conversions know it.
struct DesignKey {
  const char* key;
  DesignMember field;
};

// The design group's keys and the fields they hold, stated here apart from the writer's list.
inline const DesignKey kDesignKeys[] = {
    {"NSubjects", &FactorialDesign::NSubjects},
    {"AllSensorsAndTimePointsStatus", &FactorialDesign::AllSensorsAndTimePointsStatus},
    {"SelectedSensorsAndTimePointsStatus", &FactorialDesign::SelectedSensorsAndTimePointsStatus},
    {"DesignFile", &FactorialDesign::DesignFile},
    {"DataFile", &FactorialDesign::DataFile},
    {"ResultFile", &FactorialDesign::ResultFile},
    {"SvgFile", &FactorialDesign::SvgFile},
    {"NNetWithinFactors", &FactorialDesign::NNetWithinFactors},
    {"NNetCustomWithinFactors", &FactorialDesign::NNetCustomWithinFactors},
    {"NNetBetweenFactors", &FactorialDesign::NNetBetweenFactors},
    {"StatisticsBackend", &FactorialDesign::StatisticsBackend},
    {"RPackage", &FactorialDesign::RPackage},
    {"SensorGroupsStatus", &FactorialDesign::SensorGroupsStatus},
    {"NSensorGroups", &FactorialDesign::NSensorGroups},
    {"SensorGroupsName", &FactorialDesign::SensorGroupsName},
    {"SensorGroupLabels", &FactorialDesign::SensorGroupLabels},
    {"IntervalsStatus", &FactorialDesign::IntervalsStatus},
    {"NIntervals", &FactorialDesign::NIntervals},
    {"IntervalsName", &FactorialDesign::IntervalsName},
    {"IntervalLabels", &FactorialDesign::IntervalLabels},
    {"FirstCustomWithinStatus", &FactorialDesign::FirstCustomWithinStatus},
    {"FirstCustomWithinName", &FactorialDesign::FirstCustomWithinName},
    {"FirstCustomWithinNCells", &FactorialDesign::FirstCustomWithinNCells},
    {"FirstCustomWithinCellLabels", &FactorialDesign::FirstCustomWithinCellLabels},
    {"SecondCustomWithinStatus", &FactorialDesign::SecondCustomWithinStatus},
    {"SecondCustomWithinName", &FactorialDesign::SecondCustomWithinName},
    {"SecondCustomWithinNCells", &FactorialDesign::SecondCustomWithinNCells},
    {"SecondCustomWithinCellLabels", &FactorialDesign::SecondCustomWithinCellLabels},
    {"ThirdCustomWithinStatus", &FactorialDesign::ThirdCustomWithinStatus},
    {"ThirdCustomWithinName", &FactorialDesign::ThirdCustomWithinName},
    {"ThirdCustomWithinNCells", &FactorialDesign::ThirdCustomWithinNCells},
    {"ThirdCustomWithinCellLabels", &FactorialDesign::ThirdCustomWithinCellLabels},
    {"FourthCustomWithinStatus", &FactorialDesign::FourthCustomWithinStatus},
    {"FourthCustomWithinName", &FactorialDesign::FourthCustomWithinName},
    {"FourthCustomWithinNCells", &FactorialDesign::FourthCustomWithinNCells},
    {"FourthCustomWithinCellLabels", &FactorialDesign::FourthCustomWithinCellLabels},
    {"FirstBetweenStatus", &FactorialDesign::FirstBetweenStatus},
    {"FirstBetweenName", &FactorialDesign::FirstBetweenName},
    {"FirstBetweenNCells", &FactorialDesign::FirstBetweenNCells},
    {"FirstBetweenGroupNames", &FactorialDesign::FirstBetweenGroupNames},
    {"FirstBetweenGroupVector", &FactorialDesign::FirstBetweenGroupVector},
    {"SecondBetweenStatus", &FactorialDesign::SecondBetweenStatus},
    {"SecondBetweenName", &FactorialDesign::SecondBetweenName},
    {"SecondBetweenNCells", &FactorialDesign::SecondBetweenNCells},
    {"SecondBetweenGroupNames", &FactorialDesign::SecondBetweenGroupNames},
    {"SecondBetweenGroupVector", &FactorialDesign::SecondBetweenGroupVector},
    {"ThirdBetweenStatus", &FactorialDesign::ThirdBetweenStatus},
    {"ThirdBetweenName", &FactorialDesign::ThirdBetweenName},
    {"ThirdBetweenNCells", &FactorialDesign::ThirdBetweenNCells},
    {"ThirdBetweenGroupNames", &FactorialDesign::ThirdBetweenGroupNames},
    {"ThirdBetweenGroupVector", &FactorialDesign::ThirdBetweenGroupVector},
    {"CalculatePermutationsStatus", &FactorialDesign::CalculatePermutationsStatus},
    {"NPermutations", &FactorialDesign::NPermutations},
    {"PermutationStartIndex", &FactorialDesign::PermutationStartIndex},
    {"PermuteOnlyConditionsStatus", &FactorialDesign::PermuteOnlyConditionsStatus},
};
// Catches a row added or dropped by accident. It can't notice a new member of the record that has
// no row, nor a misspelt key.
static_assert(std::size(kDesignKeys) == 55);

// The lambda is instantiated once per alternative of the variant, and its stated return type is
// needed because the branches yield different types. The decay strips the const reference from
// `value`; without it the comparison with QStringList would never hold.
inline QJsonValue jsonOf(const FactorialDesign& design, const DesignMember& field) {
  return std::visit(
      [&design](auto member) -> QJsonValue {
        const auto& value = design.*member;
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, QStringList>)
          return QJsonArray::fromStringList(value);
        else
          return QJsonValue(value);
      },
      field);
}

// The stored fields as "key: value" lines, one a key, so that a mismatch names its key.
inline std::string describe(const FactorialDesign& design, bool withDesignFile = true) {
  // Lines follow the order of the table, so the texts of two records line up key by key.
  std::string text;
  for (const DesignKey& k : kDesignKeys) {
    // With `withDesignFile` false, two records that differ just in their DesignFile give the same
    // text. The key is made a std::string because == on two char pointers would compare addresses.
    if (!withDesignFile && std::string(k.key) == "DesignFile")
      continue;
    // A JSON document holds an array or an object at its top, so the single value is wrapped in an
    // array: 12 subjects print as `NSubjects: [12]`, a list of one label as `[["a"]]`. Compact
    // form, with line breaks in strings escaped, keeps each key on one line.
    QJsonArray wrapped{jsonOf(design, k.field)};
    text += std::string(k.key) + ": " +
            QJsonDocument(wrapped).toJson(QJsonDocument::Compact).toStdString() + "\n";
  }
  return text;
}

// The "key=value" lines of one INI group as they stand in the file, bypassing the settings class.
inline QMap<QString, QString> rawGroup(const QString& path, const QString& group) {
  QFile file(path);
  // If the file does not open, the read below gives nothing and the map comes back empty.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
  QMap<QString, QString> lines;
  // Lines before the first header belong to no group and are skipped.
  bool inside = false;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1Char('['))) {
      // Each header sets the flag afresh, so the next group's header ends this one. The match is
      // exact: case counts, and a blank after the bracket makes it another group.
      inside = line == QLatin1Char('[') + group + QLatin1Char(']');
    } else if (inside && line.contains(QLatin1Char('='))) {
      // The first equals sign splits the line, so `a=b=c` gives key `a` and value `b=c`. Blanks
      // around the sign are kept on both sides, as nothing is trimmed.
      const qsizetype at = line.indexOf(QLatin1Char('='));
      // A key that occurs twice keeps its last value. The map sorts by key, so the order of the
      // lines in the file is lost.
      lines.insert(line.left(at), line.mid(at + 1));
    }
  }
  return lines;
}

// The record a configparser JSON object describes: one entry per key of kDesignKeys.
inline FactorialDesign designFromJson(const QJsonObject& seen) {
  FactorialDesign fromJson;
  for (const DesignKey& k : kDesignKeys) {
    const QJsonValue value = seen.value(QLatin1String(k.key));
    // A missing key is reported by name, and the loop goes on so that one run shows all the
    // missing ones.
    EXPECT_FALSE(value.isUndefined()) << k.key;
    std::visit(
        [&](auto member) {
          auto& field = fromJson.*member;
          using Field = std::decay_t<decltype(field)>;
          if constexpr (std::is_same_v<Field, QStringList>) {
            // Items are appended to the list of the fresh record; a value that is not an array
            // adds none.
            for (const QJsonValue& item : value.toArray())
              field << item.toString();
          } else if constexpr (std::is_same_v<Field, QString>) {
            // The JSON accessors don't convert between types: a number read as a string gives an
            // empty string, and a string read as a bool gives false.
            field = value.toString();
          } else if constexpr (std::is_same_v<Field, bool>) {
            field = value.toBool();
          } else {
            // This branch takes the int members. A JSON number that is not whole, or a value of
            // another type, gives 0: 12 stays 12, but 12.5 and "12" become 0.
            field = value.toInt();
          }
        },
        k.field);
  }
  return fromJson;
}

// Parse errors are not reported here. Text that is not valid JSON, or whose top is an array,
// yields an empty object, and `designFromJson` would then report each key of the table as missing.
inline QJsonObject jsonFile(const QString& path) {
  QFile json(path);
  EXPECT_TRUE(json.open(QIODevice::ReadOnly)) << path.toStdString();
  return QJsonDocument::fromJson(json.readAll()).object();
}

} // namespace vornaTest
