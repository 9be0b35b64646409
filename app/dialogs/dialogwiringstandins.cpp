// Stand-in widgets and slots of the components that the main window wires before their own
// areas build them: hidden widgets to carry the signals, slots that record their calls.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "shell/pictograms.h"
#include "viewer3d/qvornaglviewer.h"
