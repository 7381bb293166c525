// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up floor: an empty main window of the program's size, shown and then closed at its
// first paint when ZACHET_EXIT_AT_FIRST_PAINT is set, through the program's own switch.

#include <QApplication>
#include <QMainWindow>

#include "app/first_paint_exit.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(1014, 704);
    first_paint_exit::watch(&window);
    window.show();
    return application.exec();
}
