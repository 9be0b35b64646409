#pragma once
// The program's logging category "vorna", through which every part of the program logs.

#include <QtCore/QLoggingCategory>

// The category "vorna", enabled from the debug level up. Built on first use, safely against
// concurrent first calls.
const QLoggingCategory& logCategory();
