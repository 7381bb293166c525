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
// Ranked by score with ties in file order: S2, S1, S4, S5, S7, S3, S6, S8; with 8 sessions
// each group holds round(2.16) = 2: the top group S2, S1, the bottom group S6, S8.
//   A asked 6, right 4; top 2/2, bottom 0/1 (S6): index 1
//   B asked 6, right 2; top 2/2, bottom 0/2: index 1
//   C asked 7, right 5; top 0/1 (S1), bottom 2/2: index -1, for review
//   D asked 4, right 2; top 1/1 (S2), bottom 0/1 (S8): index 1
//   E asked 1, right 1; neither group asked it: no index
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
