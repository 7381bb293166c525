// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Setting, changing and removing the password: checks the current entry, rewrites par.dat and
// says which of the two messages the dialog has to show.

#include <QString>

class WorkFolder;

namespace password_change {

struct Outcome {
    // The confirmation is not the new password: the stored password stays as it was.
    bool confirmationDiffers = false;
    // The current entry is not the stored password: par.dat is not touched.
    bool currentWrong = false;
};

// current is cut to 20 characters before it is checked; a right current entry rewrites par.dat
// (atomically) with the new password, cut to 20 characters, or with the stored record unchanged
// when the confirmation differs. Throws, before anything is read or written, when the new
// password holds a character with no CP1251 code; a missing, empty or damaged par.dat or a
// failed write throws too, and the old password stays in force.
Outcome change(const WorkFolder& folder, const QString& current, const QString& newPassword,
               const QString& confirmation);

}  // namespace password_change
