#pragma once
// The artefact editing dialog. For now a stand-in with what the analysis tasks drive: it opens
// the editing file, shows itself without being modal for interactive editing, and ends with its
// OK (accepted) or Cancel (rejected) button. The editing itself comes with its own area.

#include "mainwindow/componentlinks.h"

#include "widgets/standins.h"
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <array>

namespace QVornaDialogs {

class QVornaEditAEMDialog : public QDialog {
  Q_OBJECT
public:
  explicit QVornaEditAEMDialog(QWidget* parent = nullptr);
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;
  // What each of its five inner widgets that reach the main window is handed.
  std::array<QVornaMainWindow::ComponentLinks, 5> innerWidgetLinks;

  // The key of the dialog's geometry in the dialogs' geometry store.
  static QString geometryKey() { return QStringLiteral("EditAEMDialogGeometry"); }

  // Starts editing the editing file `path`: interactive (automatic false) shows the dialog with
  // its stored geometry; automatic works without showing it; configOnly only looks at the file.
  // Returns an error text, empty on success.
  QString startEditing(const QString& path, bool automatic, bool configOnly);

  QString editedFile; // of the last start that succeeded

  // --- Wiring stand-ins: the widgets and slots the main window connects, until this
  // component's own area builds them; the slots only record their calls. ---------------
public:
  void createWiringStandIns();
  QCheckBox* absoluteCheck = nullptr;
  QCheckBox* maxStdCheck = nullptr;
  QCheckBox* minStdCheck = nullptr;
  QCheckBox* gradientCheck = nullptr;
  QCheckBox* flatCheck = nullptr;
  QToolButton* okButton = nullptr;
  QDoubleSpinBox* stdExponentSpin = nullptr;
  QDoubleSpinBox* stdFactorSpin = nullptr;
  QToolButton* applyStdExponentButton = nullptr;
  QSlider* maxAbsoluteThresholdSlider = nullptr;
  QSlider* maxStdThresholdSlider = nullptr;
  QSlider* minStdThresholdSlider = nullptr;
  QSlider* gradientThresholdSlider = nullptr;
  QSlider* flatThresholdSlider = nullptr;
  QSlider* approxErrorThresholdSlider = nullptr;
  QPushButton* sortButtonReset = nullptr;
  QPushButton* sortButtonFlat = nullptr;
  QPushButton* sortButtonMinStd = nullptr;
  QPushButton* sortButtonGradient = nullptr;
  QPushButton* sortButtonMaxStd = nullptr;
  QPushButton* sortButtonAbsolute = nullptr;
  QPushButton* sortButtonApproxError = nullptr;
  QToolButton* calcApproxButton = nullptr;
  QCheckBox* highlightsCheck = nullptr;
public Q_SLOTS:
  void OnAbsoluteCheck(bool checked);
  void OnMaxStdCheck(bool checked);
  void OnMinStdCheck(bool checked);
  void OnGradientCheck(bool checked);
  void OnFlatCheck(bool checked);
  void OnSaveButton();
  void OnStdExponentSpinEditingFinished();
  void OnStdFactorSpinEditingFinished();
  void OnApplyStdExponentButton();
  void OnMaxAbsoluteThresholdSlider(int value);
  void OnMaxStdThresholdSlider(int value);
  void OnMinStdThresholdSlider(int value);
  void OnGradientThresholdSlider(int value);
  void OnFlatThresholdSlider(int value);
  void OnApproxErrorThresholdSlider(int value);
  void OnSortButtonReset();
  void OnSortButtonFlat();
  void OnSortButtonMinStd();
  void OnSortButtonGradient();
  void OnSortButtonMaxStd();
  void OnSortButtonAbsolute();
  void OnSortButtonApproxError();
  void OnCalcApproxButton();
  void OnHighlightsCheck(bool checked);
  // --- end of wiring stand-ins ---------------------------------------------------------
};

} // namespace QVornaDialogs
