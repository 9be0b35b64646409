#pragma once
// Chooses a source and a target sensor group and the plane along which the channel grouper
// mirrors the one into the other. The plane chosen last stays chosen for the next run.

#include "ui_qvornamirrorchannelgroupdialog.h"

#include <QtWidgets/QDialog>

namespace QVornaDialogs {

class QVornaMirrorChannelGroupDialog : public QDialog, public Ui::QVornaMirrorChannelGroupDialog {
  Q_OBJECT
public:
  explicit QVornaMirrorChannelGroupDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
};

} // namespace QVornaDialogs
