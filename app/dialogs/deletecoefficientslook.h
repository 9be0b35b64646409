#pragma once
// How the action that deletes the cached coefficient files looks on every button that shows it
// (the study dialog's and the mapper's), and on the mapper's stand-in until the dialog exists.

#include "shell/pictograms.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>

namespace QVornaDialogs {

inline void showAsDeleteCoefficients(QAction& action) {
  action.setIcon(QVornaIcons::icon(QStringLiteral("DeleteCoefficients_32.png")));
  action.setText(QCoreApplication::translate("QVornaDialogs::QVornaConfigureStudyDialog",
                                             "Delete the cached coefficient files"));
}

} // namespace QVornaDialogs
