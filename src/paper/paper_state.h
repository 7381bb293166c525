// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the paper-test subsystem keeps for the run.

#include <QString>

struct PaperState {
    // The rich-text editor's current file name.
    QString editorFileName;
};
