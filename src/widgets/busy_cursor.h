// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The wait cursor for as long as a step that may take a while runs: shown on construction and
// taken back on destruction, also when the step throws.

#include <QCursor>
#include <QGuiApplication>

class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};
