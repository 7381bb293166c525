// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Eight hand-made sessions of three questions each out of A..E, whose analysis was worked out
// by hand:
//
//   session  asked (bank answers chosen; r = right)          right
//   S1       A 1 r   B 1 r   C 3                               2
//   S2       A 1 r   B 1 r   D 24 r                            3
//   S3       A 2     C 1 r   D 2                               1
//   S4       B 2     C 1 r   D 24 r                            2
//   S5       A 1 r   B 2     C 1 r                             2
//   S6       A 3     B 4     C 1 r                             1
//   S7       A 1 r   C 3     E 1 r                             2
//   S8       B -     C 1 r   D 124                             1
//
// Each group holds round(0.27 x 8) = round(2.16) = 2. A student stands, for a question, by the
// share right on the other two questions; a student not asked it by the whole score out of 3.
// Ties at a group's edge count in proportion: t students for m places count m/t each.
//   A  standing S2 1; S4 2/3; S1 S3 S5 S6 S7 1/2; S8 1/3
//      top S2 (right) 1/1; bottom S8 (not asked) and 1 place for the five at 1/2, each 1/5:
//      right S1 S5 S7 of S1 S3 S5 S6 S7: 3/5; index 1 - 3/5 = 0.4
//   B  standing S2 S4 S5 1; S7 2/3; S1 S6 S8 1/2; S3 1/3
//      top 2 places for the three at 1, each 2/3: right S2 of S2 S4 S5: 1/3;
//      bottom S3 (not asked) and 1 place for S1 S6 S8: right S1: 1/3; index 0, for review
//   C  standing S1 S2 S7 1; S4 S5 1/2; S3 S6 S8 0
//      top 2 places for S1 S2 S7, S2 not asked: right none of S1 S7: 0;
//      bottom 2 places for S3 S6 S8, all right: 1; index -1, for review
//   D  standing S2 1; S1 S5 S7 2/3; S3 S4 S8 1/2; S6 1/3
//      top S2 (right) and 1 place for three not asked: 1/1;
//      bottom S6 (not asked) and 1 place for S3 S4 S8: right S4: 1/3; index 2/3
//   E  standing S2 1; S1 S4 S5 2/3; S7 1/2; S3 S6 S8 1/3: neither group holds S7, no index
// Ranked by the whole score instead, with ties in file order, the indexes were A 1, B 1, C -1,
// D 1.
// The right answer of A, B, C and E is 1, of D 2 and 4.

#include <QByteArray>
#include <string>
#include <vector>

#include "testing/session_record.h"

namespace analysis_fixture {

// A question asked: its letter and the bank answers chosen ("" for none).
struct Ask {
    char question;
    std::string chosen;
};

inline unsigned char bits(const std::string& digits) {
    unsigned value = 0;
    for (const char digit : digits) {
        value |= 1U << (digit - '1');
    }
    return static_cast<unsigned char>(value);
}

inline AskedQuestion askedQuestion(const Ask& ask) {
    const std::string name(1, ask.question);
    AskedQuestion question;
    question.question = "Question " + name;
    question.answers = {name + "1", name + "2", name + "3", name + "4"};
    question.key = bits(ask.question == 'D' ? "24" : "1");
    question.chosen = bits(ask.chosen);
    question.right = question.chosen == question.key;
    return question;
}

inline SessionRecord session(const std::string& student, const std::vector<Ask>& asks) {
    SessionRecord record;
    record.date = "22.12.2026";
    record.studentName = student;
    record.testName = "Test";
    record.grade = "3";
    record.questionsPerStudent = 3;
    for (const Ask& ask : asks) {
        record.questions.push_back(askedQuestion(ask));
    }
    return record;
}

inline std::vector<SessionRecord> eightSessions() {
    return {
        session("S1", {{'A', "1"}, {'B', "1"}, {'C', "3"}}),
        session("S2", {{'A', "1"}, {'B', "1"}, {'D', "24"}}),
        session("S3", {{'A', "2"}, {'C', "1"}, {'D', "2"}}),
        session("S4", {{'B', "2"}, {'C', "1"}, {'D', "24"}}),
        session("S5", {{'A', "1"}, {'B', "2"}, {'C', "1"}}),
        session("S6", {{'A', "3"}, {'B', "4"}, {'C', "1"}}),
        session("S7", {{'A', "1"}, {'C', "3"}, {'E', "1"}}),
        session("S8", {{'B', ""}, {'C', "1"}, {'D', "124"}}),
    };
}

inline QByteArray bytesOf(const std::vector<SessionRecord>& records) {
    QByteArray bytes;
    for (const SessionRecord& record : records) {
        bytes += record.encode();
    }
    return bytes;
}

}  // namespace analysis_fixture
