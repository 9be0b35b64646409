// The artefact editing dialog's opening of an AEM file and its companions, and the TVM file of
// the thresholds opening ends with.
#include "dialogs/qvornaeditaemdialog.h"

#include <QtGui/QCursor>

#include <numeric>

namespace QVornaDialogs {

void QVornaEditAEMDialog::openAEMFile(QString* errorMsg, QString AEMFilePath) {
  if (busy) {
    errorMsg->append(QStringLiteral("<span style=\"color:#ff0000\">## ") +
                     translated("The artefact editing dialog is still busy with another file.") +
                     QStringLiteral("<br></span>"));
    return;
  }
  const BusyScope scope(busy);
  setCursor(Qt::WaitCursor);
  aemFilePath = AEMFilePath;
  fileText->setText(aemFilePath);
  int channels = 0;
  int trials = 0;
  if (!readAemCounts(aemFilePath, &channels, &trials)) {
    errorMsg->append(translated("AEM file could not be opened for reading!"));
    setCursor(Qt::ArrowCursor);
    return;
  }
  channelCount = channels;
  trialCount = trials;
  trialOrder.resize(static_cast<std::size_t>(trialCount));
  std::iota(trialOrder.begin(), trialOrder.end(), 0);
  channelOrder.resize(static_cast<std::size_t>(channelCount));
  std::iota(channelOrder.begin(), channelOrder.end(), 0);
  setCursor(Qt::ArrowCursor);
}

void QVornaEditAEMDialog::OnOpenButton() {}

void QVornaEditAEMDialog::createTvmFile() {}

} // namespace QVornaDialogs
