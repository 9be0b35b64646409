// The study configuration dialog as the main window creates it.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "mainwindow/qvornamain.h"
#include "viewer3d/qvornaglviewer.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QSpinBox>

namespace QVornaDialogs {

QVornaConfigureStudyDialog::QVornaConfigureStudyDialog(QVornaMainWindow::QVornaMain* window,
                                                       Qt::WindowFlags flags)
    : QDialog(window, flags), mainWindow(window) {
  createWiringStandIns();
  setObjectName(QStringLiteral("QVornaConfigureStudyDialog"));
  snapshotCurveFormatCombo = new QComboBox(this);
  snapshotCurveFormatCombo->setObjectName(QStringLiteral("snapshotCurveFormatCombo"));
  snapshotCurveFormatCombo->addItems(
      {QStringLiteral("SVG"), QStringLiteral("BMP"), QStringLiteral("JPG"), QStringLiteral("MNG"),
       QStringLiteral("PNG"), QStringLiteral("PBM"), QStringLiteral("PGM"), QStringLiteral("PPM"),
       QStringLiteral("XBM"), QStringLiteral("XPM")});
  snapshotCurveQualitySpin = new QSpinBox(this);
  snapshotCurveQualitySpin->setObjectName(QStringLiteral("snapshotCurveQualitySpin"));
  snapshotCurveQualitySpin->setRange(-1, 100);
  snapshotCurveQualitySpin->setValue(-1);
  inkscapeExportGroup = new QGroupBox(this);
  inkscapeExportGroup->setObjectName(QStringLiteral("inkscapeExportGroup"));
  inkscapeExportGroup->setCheckable(true);
  inkscapeExportGroup->setChecked(false);
  copyMetafileToClipboardCheck = new QCheckBox(inkscapeExportGroup);
  copyMetafileToClipboardCheck->setObjectName(QStringLiteral("copyMetafileToClipboardCheck"));
}

void QVornaConfigureStudyDialog::setDefinition(const QString& folder,
                                               const QVornaData::QVornaDef& definition) {
  workingStudyFolder = folder;
  workingDefinition = definition;
  ++definitionsSet;
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGENColor() {
  averageNColor = true;
  if (mainWindow && mainWindow->glViewer)
    mainWindow->glViewer->update();
}

} // namespace QVornaDialogs
