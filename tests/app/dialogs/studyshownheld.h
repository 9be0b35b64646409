#pragma once
// What the study configuration tests compare: a study file read as the analyses read it, the
// settings the dialog's pages write, and those whose value on the pages (as OK reads them) is not
// the one the file holds; the sensor configurations and the open recording these studies use.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "analysis/markerchoices.h"
#include "analysis/ocularsensors.h"
#include "data/dataset.h"
#include "dialogs/ocularalgorithmchoice.h"
#include "dialogs/storedfilterdesign.h"
#include "dialogs/studyfilterblocks.h"
#include "document/qvornadoc.h"
#include "study/qvornadeffieldtable.h"
#include "vornatest.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace studyShownHeld {

using QVornaData::QVornaDef;
using QVornaData::QVornaDefFieldEntry;
using QVornaDialogs::QVornaConfigureStudyDialog;

inline QVornaDef readShownHeldStudy(const QString& path) {
  QVornaDef def(path);
  bool failed = true;
  def.loadFields(&failed, path, true);
  EXPECT_FALSE(failed) << path.toStdString();
  return def;
}

inline QByteArray shownHeldBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A sensor configuration of these sensors (name, ocular marking; "0" marks none).
inline void writeShownHeldNet(const QString& path,
                              const std::vector<std::pair<const char*, const char*>>& sensors) {
  QFile net(path);
  ASSERT_TRUE(net.open(QIODevice::WriteOnly | QIODevice::Text));
  QByteArray text = "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n";
  int theta = 0;
  for (const auto& [name, marking] : sensors)
    text += QByteArray("EEG\t") + name + "\tYes\t1\t" + marking + '\t' +
            QByteArray::number(theta += 10) + "\t45\t1\n";
  net.write(text);
}

// The entries of the settings OK writes from the pages (the average view's left out): those the
// pages give the same value whatever the definition held before.
inline std::vector<const QVornaDefFieldEntry*>
shownHeldWrittenSettings(QVornaConfigureStudyDialog& dialog) {
  QVornaDef one, two;
  std::vector<const QVornaDefFieldEntry*> probed;
  for (const QVornaDefFieldEntry& entry : QVornaData::defFieldTable()) {
    // The settings no run reads keep what the study holds; their greyed controls are checked by
    // the withdrawn-settings test.
    if (!*entry.group || qstrcmp(entry.group, "VIEWAVERAGE") == 0 ||
        QVornaConfigureStudyDialog::withdrawnSetting(entry.group, entry.key))
      continue;
    std::pair<QVariant, QVariant> values;
    switch (entry.type) {
    case QMetaType::Bool:
      values = {true, false};
      break;
    case QMetaType::Int:
      values = {-7654321, 7654321};
      break;
    case QMetaType::Double:
      values = {-7654.321, 7654.321};
      break;
    case QMetaType::QString:
      values = {QStringLiteral("probe one"), QStringLiteral("probe two")};
      break;
    case QMetaType::QStringList:
      values = {QStringList{QStringLiteral("one")}, QStringList{QStringLiteral("two")}};
      break;
    case QMetaType::QVariantMap:
      values = {QVariantMap{{QStringLiteral("1"), QStringLiteral("one")}},
                QVariantMap{{QStringLiteral("2"), QStringLiteral("two")}}};
      break;
    default:
      continue;
    }
    entry.setter(&one, values.first);
    entry.setter(&two, values.second);
    probed.push_back(&entry);
  }
  dialog.applyControlsTo(one, false);
  dialog.applyControlsTo(two, false);
  std::vector<const QVornaDefFieldEntry*> written;
  for (const QVornaDefFieldEntry* entry : probed)
    if (entry->getter(&one) == entry->getter(&two))
      written.push_back(entry);
  return written;
}

// A setting as the analyses take it: an unset text ("INVALID") is the empty one, a number what
// six significant digits show of it (the filter summaries show no more), and empty start cells
// after a list's last value are no values.
inline QVariant shownHeldAsTheRunTakesIt(const QVariant& value) {
  switch (value.metaType().id()) {
  case QMetaType::QString:
    return value.toString() == QLatin1String("INVALID") ? QString() : value.toString();
  case QMetaType::Double:
    return QString::number(value.toDouble(), 'g', 6);
  case QMetaType::QStringList: {
    QStringList list = value.toStringList();
    while (!list.isEmpty() && list.back().isEmpty())
      list.removeLast();
    return list;
  }
  default:
    return value;
  }
}

