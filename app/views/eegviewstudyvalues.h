#pragma once
// The EEG view's panels read where ticks go, which axis lines end in arrows and how groups are
// integrated from the study dialog, which is built on first use. Until it is, they read the
// values a fresh dialog holds; once it is built, takeStudyDialogValues points them at its own.

namespace QVornaDialogs {
class QVornaConfigureStudyDialog;
}

namespace QVornaMainWindow {

class QVornaEEGView;

void takeStudyDialogValues(QVornaEEGView& view, QVornaDialogs::QVornaConfigureStudyDialog& dialog);

} // namespace QVornaMainWindow
