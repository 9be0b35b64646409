#pragma once
// The study configuration dialog's generated form `Ui::QVornaOptions` (qvornaoptions.ui): the
// header row, the section list, the page stack with its 26 pages, the dialog buttons and the
// actions, every one a member under its object name. Its icons are compiled-in resources: call
// initVornaResources() once before setupUi.

#include "ui_qvornaoptions.h"
