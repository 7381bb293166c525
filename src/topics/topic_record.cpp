// SPDX-License-Identifier: GPL-3.0-or-later
#include "topics/topic_record.h"

#include <QtEndian>

#include "core/short_string.h"

namespace {

constexpr int kNameOffset = 0;
constexpr int kFileNameOffset = 256;
// Two text fields of 256 bytes come first; the number's 4 bytes then end the record at 516.
constexpr int kNumberOffset = 512;

}  // namespace

QByteArray TopicRecord::encode() const {
    QByteArray bytes(kSize, '\0');
    char* data = bytes.data();
    short_string::write(data + kNameOffset, kTextMax, name);
    short_string::write(data + kFileNameOffset, kTextMax, fileName);
    qToLittleEndian<qint32>(number, data + kNumberOffset);
    return bytes;
}

TopicRecord TopicRecord::decode(const char* data) {
    TopicRecord record;
    record.name.assign(nameAt(data));
    record.fileName.assign(fileNameAt(data));
    record.number = qFromLittleEndian<qint32>(data + kNumberOffset);
    return record;
}

// The view is valid only while the bytes at data are.
std::string_view TopicRecord::nameAt(const char* data) {
    return short_string::view(data + kNameOffset, kTextMax);
}

std::string_view TopicRecord::fileNameAt(const char* data) {
    return short_string::view(data + kFileNameOffset, kTextMax);
}
