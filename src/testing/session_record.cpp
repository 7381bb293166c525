// SPDX-License-Identifier: GPL-3.0-or-later
#include "testing/session_record.h"

#include <algorithm>

#include "core/short_string.h"

namespace {

// One length byte and 255 characters make 256 bytes, the distance from one answer field of a slot
// to the next.
constexpr int kTextFieldSize = static_cast<int>(SessionRecord::kTextMax) + 1;

unsigned char byteAt(const char* data, int offset) {
    // Where char is signed, a length byte of 200 would read as -56 and pass an upper limit; the
    // cast keeps it at 200.
    return static_cast<unsigned char>(data[offset]);
}

bool fitsIn(const char* data, int field, std::size_t maxLength) {
    return byteAt(data, field) <= maxLength;
}

const char* slotAt(const char* data, int index) {
    // The slot at index 2 starts at 329 + 2 * 1283 = 2895. The index is not checked here, so
    // callers keep it below the number of asked questions.
    return data + SessionRecord::kQuestionsField + index * SessionRecord::kSlotSize;
}

char* slotAt(char* data, int index) {
    return data + SessionRecord::kQuestionsField + index * SessionRecord::kSlotSize;
}

}  // namespace

QByteArray SessionRecord::encode() const {
    QByteArray bytes(kSize, '\0');
    char* data = bytes.data();
    data[kMarkField] = static_cast<char>(kMark);
    short_string::write(data + kDateField, kDateMax, date);
    short_string::write(data + kStudentField, kStudentMax, studentName);
    short_string::write(data + kTestNameField, kTextMax, testName);
    short_string::write(data + kGradeField, kGradeMax, grade);
    const int asked = std::min(static_cast<int>(questions.size()), kMaxQuestions);
    // The lower bound keeps the stored count from falling below the number of questions written,
    // which isWhole() would reject: 3 per student with 5 questions is stored as 5. asked is capped
    // first because clamp needs its lower bound not to exceed its upper one.
    data[kPerStudentField] =
        static_cast<char>(std::clamp(questionsPerStudent, asked, kMaxQuestions));
    data[kAskedField] = static_cast<char>(asked);
    for (int i = 0; i < asked; ++i) {
        const AskedQuestion& question = questions[static_cast<std::size_t>(i)];
        char* slot = slotAt(data, i);
        short_string::write(slot + kSlotQuestion, kTextMax, question.question);
        for (int k = 0; k < 4; ++k) {
            short_string::write(slot + kSlotAnswers + k * kTextFieldSize, kTextMax,
                                question.answers[static_cast<std::size_t>(k)]);
        }
        slot[kSlotChosen] = static_cast<char>(question.chosen & 0x0F);
        slot[kSlotKey] = static_cast<char>(question.key & 0x0F);
        slot[kSlotRight] = question.right ? 1 : 0;
    }
    return bytes;
}

bool SessionRecord::isWhole(const char* data) {
    const int perStudent = byteAt(data, kPerStudentField);
    const int asked = byteAt(data, kAskedField);
    if (byteAt(data, kMarkField) != kMark || perStudent > kMaxQuestions || asked > perStudent ||
        !fitsIn(data, kDateField, kDateMax) || !fitsIn(data, kStudentField, kStudentMax) ||
        !fitsIn(data, kTestNameField, kTextMax) || !fitsIn(data, kGradeField, kGradeMax)) {
        return false;
    }
    // Slot texts need no length check, since a length byte cannot exceed their maximum of 255.
    // Slots past asked are not looked at.
    for (int i = 0; i < asked; ++i) {
        const char* slot = slotAt(data, i);
        if (byteAt(slot, kSlotChosen) > 0x0F || byteAt(slot, kSlotKey) > 0x0F ||
            byteAt(slot, kSlotRight) > 1) {
            return false;
        }
    }
    return true;
}

SessionRecord::View SessionRecord::view(const char* data) {
    View view;
    view.data = data;
    view.date = short_string::view(data + kDateField, kDateMax);
    view.studentName = short_string::view(data + kStudentField, kStudentMax);
    view.testName = short_string::view(data + kTestNameField, kTextMax);
    view.grade = short_string::view(data + kGradeField, kGradeMax);
    view.questionsPerStudent = byteAt(data, kPerStudentField);
    // The cap keeps question() and rightCount() inside the kSize bytes even when the count byte is
    // larger.
    view.asked = std::min<int>(byteAt(data, kAskedField), kMaxQuestions);
    return view;
}

SessionRecord::QuestionView SessionRecord::View::question(int index) const {
    const char* slot = slotAt(data, index);
    QuestionView question;
    question.question = short_string::view(slot + kSlotQuestion, kTextMax);
    for (int k = 0; k < 4; ++k) {
        question.answers[static_cast<std::size_t>(k)] =
            short_string::view(slot + kSlotAnswers + k * kTextFieldSize, kTextMax);
    }
    question.chosen = byteAt(slot, kSlotChosen);
    question.key = byteAt(slot, kSlotKey);
    question.right = byteAt(slot, kSlotRight) == 1;
    return question;
}

int SessionRecord::View::rightCount() const {
    int right = 0;
    for (int i = 0; i < asked; ++i) {
        right += byteAt(slotAt(data, i), kSlotRight) == 1 ? 1 : 0;
    }
    return right;
}

// The texts are copied out of the views, so the record may outlive the bytes at data.
SessionRecord SessionRecord::decode(const char* data) {
    const View fields = view(data);
    SessionRecord record;
    record.date = std::string(fields.date);
    record.studentName = std::string(fields.studentName);
    record.testName = std::string(fields.testName);
    record.grade = std::string(fields.grade);
    record.questionsPerStudent = fields.questionsPerStudent;
    for (int i = 0; i < fields.asked; ++i) {
        const QuestionView seen = fields.question(i);
        AskedQuestion question;
        question.question = std::string(seen.question);
        for (std::size_t k = 0; k < 4; ++k) {
            question.answers[k] = std::string(seen.answers[k]);
        }
        question.chosen = seen.chosen;
        question.key = seen.key;
        question.right = seen.right;
        record.questions.push_back(std::move(question));
    }
    return record;
}
