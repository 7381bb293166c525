// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded (LD_PRELOAD) under a bench step to turn fsync and fdatasync into no-ops, so that
// the table can show how much of a step's time is its syncs, and how much the rest.

extern "C" {

int fsync(int) {
    return 0;
}

int fdatasync(int) {
    return 0;
}
}
