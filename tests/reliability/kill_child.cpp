// SPDX-License-Identifier: GPL-3.0-or-later
// Changes a working folder step after step until it is killed. Before each step it writes the
// step's number on its own line to stdout, so that the killer knows which step was under way.
//
//   zachet_kill_child FOLDER SEED

#include <unistd.h>
#include <QString>
#include <cstdlib>
#include <string>

#include "kill_steps.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        return 2;
    }
    KillSteps steps(WorkFolder(QString::fromLocal8Bit(argv[1])),
                    static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)));
    // Bounded, so that a child whose killer went away still ends.
    for (int index = 0; index < 100000; ++index) {
        const std::string line = std::to_string(index) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            return 1;
        }
        steps.step(index);
    }
    return 0;
}
