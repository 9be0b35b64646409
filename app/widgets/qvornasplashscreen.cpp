// The start-up splash screen.
#include "widgets/qvornasplashscreen.h"
