// The artefact editing dialog's sensor configuration and its spline matrices.
#include "dialogs/qvornaeditaemdialog.h"

namespace QVornaDialogs {

QString QVornaEditAEMDialog::checkChannelConfiguration() { return loadSplineMatrices(); }

QString QVornaEditAEMDialog::loadSplineMatrices() {
  saveSplineMatrices();
  return QString();
}

QString QVornaEditAEMDialog::saveSplineMatrices() { return QString(); }

arma::Mat<double> QVornaEditAEMDialog::computeCosineMatrix() { return {}; }

} // namespace QVornaDialogs
