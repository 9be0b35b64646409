// The study configuration dialog as the main window creates it.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "mainwindow/qvornamain.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"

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
  for (auto [spin, name] :
       {std::pair{&axesWidthSpin, "axesWidthSpin"}, std::pair{&axesHeightSpin, "axesHeightSpin"}}) {
    *spin = new QSpinBox(this);
    (*spin)->setObjectName(QLatin1String(name));
    (*spin)->setRange(1, 100);
    (*spin)->setValue(50);
  }
  connect(axesWidthSpin, &QSpinBox::valueChanged, this,
          &QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesWidthSpin);
  connect(axesHeightSpin, &QSpinBox::valueChanged, this,
          &QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesHeightSpin);
  copyMetafileToClipboardCheck = new QCheckBox(inkscapeExportGroup);
  copyMetafileToClipboardCheck->setObjectName(QStringLiteral("copyMetafileToClipboardCheck"));
  createViewerSettings();
  createColourSettings();
  createPictureControls();
}

void QVornaConfigureStudyDialog::setDefinition(const QString& folder,
                                               const QVornaData::QVornaDef& definition) {
  workingStudyFolder = folder;
  workingDefinition = definition;
  ++definitionsSet;
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGENColor() {
  averageNColor = true;
  applyColorMode(0);
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesWidthSpin(int value) {
  if (!mainWindow || !mainWindow->eegView)
    return;
  mainWindow->eegView->panelWidth = 10 * value;
  mainWindow->eegView->refreshPixmap();
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesHeightSpin(int value) {
  if (!mainWindow || !mainWindow->eegView)
    return;
  mainWindow->eegView->panelHeight = 10 * value;
  mainWindow->eegView->refreshPixmap();
}

} // namespace QVornaDialogs
