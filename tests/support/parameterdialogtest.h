#pragma once
// For tests of the analysis parameter dialogs: a dialog of its own with a document whose study
// definition fills it and an idle analysis thread that receives its reply, run as the GUI task
// runs it while a QTest script answers it.

#include "analysis/qvornaanalysisthread.h"
#include "document/qvornadoc.h"
#include "vornaapptest.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <functional>
#include <memory>

namespace vornaTest {

template <class Dialog> class ParameterDialogRig {
public:
  ParameterDialogRig() {
    application();
    dialog = std::make_unique<Dialog>();
    dialog->links.doc = &doc;
    dialog->links.analysisThread = &thread;
  }
  // One request: execForAnalysis while `script` answers the dialog (it must end it); false when
  // the dialog never showed.
  bool run(const std::function<void(Dialog&)>& script) {
    ModalAnswerer answerer(dialog->objectName(), [&](QWidget&) { script(*dialog); });
    dialog->execForAnalysis();
    return answerer.answered == 1;
  }

  QVornaMainWindow::QVornaDoc doc;
  QVornaDataProcessing::QVornaAnalysisThread thread;
  std::unique_ptr<Dialog> dialog;
};

// Near the left edge, where a check box or radio button draws its mark: a button stretched by its
// layout does not take a click in its empty right part.
inline void click(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, {},
                    QPoint(std::min(10, button->width() / 2), button->height() / 2));
}

// The ways a user ends a dialog: its OK or Cancel button, Escape, the window's close button.
enum class Ending { Ok, Cancel, Escape, Close };

inline void end(QDialog& dialog, QDialogButtonBox* box, Ending how) {
  switch (how) {
  case Ending::Ok:
    click(box->button(QDialogButtonBox::Ok));
    break;
  case Ending::Cancel:
    click(box->button(QDialogButtonBox::Cancel));
    break;
  case Ending::Escape:
    QTest::keyClick(&dialog, Qt::Key_Escape);
    break;
  case Ending::Close:
    dialog.close();
    break;
  }
}

} // namespace vornaTest
