// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every window of the program by name, for the tests that look at all of them: the program's
// own table of windows.

#include "app/forms.h"
