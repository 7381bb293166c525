// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_records.h"

#include <QtEndian>

#include "core/short_string.h"

namespace {

// kFieldMax plus one byte; five fields of 11 fill the 55 bytes of kSize, the last starting at 44.
constexpr int kFieldWidth = 11;

}  // namespace

QByteArray TestSettingsRecord::encode() const {
    QByteArray bytes(kSize, '\0');
    const std::string* fields[] = {&questionCount, &grade5Range, &grade4Range, &grade3Range,
                                   &grade2Range};
    for (int i = 0; i < 5; ++i) {
        short_string::write(bytes.data() + i * kFieldWidth, kFieldMax, *fields[i]);
    }
    return bytes;
}

TestSettingsRecord TestSettingsRecord::decode(const QByteArray& bytes) {
    TestSettingsRecord record;
    std::string* fields[] = {&record.questionCount, &record.grade5Range, &record.grade4Range,
                             &record.grade3Range, &record.grade2Range};
    for (int i = 0; i < 5; ++i) {
        *fields[i] = short_string::read(bytes.constData() + i * kFieldWidth, kFieldMax);
    }
    return record;
}

QByteArray TimeSettingsRecord::encode() const {
    // Bytes 0 to 3 hold the minutes, low byte first, so 20 is stored as 20, 0, 0, 0; byte 7 stays
    // zero.
    QByteArray bytes(kSize, '\0');
    qToLittleEndian<qint32>(minutes, bytes.data());
    bytes[4] = timeLimitMirror ? 1 : 0;
    bytes[5] = timeLimitOn ? 1 : 0;
    bytes[6] = showClock ? 1 : 0;
    return bytes;
}

TimeSettingsRecord TimeSettingsRecord::decode(const QByteArray& bytes) {
    TimeSettingsRecord record;
    record.minutes = qFromLittleEndian<qint32>(bytes.constData());
    record.timeLimitMirror = bytes[4] != 0;
    record.timeLimitOn = bytes[5] != 0;
    record.showClock = bytes[6] != 0;
    return record;
}
