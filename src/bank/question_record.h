// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One question of a test as stored in danye.dat and the topic files: 1316 bytes.

#include <QByteArray>
#include <cstdint>
#include <string>
#include <string_view>

struct QuestionRecord {
    static constexpr int kSize = 1316;
    static constexpr std::size_t kTextMax = 255;
    static constexpr std::size_t kPictureMax = 30;

    std::string question;
    std::string answer1;
    std::string answer2;
    std::string answer3;
    std::string answer4;
    std::int32_t answerCode = 0;
    std::string pictureName;

    // Texts longer than their fields are cut; unused bytes are 0.
    QByteArray encode() const;
    // Writes all kSize bytes of the record at data, as encode() makes them.
    void encodeInto(char* data) const;
    // Decodes the kSize bytes at data.
    static QuestionRecord decode(const char* data);
    static QuestionRecord decode(const QByteArray& bytes) {
        Q_ASSERT(bytes.size() == kSize);
        return decode(bytes.constData());
    }

    const std::string& answer(int number) const;  // number 1..4
    // An answer is there when its text is not empty; a question may lack any of the four.
    bool hasAnswer(int number) const { return !answer(number).empty(); }
    int answerCount() const;

    // The fields of the kSize bytes at data, in place: the five texts (question, answers 1 to 4)
    // and the picture name.
    static std::string_view textAt(const char* data, int index);  // index 0..4
    static std::string_view pictureNameAt(const char* data);
    static std::int32_t answerCodeAt(const char* data);

    bool operator==(const QuestionRecord&) const = default;
};
