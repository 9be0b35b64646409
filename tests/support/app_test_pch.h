// Heavy headers compiled once for all of the program's test executables: the tests' own and the
// program's most included ones. The main window's header reaches most docks, views and Qt widget
// headers; parsing it was most of a test unit's compile time.
#include "test_pch.h"

#include "vornaapp_pch.h"

#include "vornaapptest.h"
#include "vornamainwindowtest.h"
