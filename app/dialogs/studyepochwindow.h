#pragma once
// The study configuration's epoch tab sets the epoch in points and the baseline in ms: beside
// the points it shows the epoch in ms at the study's sample rate, and marks a baseline that does
// not lie inside it there (whether or not a baseline is ticked); OK and Apply refuse a ticked
// baseline or a "use only" artefact window outside the epoch.

namespace QVornaDialogs {

class QVornaConfigureStudyDialog;

// Adds the label ("ERPERF_EpochWindowLabel") after the posttrigger points and keeps it up to
// date with the points, the rate and the baseline. Called once, by the constructor.
void showStudyEpochWindow(QVornaConfigureStudyDialog& dialog);

// OK and Apply: false, after a box naming the windows and the epoch, when the ticked baseline
// (at the study's rate) or the "use only" artefact window does not lie inside the epoch, as the
// epochs and artefact dialogs and the stages would refuse them.
bool studyEpochWindowsAcceptable(QVornaConfigureStudyDialog& dialog);

} // namespace QVornaDialogs