// The order of a filter with an automatic order and nothing designed, which the filter stages
// design anew at the data's rate without reading it.
inline bool shownHeldOrderUnread(const QVornaDefFieldEntry& entry, const QVornaDef& held) {
  for (const QVornaDialogs::StudyFilterBlock& block : QVornaDialogs::kStudyFilterBlocks)
    if (QVornaDialogs::studyFilterKey(block, "Order") == QLatin1String(entry.key)) {
      const QVornaDialogs::StoredFilter filter = QVornaDialogs::readStoredFilter(
          held, QLatin1String(block.section), QLatin1String(block.filter));
      return filter.autoOrder && !QVornaDialogs::storedFilterComplete(filter);
    }
  return false;
}

inline const char* const kShownHeldEogKeys[] = {
    "ERPERF_OccularLHEOG",           "ERPERF_OccularRHEOG",          "ERPERF_OccularLVEOGTop",
    "ERPERF_OccularLVEOGBottom",     "ERPERF_OccularRVEOGTop",       "ERPERF_OccularRVEOGBottom",
    "ERPERF_OccularREOGLeftTop",     "ERPERF_OccularREOGLeftBottom", "ERPERF_OccularREOGRightTop",
    "ERPERF_OccularREOGRightBottom", "ERPERF_OccularREOGRef"};

// "key: pages ..., file ..." for every setting the pages write whose value, read back from the
// pages as OK reads them, is not the one the study file holds. The EOG sensors as the ocular
// stage and the batch check take them from the study, box by box.
inline QStringList shownHeldPagesAgainstFile(QVornaConfigureStudyDialog& dialog,
                                             const QString& path) {
  const QVornaDef held = readShownHeldStudy(path);
  QVornaDef shown = held;
  dialog.applyControlsTo(shown, false);
  QStringList differ;
  const std::vector<const QVornaDefFieldEntry*> written = shownHeldWrittenSettings(dialog);
  // Every setting the pages write but the average view's and the withdrawn ones (about 380).
  EXPECT_GT(written.size(), 350u);
  for (const QVornaDefFieldEntry* entry : written) {
    if (std::find_if(std::begin(kShownHeldEogKeys), std::end(kShownHeldEogKeys),
                     [entry](const char* key) { return qstrcmp(key, entry->key) == 0; }) !=
        std::end(kShownHeldEogKeys))
      continue;
    if (shownHeldOrderUnread(*entry, held))
      continue;
    QVariant onPage = entry->getter(&shown), inFile = entry->getter(&held);
    // The correction runs the regression for any algorithm a study stores, as the page shows.
    if (qstrcmp(entry->key, "ERPERF_OccularAlgorithm") == 0)
      inFile = QVornaDialogs::shownOcularAlgorithm(inFile.toInt());
    // The marker run takes every mode but "modify" and every type but "parametric" as the
    // standard one.
    if (qstrcmp(entry->key, "MARKER_AnalysisMode") == 0)
      inFile = QVornaDataProcessing::markerModeTaken(inFile.toString());
    if (qstrcmp(entry->key, "MARKER_Type") == 0)
      inFile = QVornaDataProcessing::markerTypeTaken(inFile.toString());
    if (shownHeldAsTheRunTakesIt(onPage) != shownHeldAsTheRunTakesIt(inFile))
      differ << QStringLiteral("%1: pages %2, file %3")
                    .arg(QLatin1String(entry->key), onPage.toString(), inFile.toString());
  }
  const auto shownSensors = QVornaOcular::studyLabels(shown);
  const auto heldSensors = QVornaOcular::studyLabels(held);
  for (int box = 0; box < QVornaOcular::kBoxes; ++box) {
    const auto k = static_cast<std::size_t>(box);
    if (shownSensors[k] != heldSensors[k])
      differ << QStringLiteral("%1 (%2): pages %3, file %4")
                    .arg(QLatin1String(kShownHeldEogKeys[k]), QVornaOcular::boxName(box),
                         shownSensors[k], heldSensors[k]);
  }
  return differ;
}

