#pragma once
// The study configuration's epoch tab sets the epoch in points and the baseline in ms: beside
// the points it shows the epoch in ms at the study's data samplerate, which its points are meant
// at (recordings sampled otherwise get the same window in their own points; the label's tip
// names them at an open recording's rate), else at the open recording's, saying which, and marks
// a baseline that does not lie inside it there (whether or not a baseline is ticked); a ticked
// one is said in words below the baseline box, with what to change, from the moment the page
// shows it. OK and Apply
// refuse an edit that leaves a ticked baseline or a "use only" artefact window outside the epoch
// while its boxes can be changed on the page; the windows as the study held them, and a window
// whose boxes are greyed (the run prompts for its settings), are taken (the run's epochs and
// artefact dialogs and its stages judge each recording).

namespace QVornaDialogs {

class QVornaConfigureStudyDialog;

// Adds the label ("ERPERF_EpochWindowLabel") after the posttrigger points and keeps it up to
// date with the points, the rate and the baseline. Called once, by the constructor.
void showStudyEpochWindow(QVornaConfigureStudyDialog& dialog);

// Shows the label and the notice below the baseline box anew (the baseline switched on or off).
void refreshStudyEpochWindow(QVornaConfigureStudyDialog& dialog);

// OK and Apply: false, after a box naming the windows and the epoch, when an edit left the ticked
// baseline (at the rate the page shows) or the "use only" artefact window outside the epoch, as the
// epochs and artefact dialogs and the stages would refuse them, and its boxes are not greyed.
bool studyEpochWindowsAcceptable(QVornaConfigureStudyDialog& dialog);

} // namespace QVornaDialogs
