// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/password_change.h"

#include "core/cp1251.h"
#include "core/record_file.h"
#include "core/run_time_error.h"
#include "core/short_string.h"
#include "password/password_store.h"

namespace password_change {

namespace {

// Such a character would be stored as '?', so two different passwords would be stored alike.
void refuseUnencodable(const QString& newPassword) {
    // A character beyond U+FFFF takes two QChars, so the pair is tested and quoted in the message
    // as one; width - 1 plus the loop's own step then moves i on by 2.
    for (qsizetype i = 0; i < newPassword.size(); ++i) {
        const qsizetype width = newPassword.at(i).isHighSurrogate() ? 2 : 1;
        const QString character = newPassword.mid(i, width);
        if (!cp1251::canEncode(character)) {
            throw RunTimeError(
                QStringLiteral("В новом пароле есть знак «%1», которого нет в кодировке "
                               "Windows-1251.\nПароль не изменён. Наберите пароль из русских "
                               "или латинских букв, цифр и знаков препинания.")
                    .arg(character));
        }
        i += width - 1;
    }
}

}  // namespace

Outcome change(const WorkFolder& folder, const QString& current, const QString& newPassword,
               const QString& confirmation) {
    refuseUnencodable(newPassword);
    QByteArray record = record_file::readFirst(password_store::passwordFilePath(folder),
                                               password_store::kRecordSize);
    const auto stored = password_store::decode(record);
    const std::string currentEntry =
        short_string::cut(cp1251::encode(current), password_store::kMaxLength);

    Outcome outcome;
    outcome.confirmationDiffers = confirmation != newPassword;
    outcome.currentWrong = !password_store::verify(stored, currentEntry);
    // Both flags are set by now, so one call can report a wrong current entry and a differing
    // confirmation together.
    if (outcome.currentWrong) {
        return outcome;
    }
    if (outcome.confirmationDiffers) {
        // Index 21, the one byte decode() does not look at; marker, salt and hash go back as they
        // were read.
        record[password_store::kRecordSize - 1] = '\0';
    } else {
        // An empty new password becomes the all-zero record, which is how a password is removed.
        record = password_store::encodeWithRandomSalt(
            short_string::cut(cp1251::encode(newPassword), password_store::kMaxLength));
    }
    try {
        password_store::writeRecord(folder, record);
    } catch (const RunTimeError& error) {
        // The rewrite is atomic: par.dat still holds the old record.
        throw RunTimeError(error.message() + QStringLiteral("\nПароль остался прежним."));
    }
    return outcome;
}

}  // namespace password_change
