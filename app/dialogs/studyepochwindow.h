#pragma once
// The study configuration's epoch tab sets the epoch in points and the baseline in ms: beside
// the points it shows the epoch in ms at the study's sample rate, and marks a baseline that does
// not lie inside it there (whether or not a baseline is ticked).

namespace QVornaDialogs {

class QVornaConfigureStudyDialog;

// Adds the label ("ERPERF_EpochWindowLabel") after the posttrigger points and keeps it up to
// date with the points, the rate and the baseline. Called once, by the constructor.
void showStudyEpochWindow(QVornaConfigureStudyDialog& dialog);

} // namespace QVornaDialogs
