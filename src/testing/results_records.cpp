#include "testing/results_records.h"

#include "core/short_string.h"

QByteArray StatisticsRecord::encode() const {
    QByteArray bytes(kSize, '\0');
    bytes[0] = static_cast<char>(pendingMark);
    short_string::write(bytes.data() + 1, 255, questionText);
    short_string::write(bytes.data() + 257, 5, outcome);
    short_string::write(bytes.data() + 263, 20, sessionDate);
    return bytes;
}

StatisticsRecord StatisticsRecord::decode(const char* data) {
    StatisticsRecord record;
    record.pendingMark = static_cast<unsigned char>(data[0]);
    record.questionText = short_string::read(data + 1, 255);
    record.outcome = short_string::read(data + 257, 5);
    record.sessionDate = short_string::read(data + 263, 20);
    return record;
}

QByteArray JournalRecord::encode() const {
    QByteArray bytes(kSize, '\0');
    short_string::write(bytes.data(), 15, date);
    short_string::write(bytes.data() + 16, 50, studentName);
    short_string::write(bytes.data() + 67, 2, grade);
    return bytes;
}

JournalRecord JournalRecord::decode(const char* data) {
    JournalRecord record;
    record.date = short_string::read(data, 15);
    record.studentName = short_string::read(data + 16, 50);
    record.grade = short_string::read(data + 67, 2);
    return record;
}
