#include "bank/question_record.h"

#include <QtEndian>

#include "core/short_string.h"

namespace {

constexpr int kQuestionOffset = 0;
constexpr int kAnswerOffset = 256;  // answer n at 256 * n
constexpr int kCodeOffset = 1280;
constexpr int kPictureOffset = 1284;

}  // namespace

QByteArray QuestionRecord::encode() const {
    QByteArray bytes(kSize, '\0');
    char* data = bytes.data();
    short_string::write(data + kQuestionOffset, kTextMax, question);
    const std::string* answers[] = {&answer1, &answer2, &answer3, &answer4};
    for (int i = 0; i < 4; ++i) {
        short_string::write(data + kAnswerOffset * (i + 1), kTextMax, *answers[i]);
    }
    qToLittleEndian<qint32>(answerCode, data + kCodeOffset);
    short_string::write(data + kPictureOffset, kPictureMax, pictureName);
    return bytes;
}

QuestionRecord QuestionRecord::decode(const char* data) {
    QuestionRecord record;
    record.question = short_string::read(data + kQuestionOffset, kTextMax);
    std::string* answers[] = {&record.answer1, &record.answer2, &record.answer3, &record.answer4};
    for (int i = 0; i < 4; ++i) {
        *answers[i] = short_string::read(data + kAnswerOffset * (i + 1), kTextMax);
    }
    record.answerCode = qFromLittleEndian<qint32>(data + kCodeOffset);
    record.pictureName = short_string::read(data + kPictureOffset, kPictureMax);
    return record;
}

const std::string& QuestionRecord::answer(int number) const {
    switch (number) {
        case 1:
            return answer1;
        case 2:
            return answer2;
        case 3:
            return answer3;
        default:
            return answer4;
    }
}
