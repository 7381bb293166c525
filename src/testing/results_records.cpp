// SPDX-License-Identifier: GPL-3.0-or-later
#include "testing/results_records.h"

#include <algorithm>

#include "core/short_string.h"

namespace {

// The text of a short string field, read in place; a length byte above maxLength counts as
// maxLength, as short_string::read does.
std::string_view fieldText(const char* field, std::size_t maxLength) {
    // The cast matters where char is signed: a length byte of 200 would otherwise turn negative,
    // become huge as a size and be cut to maxLength, giving 255 characters instead of 200.
    return {field + 1, std::min<std::size_t>(static_cast<unsigned char>(field[0]), maxLength)};
}

}  // namespace

QByteArray StatisticsRecord::encode() const {
    // Starting from zeros gives defined content to bytes that the field writes leave alone.
    QByteArray bytes(kSize, '\0');
    bytes[0] = static_cast<char>(pendingMark);
    short_string::write(bytes.data() + kQuestionTextField, kQuestionTextMax, questionText);
    short_string::write(bytes.data() + kOutcomeField, kOutcomeMax, outcome);
    short_string::write(bytes.data() + kSessionDateField, kSessionDateMax, sessionDate);
    return bytes;
}

StatisticsRecord::View StatisticsRecord::view(const char* data) {
    return {fieldText(data + kQuestionTextField, kQuestionTextMax),
            fieldText(data + kOutcomeField, kOutcomeMax),
            fieldText(data + kSessionDateField, kSessionDateMax)};
}

StatisticsRecord StatisticsRecord::decode(const char* data) {
    const View texts = view(data);
    return {static_cast<unsigned char>(data[0]), std::string(texts.questionText),
            std::string(texts.outcome), std::string(texts.sessionDate)};
}

QByteArray JournalRecord::encode() const {
    // The fields lie end to end, each one byte longer than its text: date 0-15, name 16-66, grade
    // 67-69, which makes 70 bytes.
    QByteArray bytes(kSize, '\0');
    short_string::write(bytes.data(), 15, date);
    short_string::write(bytes.data() + 16, 50, studentName);
    short_string::write(bytes.data() + 67, 2, grade);
    return bytes;
}

JournalRecord::View JournalRecord::view(const char* data) {
    return {fieldText(data, 15), fieldText(data + 16, 50), fieldText(data + 67, 2)};
}

JournalRecord JournalRecord::decode(const char* data) {
    const View texts = view(data);
    return {std::string(texts.date), std::string(texts.studentName), std::string(texts.grade)};
}
