// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the working folder's lock as the program does and holds it until killed; exits with 3
// when another copy holds it.
//
//   zachet_lock_holder FOLDER

#include <unistd.h>
#include <QString>

#include "app/folder_lock.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        return 2;
    }
    const auto lock = folder_lock::take(QString::fromLocal8Bit(argv[1]));
    if (!lock) {
        return 3;
    }
    static const char held[] = "held\n";
    if (::write(STDOUT_FILENO, held, sizeof held - 1) != sizeof held - 1) {
        return 1;
    }
    for (;;) {
        ::pause();
    }
}
