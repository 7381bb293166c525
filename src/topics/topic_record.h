// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One named test of the topic list temy.dat: 516 bytes, little-endian.

#include <QByteArray>
#include <cstdint>
#include <string>
#include <string_view>

struct TopicRecord {
    static constexpr int kSize = 516;
    static constexpr std::size_t kTextMax = 255;

    std::string name;      // as typed in the test-name dialog (CP1251)
    std::string fileName;  // its topic file, "dannye" + number + ".dat"
    std::int32_t number = 0;

    // Texts longer than their fields are cut; unused bytes are 0.
    QByteArray encode() const;
    // Decodes the kSize bytes at data.
    static TopicRecord decode(const char* data);
    static TopicRecord decode(const QByteArray& bytes) {
        Q_ASSERT(bytes.size() == kSize);
        return decode(bytes.constData());
    }

    // The name and the file name of the kSize bytes at data, in place.
    static std::string_view nameAt(const char* data);
    static std::string_view fileNameAt(const char* data);

    bool operator==(const TopicRecord&) const = default;
};
