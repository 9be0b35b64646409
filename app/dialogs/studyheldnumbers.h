#pragma once
// The study configuration's number boxes of the ECG page, the ERP/ERF General, Epochs, Artefacts
// and Threshold tabs, the EDA page and the startle page show the number the study holds, also one
// their form's range or decimals do not take (a study file edited by hand: a data samplerate of 0,
// an epoch of 0 points): for it the box takes the number in, and words below its row say what the
// study holds and what works, as the run's start, which refuses it, says them. Until the user
// changes such a box, OK and Apply keep what the study holds (an unedited OK keeps the file's
// bytes); the first change ends the wider range, so the number chosen is one the form takes. A key
// that holds no number is read as its default, which the box shows, and the words say so.

namespace QVornaData {
class QVornaDef;
}

namespace QVornaDialogs {

class QVornaConfigureStudyDialog;

// Adds the words below the boxes' rows ("<box>HeldNotice") and follows the boxes' changes.
// Called once, by the constructor.
void showStudyHeldNumbers(QVornaConfigureStudyDialog& dialog);

// Before the pages are filled from the working definition: each box's range and decimals take
// the number the study holds, so that the fill shows it as it is.
void widenStudyHeldNumbers(QVornaConfigureStudyDialog& dialog);

// After the fill: the words for every box whose number the form does not take, or whose key
// holds no number in the study file.
void noteStudyHeldNumbers(QVornaConfigureStudyDialog& dialog);

// What the pages stand for, read into `def`: the study's own number for every box the user has
// not changed since the fill.
void keepStudyHeldNumbers(QVornaConfigureStudyDialog& dialog, QVornaData::QVornaDef& def);

} // namespace QVornaDialogs
