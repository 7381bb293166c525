// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One finished session in sessions.dat, for the item analysis: the date, the student, the test,
// the grade and every answered question with its four answers in the bank's order, the answers
// chosen, the right ones and the outcome. A fixed-size CP1251 record of kSize bytes; texts are
// short strings as in the other results files.

#include <QByteArray>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_check.h"

// One answered question of a session.
struct AskedQuestion {
    std::string question;                // at most 255
    std::array<std::string, 4> answers;  // in the bank's order, each at most 255
    unsigned char chosen = 0;            // bit k-1 set: the student chose bank answer k
    unsigned char key = 0;               // bit k-1 set: bank answer k is right
    bool right = false;                  // as the statistics record's outcome

    bool operator==(const AskedQuestion&) const = default;
};

struct SessionRecord {
    // As many questions as a student can be asked.
    static constexpr int kMaxQuestions = settings_check::kMaxQuestionsPerStudent;
    static constexpr std::size_t kTextMax = 255;

    // Where each field is in the record; a text field is its length byte and kTextMax (or the
    // field's own maximum) characters.
    static constexpr int kMarkField = 0;  // always kMark; anything else is a damaged record
    static constexpr unsigned char kMark = 1;
    static constexpr int kDateField = 1;
    static constexpr std::size_t kDateMax = 15;
    static constexpr int kStudentField = 17;
    static constexpr std::size_t kStudentMax = 50;
    static constexpr int kTestNameField = 68;
    static constexpr int kGradeField = 324;
    static constexpr std::size_t kGradeMax = 2;
    static constexpr int kPerStudentField = 327;  // questions each student was to answer
    static constexpr int kAskedField = 328;       // questions recorded below
    static constexpr int kQuestionsField = 329;

    // Each question slot: the question, the four answers, then three bytes.
    static constexpr int kSlotQuestion = 0;
    static constexpr int kSlotAnswers = 256;  // four fields of 256 bytes
    static constexpr int kSlotChosen = 1280;
    static constexpr int kSlotKey = 1281;
    static constexpr int kSlotRight = 1282;  // 1 right, 0 wrong
    static constexpr int kSlotSize = 1283;

    static constexpr int kSize = kQuestionsField + kMaxQuestions * kSlotSize;

    std::string date;         // the session date, at most 15
    std::string studentName;  // at most 50
    std::string testName;     // at most 255
    std::string grade;        // at most 2
    int questionsPerStudent = 0;
    std::vector<AskedQuestion> questions;  // in asking order, at most kMaxQuestions

    // A question of a record seen in place in its bytes.
    struct QuestionView {
        std::string_view question;
        std::array<std::string_view, 4> answers;
        unsigned char chosen = 0;
        unsigned char key = 0;
        bool right = false;
    };

    // The fields of a record seen in place in its bytes, valid as long as those bytes are.
    struct View {
        const char* data = nullptr;
        std::string_view date;
        std::string_view studentName;
        std::string_view testName;
        std::string_view grade;
        int questionsPerStudent = 0;
        int asked = 0;

        QuestionView question(int index) const;  // index 0..asked-1
        int rightCount() const;
    };

    // Texts longer than their fields are cut, questions past kMaxQuestions left out; unused
    // bytes are 0.
    QByteArray encode() const;
    // False for bytes no encode() makes: a wrong mark, counts above the maximum or above the
    // questions per student, answer bits outside the four answers, an outcome other than 0 or 1.
    static bool isWhole(const char* data);
    // The kSize bytes at data, which isWhole() accepted.
    static View view(const char* data);
    static SessionRecord decode(const char* data);

    bool operator==(const SessionRecord&) const = default;
};
