#pragma once
// Shared pieces of the study definition tests: comparing records field by field through the field
// table, non-default values of every type, small study files and the tests' fixture.

#include "memorycredentialstore.h"
#include "study/qvornadef.h"
#include "study/qvornadeffieldtable.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <QtCore/QSettings>
#include <QtCore/QStringList>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vornaTest {

// Every message logged while it lives (kept in lines() until the next capture starts).
class LogCapture {
public:
  LogCapture() {
    lines().clear();
    previous = qInstallMessageHandler(&LogCapture::handle);
  }
  ~LogCapture() { qInstallMessageHandler(previous); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  static QStringList& lines() {
    static QStringList captured;
    return captured;
  }

private:
  static void handle(QtMsgType, const QMessageLogContext&, const QString& message) {
    lines().append(message);
  }
  QtMessageHandler previous;
};

inline std::string entryName(const QVornaData::QVornaDefFieldEntry& entry) {
  return std::string(entry.group) + "/" + entry.key;
}

// Every field of `a` equals the same field of `b` (through the table's getters).
inline testing::AssertionResult sameFields(const QVornaData::QVornaDef& a,
                                           const QVornaData::QVornaDef& b) {
  std::string differing;
  int n = 0;
  for (const QVornaData::QVornaDefFieldEntry& entry : QVornaData::defFieldTable()) {
    ++n;
    if (entry.getter(&a) != entry.getter(&b))
      differing += " #" + std::to_string(n) + " " + entryName(entry) + " (" +
                   entry.getter(&a).toString().toStdString() + " vs " +
                   entry.getter(&b).toString().toStdString() + ")";
  }
  if (differing.empty())
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "fields differ:" << differing;
}

// Texts, lists, colours, maps and numbers that are hard on an INI file: separators, escapes,
// markers the store uses itself, non-ASCII, empty values, infinities.
inline QVariant awkwardValue(const QVornaData::QVornaDefFieldEntry& entry, int i) {
  static const QStringList texts = {
      QStringLiteral("a, b"),      QStringLiteral("@Invalid()"),  QStringLiteral("  padded  "),
      QStringLiteral("Ü µV ß"),    QStringLiteral("line\nbreak"), QString(),
      QStringLiteral("x=y;z#w"),   QStringLiteral("\"quoted\""),  QStringLiteral("C:\\data\\s1"),
      QStringLiteral("[Section]"), QStringLiteral("@Variant(x)"), QStringLiteral("plain")};
  static const std::vector<QStringList> lists = {
      {},
      {QStringLiteral("one")},
      {QStringLiteral("a, b")},
      {QStringLiteral("x"), QStringLiteral("y, z"), QStringLiteral("@w")},
      {QString()},
      {QStringLiteral("Ü"), QStringLiteral("  s  ")}};
  static const std::vector<double> numbers = {std::numeric_limits<double>::infinity(),
                                              -std::numeric_limits<double>::infinity(),
                                              1.0 / 3.0,
                                              -2.5e-300,
                                              1e300,
                                              0.1,
                                              -0.0,
                                              123456789.125};
  switch (entry.type) {
  case QMetaType::Bool:
    return !entry.defaultValue.toBool();
  case QMetaType::Int:
    return (i % 2 ? -1 : 1) * (1000 + i * 7919 % 2147000);
  case QMetaType::Double:
    return numbers[i % numbers.size()] * (i % numbers.size() < 2 ? 1.0 : 1.0 + i);
  case QMetaType::QString:
    return texts[i % texts.size()] + (i % 5 == 0 ? QString() : QString::number(i));
  case QMetaType::QStringList:
    return lists[i % lists.size()];
  case QMetaType::QColor:
    return i % 2 ? QColor(1, 2, 3, 4) : QColor::fromHsv(300, 20, 40, 128);
  case QMetaType::QVariantMap:
    return QVariantMap{{QStringLiteral("1"), QStringLiteral("a, b")},
                       {QStringLiteral("10"), QStringLiteral("fill 0.25")}};
  default:
    ADD_FAILURE() << "unexpected type in " << entryName(entry);
    return QVariant();
  }
}

// A record whose every field holds an awkward value (different per pass).
inline QVornaData::QVornaDef awkwardRecord(int pass) {
  QVornaData::QVornaDef def;
  int i = pass;
  for (const QVornaData::QVornaDefFieldEntry& entry : QVornaData::defFieldTable())
    entry.setter(&def, awkwardValue(entry, i++));
  return def;
}

inline const QVornaData::QVornaDefFieldEntry& entryAt(int position) {
  return QVornaData::defFieldTable().at(static_cast<std::size_t>(position - 1));
}

// The INI key of the field at `position` (1-based).
inline QString settingsKeyAt(int position) {
  return QVornaData::fieldSettingsKey(entryAt(position).group, entryAt(position).key);
}

// `def` with the field at `position` back at its default.
inline QVornaData::QVornaDef withDefaultAt(QVornaData::QVornaDef def, int position) {
  entryAt(position).setter(&def, entryAt(position).defaultValue);
  return def;
}

// A study file path in the scratch folder of the running test.
inline QString studyFile(const std::string& name = "qvornadef.ini") {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  const std::string folder = std::string("study_") + info->test_suite_name() + "_" + info->name();
  return QString::fromStdString(scratchFile(folder, name).string());
}

inline std::string fileText(const QString& path) { return readBytes(path.toStdString()); }

inline QVariant rawValue(const QString& path, const QString& settingsKey) {
  return QSettings(path, QSettings::IniFormat).value(settingsKey);
}

// A study file saved from `def`, holding every table key but the one at `missing` (1-based).
inline QString fileWithout(const QVornaData::QVornaDef& def, int missing, const std::string& name) {
  const QString path = studyFile(name);
  QVornaData::QVornaDef copy = def;
  copy.saveAll(nullptr, path);
  QSettings settings(path, QSettings::IniFormat);
  settings.remove(settingsKeyAt(missing));
  settings.sync();
  return path;
}

// Study file tests: the password field goes to a keyring in memory, never the user's.
class StudyDefTest : public testing::Test {
protected:
  ScopedMemoryStore keyring;
};

} // namespace vornaTest
