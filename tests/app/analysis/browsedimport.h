#pragma once
// A BDF recording opened for ERP/ERF through the main window's import dialog as a user opens it
// with a configuration of their own: no configuration found for it, the one chosen with "browse"
// beside "using sensor configuration file:", and Ok pressed where the dialog enables it; and the
// recording's samples read by hand, as the format defines them.
#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include "dialogs/qvornaimportsignalsdialog.h"
#include "formats/biosemiheaderfile.h"
#include "mainwindow/openingrules.h"
#include "mainwindow/qvornamain.h"
#include "shell/userdialogs.h"
#include "study/qvornadef.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace browsedImport {

struct Answer {
  ImportSignalsSelection selection;
  bool accepted = false;
  QString countText; // the count beside "Select signals" once the configuration is chosen
  vornaFileTypes::vornaBiosemiHeader header;
};

inline Answer importWithBrowse(QVornaMainWindow::QVornaMain& window,
                               const std::filesystem::path& bdf,
                               const std::filesystem::path& configuration,
                               const QVornaData::QVornaDef& study, double seconds) {
  const auto q = [](const std::filesystem::path& p) { return QString::fromStdString(p.string()); };
  Answer a;
  QVornaDialogs::QVornaImportSignalsDialog* dialog = window.importSignalsDialog;
  bool error = false;
  vornaIo::vornaString message;
  a.header =
      vornaFileTypes::ReadBiosemiHeader(&error, &message, vornaIo::vornaString(bdf.string()));
  EXPECT_FALSE(error) << message.narrow;
  const QVornaOpening::SignalRoles roles =
      QVornaOpening::signalRolesFor(QVorna::ERPERF, study, false);
  dialog->loadAllChannels = roles.loadAllChannels;
  dialog->setSignalList(vornaFileTypes::GetHeaderSignalListERPERF(a.header));
  dialog->storeTimingSet(seconds, vornaFileTypes::vornaTimingSet());
  dialog->setFileContext(q(bdf), QVorna::ERPERF, QVorna::BDF, q(configuration.parent_path()));
  dialog->sensorConfigFailure.clear();
  const QVornaUi::FileResponder previous = QVornaUi::setFileResponder(
      [&](const QString&, const QString&, const QString&) { return q(configuration); });
  vornaTest::ModalAnswerer answer(QStringLiteral("QVornaImportSignalsDlg"), [&](QWidget&) {
    dialog->OnBrowseSensorConfiguration();
    a.countText = dialog->selectSignalsLabel->text();
    a.accepted = dialog->okButton->isEnabled();
    if (a.accepted)
      dialog->okButton->click();
    else
      dialog->reject();
  });
  // "No appropriate sensor configuration file ... could be found" before the dialog shows.
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  bool cancelled = false;
  QStringList candidates = roles.candidateChannels;
  a.selection = dialog->selectSignals(&cancelled, roles.roleLabels, roles.roleCounts, candidates,
                                      vornaData::vornaSensorConfig(), true);
  QVornaUi::setFileResponder(previous);
  EXPECT_EQ(answer.answered, 1);
  a.selection.dataSetIndex = 0;
  return a;
}

// The samples of every signal of a BDF as the format defines them: 24-bit little-endian digital
// values, scaled from the digital to the physical range of their signal.
struct HandRead {
  std::vector<std::string> labels;
  std::vector<std::vector<double>> values;
};

inline HandRead readByHand(const std::filesystem::path& path) {
  const std::string b = vornaTest::readBytes(path);
  const auto text = [&b](std::size_t at, std::size_t width) {
    std::string s = b.substr(at, width);
    while (!s.empty() && s.back() == ' ')
      s.pop_back();
    return s;
  };
  HandRead r;
  const auto ns = static_cast<std::size_t>(std::stoi(text(252, 4)));
  const int records = std::stoi(text(236, 8));
  const std::size_t labels = 256, physMin = labels + ns * (16 + 80 + 8), physMax = physMin + 8 * ns,
                    digMin = physMax + 8 * ns, digMax = digMin + 8 * ns,
                    perRecord = digMax + 8 * ns + 80 * ns;
  std::vector<int> spr(ns);
  std::vector<double> gain(ns), offset(ns);
  for (std::size_t s = 0; s < ns; ++s) {
    r.labels.push_back(text(labels + 16 * s, 16));
    spr[s] = std::stoi(text(perRecord + 8 * s, 8));
    const double p0 = std::stod(text(physMin + 8 * s, 8)), p1 = std::stod(text(physMax + 8 * s, 8));
    const double d0 = std::stod(text(digMin + 8 * s, 8)), d1 = std::stod(text(digMax + 8 * s, 8));
    gain[s] = (p1 - p0) / (d1 - d0);
    offset[s] = p0 - d0 * gain[s];
  }
  r.values.assign(ns, {});
  std::size_t at = 256 * (ns + 1);
  for (int k = 0; k < records; ++k)
    for (std::size_t s = 0; s < ns; ++s)
      for (int i = 0; i < spr[s]; ++i, at += 3) {
        int32_t v = static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8) |
                    (static_cast<uint8_t>(b[at + 2]) << 16);
        if (v & 0x800000)
          v -= 0x1000000;
        r.values[s].push_back(v * gain[s] + offset[s]);
      }
  return r;
}

} // namespace browsedImport
