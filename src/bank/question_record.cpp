// SPDX-License-Identifier: GPL-3.0-or-later
#include "bank/question_record.h"

#include <QtEndian>
#include <cstring>

#include "core/short_string.h"

namespace {

constexpr int kTextOffset = 256;  // text n (0 the question, 1..4 the answers) at 256 * n
constexpr int kCodeOffset = 1280;
constexpr int kPictureOffset = 1284;
// This is 1284 + 1 + 30 = 1315, which leaves one byte of padding.
constexpr int kPictureEnd = kPictureOffset + 1 + static_cast<int>(QuestionRecord::kPictureMax);

}  // namespace

QByteArray QuestionRecord::encode() const {
    QByteArray bytes(kSize, Qt::Uninitialized);
    encodeInto(bytes.data());
    return bytes;
}

void QuestionRecord::encodeInto(char* data) const {
    const std::string* texts[] = {&question, &answer1, &answer2, &answer3, &answer4};
    for (int i = 0; i < 5; ++i) {
        short_string::writeWhole(data + kTextOffset * i, kTextMax, *texts[i]);
    }
    qToLittleEndian<qint32>(answerCode, data + kCodeOffset);
    short_string::writeWhole(data + kPictureOffset, kPictureMax, pictureName);
    // The caller's buffer may be uninitialized or reused, and without this its old bytes would
    // reach the file.
    std::memset(data + kPictureEnd, 0, kSize - kPictureEnd);
}

QuestionRecord QuestionRecord::decode(const char* data) {
    QuestionRecord record;
    std::string* texts[] = {&record.question, &record.answer1, &record.answer2, &record.answer3,
                            &record.answer4};
    for (int i = 0; i < 5; ++i) {
        // The view points into data; assign copies it, so the record outlives the buffer.
        texts[i]->assign(textAt(data, i));
    }
    record.answerCode = answerCodeAt(data);
    record.pictureName.assign(pictureNameAt(data));
    return record;
}

std::string_view QuestionRecord::textAt(const char* data, int index) {
    return short_string::view(data + kTextOffset * index, kTextMax);
}

std::string_view QuestionRecord::pictureNameAt(const char* data) {
    return short_string::view(data + kPictureOffset, kPictureMax);
}

std::int32_t QuestionRecord::answerCodeAt(const char* data) {
    return qFromLittleEndian<qint32>(data + kCodeOffset);
}

const std::string& QuestionRecord::answer(int number) const {
    switch (number) {
        case 1:
            return answer1;
        case 2:
            return answer2;
        case 3:
            return answer3;
        // Serves 4 and also a number out of range, so a member is returned in either case.
        default:
            return answer4;
    }
}

int QuestionRecord::answerCount() const {
    int count = 0;
    for (int number = 1; number <= 4; ++number) {
        count += hasAnswer(number) ? 1 : 0;
    }
    return count;
}
