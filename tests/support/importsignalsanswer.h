#pragma once
// For tests that open a recording interactively (as the command line does): the import-signals
// dialog asks first, and the user takes what it offers.

#include "vornaapptest.h"

#include <QtWidgets/QAbstractButton>

#include <memory>

namespace vornaTest {

// Answers the next import-signals dialog, once, with its Ok button. Start it once the
// application object exists.
inline std::unique_ptr<ModalAnswerer> answerImportSignalsWithOk() {
  return std::make_unique<ModalAnswerer>(
      QStringLiteral("QVornaImportSignalsDlg"), [](QWidget& dialog) {
        if (auto* ok = dialog.findChild<QAbstractButton*>(QStringLiteral("okButton")))
          ok->click();
        else
          dialog.close();
      });
}

} // namespace vornaTest