// The two nets of the studies' list in `folder`: "rtnet.qvcfg", which names the EOG sensors the
// round-trip study names, and "eognet.qvcfg", the recording's, which marks EXG3 to EXG8.
inline void writeShownHeldNets(const QString& folder) {
  std::vector<std::pair<const char*, const char*>> plain;
  for (const char* name :
       {"Fz", "HL", "HR", "LVT", "LVB", "RVT", "RVB", "RLT", "RLB", "RRT", "RRB", "Nose"})
    plain.emplace_back(name, "0");
  ASSERT_NO_FATAL_FAILURE(
      writeShownHeldNet(QDir(folder).filePath(QStringLiteral("rtnet.qvcfg")), plain));
  ASSERT_NO_FATAL_FAILURE(writeShownHeldNet(QDir(folder).filePath(QStringLiteral("eognet.qvcfg")),
                                            {{"Fz", "0"},
                                             {"Cz", "0"},
                                             {"EXG3", "HEOG_L"},
                                             {"EXG4", "HEOG_R"},
                                             {"EXG5", "LVEOG_T"},
                                             {"EXG6", "LVEOG_B"},
                                             {"EXG7", "RVEOG_T"},
                                             {"EXG8", "RVEOG_B"}}));
}

// A recording of 8 channels open in `doc`, read with the study's "eognet.qvcfg".
inline void openShownHeldRecording(QVornaMainWindow::QVornaDoc& doc) {
  auto* set = new vornaData::vornaDataSet();
  set->channelCount = 8;
  doc.dataSets.append(set);
  doc.sensorConfig.SourceFileName = vornaIo::vornaString(QStringLiteral("eognet.qvcfg"));
  doc.sensorConfig.SensorNames = {vornaIo::vornaString(QStringLiteral("Fz"))};
}

// The study a test starts from: the round-trip study (a value of its own everywhere), a new
// study's defaults, or one that holds nothing usable ("INVALID" texts, zeros, flags off) but a
// predefined ocular correction on sensors it does not name.
enum class ShownHeldStudy { OwnValues, Defaults, NothingUsable };

// Writes the study of `base` at `path`, as the program writes it.
inline void writeShownHeldStudy(ShownHeldStudy base, const QString& path) {
  QVornaDef study(path);
  switch (base) {
  case ShownHeldStudy::OwnValues:
    ASSERT_TRUE(
        QFile::copy(vornaTest::sourcePath(VORNA_TEST_FIXTURE_REL "/studyroundtrip.ini"), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // Calibration trials OK accepts: given by their codes.
    study.saveField("ERPERF", "ERPERF_OccularCalibrateHEOGVEOGConditions", QStringLiteral("11 12"));
    study.saveField("ERPERF", "ERPERF_OccularCalibrateREOGCondition", QStringLiteral("13"));
    return;
  case ShownHeldStudy::Defaults:
    break;
  case ShownHeldStudy::NothingUsable:
    for (const QVornaDefFieldEntry& entry : QVornaData::defFieldTable()) {
      if (!*entry.group)
        continue;
      if (entry.type == QMetaType::QString)
        entry.setter(&study, QStringLiteral("INVALID"));
      else if (entry.type == QMetaType::Int || entry.type == QMetaType::Double)
        entry.setter(&study, 0);
      else if (entry.type == QMetaType::Bool)
        entry.setter(&study, false);
      else if (entry.type == QMetaType::QStringList)
        entry.setter(&study, QStringList());
      else if (entry.type == QMetaType::QVariantMap)
        entry.setter(&study, QVariantMap());
    }
    study.SENSORCONFIGURATIONS_ConfigurationFileNames = {QStringLiteral("rtnet.qvcfg"),
                                                         QStringLiteral("eognet.qvcfg")};
    // The correction predefined as the user ticked it, on sensors the study does not name.
    study.ERPERF_OccularUseTheSettingsStatus = true;
    study.ERPERF_OccularDoCorrectionStatus = true;
    study.ERPERF_OccularHEOGStatus = true;
    study.ERPERF_OccularVEOGStatus = true;
    study.ERPERF_OccularLVEOGStatus = true;
    study.ERPERF_OccularRVEOGStatus = true;
    study.ERPERF_OccularCalibrateWithAllDataStatus = true;
    break;
  }
  bool failed = false;
  study.saveAll(&failed, path);
  ASSERT_FALSE(failed);
}

} // namespace studyShownHeld
