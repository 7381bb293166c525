// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The errors that end a user action with the run-time library's message.

#include <QString>
#include <stdexcept>
#include <string_view>

class RunTimeError : public std::runtime_error {
public:
    explicit RunTimeError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }

    // "File not found: " and the missing file's name, so the teacher knows which one to restore.
    static RunTimeError fileNotFound(const QString& fileName);
    static RunTimeError readBeyondEndOfFile();
    // text is CP1251, as every text of the plain logic.
    static RunTimeError invalidInteger(std::string_view text);
    static RunTimeError writeFailed(const QString& fileName, const QString& reason);
};

// Converts a decimal integer the way the run-time library does: optional blanks, an optional
// sign, digits, no more than fits in 32 bits; anything else throws invalidInteger.
int strToInt(std::string_view text);
