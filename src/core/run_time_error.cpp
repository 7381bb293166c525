// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run_time_error.h"

#include <cstdint>

#include "core/cp1251.h"

// toStdString gives UTF-8, which message() relies on when it decodes what().
RunTimeError::RunTimeError(const QString& message) : std::runtime_error(message.toStdString()) {}

RunTimeError RunTimeError::fileNotFound(const QString& fileName) {
    return RunTimeError(QStringLiteral("File not found: %1").arg(fileName));
}

RunTimeError RunTimeError::readBeyondEndOfFile() {
    return RunTimeError(QStringLiteral("Read beyond end of file"));
}

RunTimeError RunTimeError::invalidInteger(std::string_view text) {
    return RunTimeError(
        QStringLiteral("'%1' is not a valid integer value").arg(cp1251::decode(text)));
}

RunTimeError RunTimeError::writeFailed(const QString& fileName, const QString& reason) {
    return RunTimeError(QStringLiteral("Не удалось записать файл %1: %2").arg(fileName, reason));
}

int strToInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // Empty text, blanks alone and a lone sign all end here.
    if (i == text.size()) {
        throw RunTimeError::invalidInteger(text);
    }
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            throw RunTimeError::invalidInteger(text);
        }
        value = value * 10 + (c - '0');
        // Checked after each digit, so value cannot overflow 64 bits however long the text is. The
        // extra 1 lets 2147483648 through for the sake of -2147483648; without a minus sign the
        // range check below refuses it.
        if (value > std::int64_t{INT32_MAX} + 1) {
            throw RunTimeError::invalidInteger(text);
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT32_MAX || value < INT32_MIN) {
        throw RunTimeError::invalidInteger(text);
    }
    return static_cast<int>(value);
}
