// Heavy headers compiled once for all of the program's test executables: the tests' own and the
// program's most included ones.
#include "test_pch.h"

#include "vornaapp_pch.h"
