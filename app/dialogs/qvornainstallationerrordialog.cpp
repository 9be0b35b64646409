// The installation-error dialog.
#include "dialogs/qvornainstallationerrordialog.h"

#include "shell/dialogfont.h"
#include "shell/resourcefolders.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QIcon>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>

namespace QVornaDialogs {

namespace {

QLabel* textLabel(QWidget* parent, const char* name, int pointSize) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  QFont font = label->font();
  font.setPointSize(pointSize);
  label->setFont(font);
  label->setWordWrap(true);
  return label;
}

} // namespace

QVornaInstallationErrorDialog::QVornaInstallationErrorDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setObjectName(QStringLiteral("QVornaInstallationErrorDialog"));
  setWindowTitle(tr("VORNA (Qt version)"));
  setWindowIcon(QIcon(QStringLiteral(":/Resource/Vornalogo.png")));

  auto* grid = new QGridLayout(this);
  grid->setObjectName(QStringLiteral("gridLayout"));
  grid->setContentsMargins(16, 16, 16, 16);
  grid->setHorizontalSpacing(16);
  grid->setVerticalSpacing(8);
  // The dialog is as large as its texts need: nothing is clipped, whatever the folder's length.
  grid->setSizeConstraint(QLayout::SetFixedSize);

  label_5 = new QLabel(this);
  label_5->setObjectName(QStringLiteral("label_5"));
  const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  label_5->setPixmap(style()
                         ->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this)
                         .pixmap(iconSize, iconSize));
  label_5->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  grid->addWidget(label_5, 0, 0, 5, 1);

  label = textLabel(this, "label", 12);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  // Two lines as written; wrapped, the second would leave one word on a line of its own.
  label->setWordWrap(false);
  label->setText(tr("Could not locate the installation resource directories.\nIt seems that VORNA "
                    "(Qt version) was not properly installed!"));
  grid->addWidget(label, 0, 1);

  label_2 = textLabel(this, "label_2", 11);
  label_2->setText(tr("None of the program's resource folders was found:"));
  grid->addWidget(label_2, 1, 1);

  missingFoldersLabel = textLabel(this, "missingFoldersLabel", 11);
  missingFoldersLabel->setIndent(16);
  missingFoldersLabel->setText(resourceFolderNames().join(QStringLiteral(", ")));
  grid->addWidget(missingFoldersLabel, 2, 1);

  checkedFolderLabel = textLabel(this, "checkedFolderLabel", 11);
  // A path has no blanks to break at; the dialog grows to show it whole instead.
  checkedFolderLabel->setWordWrap(false);
  checkedFolderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  grid->addWidget(checkedFolderLabel, 3, 1);

  adviceLabel = textLabel(this, "adviceLabel", 11);
  adviceLabel->setText(
      tr("Copy the resource folders that came with the program into that folder, or install the "
         "program again. Until then sensor configurations, head models and 3-D coefficients are "
         "not available."));
  grid->addWidget(adviceLabel, 4, 1);

  auto* buttons = new QHBoxLayout;
  buttons->setObjectName(QStringLiteral("horizontalLayout"));
  buttons->addStretch(1);
  okButton = new QPushButton(tr("OK"), this);
  okButton->setObjectName(QStringLiteral("okButton"));
  okButton->setDefault(true);
  buttons->addWidget(okButton);
  grid->addLayout(buttons, 5, 0, 1, 2);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

  // Wrapped texts take a width that reads well rather than one tall, narrow column.
  const int textWidth = label_2->fontMetrics().averageCharWidth() * 64;
  for (QLabel* text : {label_2, missingFoldersLabel, adviceLabel})
    text->setMinimumWidth(textWidth);

  setCheckedFolder(QCoreApplication::applicationDirPath());
  applyDialogFont(this, children());
}

void QVornaInstallationErrorDialog::setCheckedFolder(const QString& folder) {
  checked = folder;
  checkedFolderLabel->setText(tr("Looked for them in:  %1").arg(QDir::toNativeSeparators(folder)));
}

QString QVornaInstallationErrorDialog::checkedFolder() const { return checked; }

} // namespace QVornaDialogs
