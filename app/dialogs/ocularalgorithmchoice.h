#pragma once
// The correction-algorithm choice as both ocular forms show it (the ocular dialog and the study's
// ERP/ERF page): the correction is the regression, whatever a study stores.

class QAbstractButton;
class QString;
class QComboBox;
class QWidget;

namespace QVornaDialogs {

// The regression is the only entry that can be chosen; the ICA entries stay in the list,
// greyed, and they, the list and its label say why (QVornaOcular::regressionOnlyReason).
void offerRegressionOnly(QComboBox& algorithms, QWidget& label);
// The entry for an algorithm a study stores: what the correction runs, the regression (0), for
// the ICA ones (1, 2) and for a number the list does not offer alike. OK stores what is shown.
int shownOcularAlgorithm(int stored);

// "Use coefficients in database" is greyed with the tool tip computedCoefficientsReason(): the
// correction reads no coefficients from a database, it computes them from the recording.
void offerComputedCoefficientsOnly(QAbstractButton& fromDatabase);
QString computedCoefficientsReason();

} // namespace QVornaDialogs
