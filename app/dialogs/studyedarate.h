#pragma once
// The study configuration's EDA analysis rate: a rate whose result rows the save cannot tell
// apart (above 1000 Hz two samples share a millisecond), or below 1 Hz, is said in words beside
// its box as it is typed, naming the rates that work, and OK and Apply refuse it when typed, so
// that no analysis starts at a rate that loses its work at the save.

namespace QVornaDialogs {

class QVornaConfigureStudyDialog;

// Adds the words ("EDA_AnalysisSampleRateNotice") after the box's " Hz" and keeps them up to
// date with its value. Called once, by the constructor.
void showStudyEdaRate(QVornaConfigureStudyDialog& dialog);

// OK and Apply: false, after a box with the same words and with the EDA page shown, while the
// box holds a rate that does not work other than the one the study holds.
bool studyEdaRateAcceptable(QVornaConfigureStudyDialog& dialog);

} // namespace QVornaDialogs
