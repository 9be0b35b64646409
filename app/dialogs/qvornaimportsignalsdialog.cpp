// Stand-in of the import-signals dialog: proposes and accepts a selection of channels and roles.
#include "dialogs/qvornaimportsignalsdialog.h"
#include "widgets/qvornaimportsignalstableview.h"

#include <QtWidgets/QVBoxLayout>

namespace QVornaDialogs {

QVornaImportSignalsDialog::QVornaImportSignalsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("QVornaImportSignalsDialog"));
  channelView = new QVornaWidgets::QVornaImportSignalsTableView(this);
  channelView->labelListCopy = &channelLabels;
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(channelView);
}

ImportSignalsSelection QVornaImportSignalsDialog::selectSignals(
    bool* canceled, QMap<QString, QString> roleLabels, QMap<QString, int> roleCounts,
    QStringList candidateChannels, vornaData::vornaSensorConfig config, bool interactive) {
  Q_UNUSED(canceled);
  ++runs;
  channelLabels = candidateChannels;
  ImportSignalsSelection selection;
  selection.interactive = interactive;
  selection.startSeconds = 0.0;
  selection.endSeconds = duration;
  selection.sensorConfig = config;
  const int signalCount = static_cast<int>(signalList.SignalNames.size());
  const auto append = [&selection](int channel, int role) {
    selection.channels.append(ImportSignalsChannel{channel, false, false, -1});
    selection.roles.append(role);
  };
  if (loadAllChannels) {
    // Every channel; analysed where the analysis offers an analysis role, else displayed.
    const int role = roleLabels.value(QStringLiteral("analyze1")) == QLatin1String("invalid") ||
                             roleLabels.value(QStringLiteral("analyze1")).isEmpty()
                         ? 1
                         : 0;
    selection.allChannels = true;
    for (int c = 0; c < signalCount; ++c)
      append(c, role);
    return selection;
  }
  QStringList wanted;
  // An entry "label---reference" names the channel by its label.
  for (const QString& name : candidateChannels)
    wanted << name.section(QStringLiteral("---"), 0, 0).trimmed().toLower();
  const int required =
      roleCounts.value(QStringLiteral("analyze1")) + roleCounts.value(QStringLiteral("analyze2"));
  int found = 0;
  for (int c = 0; c < signalCount && found < required; ++c) {
    const QString name = signalList.SignalNames[static_cast<std::size_t>(c)].toQString();
    if (wanted.contains(name.trimmed().toLower())) {
      append(c, 0);
      ++found;
    }
  }
  if (found < required) {
    selection.failed = true;
    selection.messages
        << tr("%1 of %2 required channels found in %3").arg(found).arg(required).arg(filePath)
        << tr("channel names looked for: %1").arg(candidateChannels.join(QStringLiteral(", ")));
  }
  return selection;
}

} // namespace QVornaDialogs
