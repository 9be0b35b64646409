#pragma once
// The workspace tests' window and files: a shown main window, workspaces written from key lists
// (general keys, "DataFiles" and further groups), DRIMS averages and wavelet files to load.
#include "vornamainwindowtest.h"

#include "mainwindow/qvornamain.h"
#include "mainwindow/workspacefiles.h"
#include "mainwindow/workspacekeys.h"

#include "document/qvornadoc.h"
#include "formats/drimsaverage.h"
#include "formats/waveletfile.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMap>
#include <QtCore/QProcess>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vornaTest {

using QVornaMainWindow::QVornaMain;
namespace ws = QVornaMainWindow::Workspace;
using Keys = QList<std::pair<QString, QVariant>>;

class WorkspaceFile : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    window = vornaTest::mainWindow();
    // Shown, as a user works with it: the views lay out their axes in a real size.
    window->resize(1200, 800);
    window->show();
  }
  QString path(const QString& name) const { return dir.filePath(name); }
  // Every key of the table the reader reads is in the window as the file holds it (a double in
  // single precision, as the targets keep it).
  void expectTargetsAsStored(QSettings& s, const QString& group,
                             const std::vector<ws::DockKey>& table) const {
    s.beginGroup(group);
    for (const ws::DockKey& row : table)
      if (row.direction & ws::Read) {
        const QVariant want = ws::readValue(s, QLatin1String(row.key), row.kind, {});
        const QVariant got = ws::convert(row.kind, row.get(*window));
        if (row.kind == ws::Kind::Double)
          EXPECT_FLOAT_EQ(float(got.toDouble()), float(want.toDouble())) << row.key;
        else
          EXPECT_EQ(got, want) << row.key;
      }
    s.endGroup();
  }
  // A workspace of the given general keys and keys of the group "DataFiles".
  QString workspace(const QString& name, const Keys& top, const Keys& dataFiles = {}) const {
    const QString file = path(name);
    QFile::remove(file);
    QSettings s(file, QSettings::IniFormat);
    for (const auto& [key, value] : top)
      s.setValue(key, value);
    s.beginGroup(QStringLiteral("DataFiles"));
    for (const auto& [key, value] : dataFiles)
      s.setValue(key, value);
    s.endGroup();
    s.sync();
    return file;
  }
  // The same with further groups, each a name and its keys.
  QString workspace(const QString& name, const Keys& top, const Keys& dataFiles,
                    const QList<std::pair<QString, Keys>>& groups) const {
    const QString file = workspace(name, top, dataFiles);
    QSettings s(file, QSettings::IniFormat);
    for (const auto& [group, keys] : groups) {
      s.beginGroup(group);
      for (const auto& [key, value] : keys)
        s.setValue(key, value);
      s.endGroup();
    }
    s.sync();
    return file;
  }
  // A workspace written as text, for values the settings class would not write so.
  QString rawWorkspace(const QString& name, const QByteArray& text) const {
    QFile f(path(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    return f.fileName();
  }
  // General keys that keep the window's layout, with the analysis type and data format.
  Keys layout(int analysis, int format) const {
    return {{QStringLiteral("VornaState"), window->saveState(2)},
            {QStringLiteral("AnalysisType"), analysis},
            {QStringLiteral("DataFormat"), format}};
  }
  // A DRIMS average of 3 channels x 5 points, value 100 * mark + 10 * channel + point.
  QString average(const QString& name, int mark) const {
    arma::Mat<double> d(3, 5);
    for (arma::uword c = 0; c < 3; ++c)
      for (arma::uword p = 0; p < 5; ++p)
        d(c, p) = 100.0 * mark + 10.0 * c + p;
    const QString file = path(name);
    EXPECT_TRUE(vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(file), d, 3, 5, {}, {},
                                                 100.0f, {}, {}, 1, 0, 1, 0, -1, -1, 0, {})
                    .narrow.empty());
    return file;
  }
  // A wavelet file of 3 channels x 4 points at `frequencies` frequencies, 1 Hz apart from `first`.
  QString wavelet(const QString& name, int frequencies = 2, float first = 1.0F) const {
    const QString file = path(name);
    const std::vector<arma::Mat<double>> mats(std::size_t(frequencies),
                                              arma::Mat<double>(3, 4, arma::fill::value(1.0)));
    EXPECT_TRUE(vornaFileTypes::SaveWaveletMat(mats, vornaIo::vornaString(file), 100, 0, first,
                                               first + float(frequencies - 1), 1, 7, 5, 1, 0, 0, 1,
                                               0, 0, -1, -1)
                    .narrow.empty());
    return file;
  }
  // The "DataFiles" keys of data sets in these files, each loading channels 0 to 2.
  static Keys dataSets(const QStringList& files, int points) {
    Keys keys = {
        {QStringLiteral("DataFiles"), files},
        {QStringLiteral("SignalListSignalNames"), QStringList{"Fz", "Cz", "Pz"}},
        {QStringLiteral("SignalListSignalSampleRates"), QStringList{"100", "100", "100"}},
        {QStringLiteral("SignalListSignalNSamples"), QStringList(3, QString::number(points))}};
    for (int n = 1; n <= files.size(); ++n) {
      const QString set = QStringLiteral("DataSet%1").arg(n);
      const QString load = QStringLiteral("LoadInfo%1").arg(n);
      keys.append({set + "FilePath", files[n - 1]});
      keys.append({set + "FileName", QFileInfo(files[n - 1]).fileName()});
      keys.append({load + "LoadVec", QStringList{"0", "1", "2"}});
      keys.append({load + "DataSetIndex", n - 1});
      // The stretch the averages were read with: points / 100 Hz.
      keys.append({load + "tStart", 0.0});
      keys.append({load + "tEnd", points / 100.0});
    }
    return keys;
  }
  // The display and calculator tests: reads a workspace of the given groups (no data sets).
  void readGroups(const QList<std::pair<QString, Keys>>& groups, const Keys& top = {}) {
    Keys general = layout(QVorna::VIEWAVERAGE, QVorna::DRIMS);
    general.append(top);
    ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(
        *window, workspace(QStringLiteral("groups%1.vws").arg(++groupReads), general, {}, groups)));
  }
  int groupReads = 0;

  int dataSetCount() const { return int(window->doc->dataSets.size()); }
  vornaData::vornaDataSet& dataSet(int i) const { return *window->doc->dataSets.at(i); }

  QTemporaryDir dir;
  std::unique_ptr<QVornaMain> window;
  // No box waits for a click (a test that counts boxes answers them itself).
  vornaTest::BoxAnswers anyBox{QMessageBox::Ok};
};

// The file as Python's configparser reads it; empty when python3 is not there.
inline QJsonObject parsedByPython(const QString& file) {
  const QString python = QStringLiteral("/usr/bin/python3");
  if (!QFile::exists(python))
    return {};
  QProcess p;
  p.start(python, {QString::fromStdString((vornaTest::sourceDir() / "tests" / "app" / "mainwindow" /
                                           "workspace_configparser.py")
                                              .string()),
                   file});
  p.waitForFinished(30000);
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Every key of a settings file with its value.
inline QMap<QString, QVariant> allKeys(const QString& file) {
  QSettings s(file, QSettings::IniFormat);
  QMap<QString, QVariant> keys;
  for (const QString& key : s.allKeys())
    keys.insert(key, s.value(key));
  return keys;
}

// A value as the file holds it, for messages (a list joined as the file writes it).
inline std::string shown(const QVariant& v) {
  return (v.typeId() == QMetaType::QStringList ? v.toStringList().join(QStringLiteral(", "))
                                               : v.toString())
      .toStdString();
}

} // namespace vornaTest
