// The create-study-folder dialog: a location with its browse button and a three-character name.
#include "dialogs/qvornacreatestudyfolderdialog.h"
#include "shell/userdialogs.h"

#include <QtGui/QIcon>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace QVornaDialogs {

QVornaCreateStudyFolderDialog::QVornaCreateStudyFolderDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("QVornaCreateStudyFolderDialog"));
  setWindowTitle(tr("Create study folder"));
  setWindowIcon(QIcon(QStringLiteral(":/Resource/Vornalogo.png")));
  setModal(true);

  rootPathEdit = new QLineEdit(this);
  rootPathEdit->setObjectName(QStringLiteral("rootPathEdit"));
  rootPathEdit->setMinimumWidth(320);
  browseCreateLocationButton = new QToolButton(this);
  browseCreateLocationButton->setObjectName(QStringLiteral("browseCreateLocationButton"));
  browseCreateLocationButton->setText(QStringLiteral("..."));
  browseCreateLocationButton->setToolTip(tr("Select the location for new study folder"));
  nameEdit = new QLineEdit(this);
  nameEdit->setObjectName(QStringLiteral("nameEdit"));
  nameEdit->setMaxLength(3);
  nameEdit->setFixedWidth(nameEdit->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) + 12);
  okButton = new QPushButton(tr("Ok"), this);
  okButton->setObjectName(QStringLiteral("okButton"));
  okButton->setDefault(true);
  cancelButton = new QPushButton(tr("Cancel"), this);
  cancelButton->setObjectName(QStringLiteral("cancelButton"));

  auto* grid = new QGridLayout(this);
  auto* rootLabel = new QLabel(tr("Create in folder:"), this);
  rootLabel->setBuddy(rootPathEdit);
  auto* nameLabel = new QLabel(tr("3-digit name:"), this);
  nameLabel->setBuddy(nameEdit);
  grid->addWidget(rootLabel, 0, 0);
  grid->addWidget(rootPathEdit, 0, 1);
  grid->addWidget(browseCreateLocationButton, 0, 2);
  grid->addWidget(nameLabel, 1, 0);
  grid->addWidget(nameEdit, 1, 1, Qt::AlignLeft);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  grid->addLayout(buttons, 2, 0, 1, 3);
  grid->setColumnStretch(1, 1);

  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(browseCreateLocationButton, &QToolButton::clicked, this,
          &QVornaCreateStudyFolderDialog::browseLocation);
}

void QVornaCreateStudyFolderDialog::browseLocation() {
  const QString folder = QVornaUi::chooseDirectory(
      this, tr("Select the location for new study folder:"), rootPathEdit->text());
  if (!folder.isEmpty())
    rootPathEdit->setText(folder);
}

} // namespace QVornaDialogs
