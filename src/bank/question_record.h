#pragma once
// One question of a test as stored in danye.dat and the topic files: 1316 bytes.

#include <QByteArray>
#include <cstdint>
#include <string>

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
    // Decodes the kSize bytes at data.
    static QuestionRecord decode(const char* data);
    static QuestionRecord decode(const QByteArray& bytes) {
        Q_ASSERT(bytes.size() == kSize);
        return decode(bytes.constData());
    }

    const std::string& answer(int number) const;  // number 1..4

    bool operator==(const QuestionRecord&) const = default;
};
