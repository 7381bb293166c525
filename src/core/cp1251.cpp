// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cp1251.h"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Unicode code points of the bytes 0x80..0xFF. 0x98 has no character in CP1251; it maps to
// U+0098 so that every byte survives a round trip.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

// Every byte's UTF-16 unit.
constexpr std::array<char16_t, 256> kDecode = [] {
    std::array<char16_t, 256> table{};
    for (std::size_t code = 0; code < 0x80; ++code) {
        table[code] = static_cast<char16_t>(code);
    }
    for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
        table[0x80 + i] = kUpperHalf[i];
    }
    return table;
}();

// The units of the upper half lie in three blocks: U+0080..U+00FF, the Cyrillic U+0400..U+04FF
// and the punctuation at U+2000..U+212F. Each block has a direct table of bytes; 0 marks a unit
// with no code (no unit above 0x7F has the byte 0).
struct EncodeBlock {
    char16_t first;
    char16_t size;
};
constexpr EncodeBlock kLatin{0x0080, 0x80};
constexpr EncodeBlock kCyrillic{0x0400, 0x100};
constexpr EncodeBlock kPunctuation{0x2000, 0x130};

template <EncodeBlock block>
constexpr std::array<unsigned char, block.size> encodeTable() {
    std::array<unsigned char, block.size> table{};
    for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
        const char16_t unit = kUpperHalf[i];
        if (unit >= block.first && unit - block.first < block.size) {
            table[unit - block.first] = static_cast<unsigned char>(0x80 + i);
        }
    }
    return table;
}

constexpr auto kLatinCodes = encodeTable<kLatin>();
constexpr auto kCyrillicCodes = encodeTable<kCyrillic>();
constexpr auto kPunctuationCodes = encodeTable<kPunctuation>();

// Returns the CP1251 byte of one UTF-16 unit, or 0 when it has none (the unit 0 itself is
// handled by the caller as ASCII).
inline unsigned char upperCodeOf(char16_t unit) {
    const auto in = [unit](EncodeBlock block) {
        return static_cast<unsigned>(unit - block.first) < block.size;
    };
    if (in(kCyrillic)) {
        return kCyrillicCodes[unit - kCyrillic.first];
    }
    if (in(kLatin)) {
        return kLatinCodes[unit - kLatin.first];
    }
    if (in(kPunctuation)) {
        return kPunctuationCodes[unit - kPunctuation.first];
    }
    return 0;
}

}  // namespace

namespace cp1251 {

std::string encode(const QString& text, bool* replaced) {
    // Each unit gives at most one byte; a surrogate pair gives one '?'.
    std::string bytes(static_cast<std::size_t>(text.size()), '\0');
    char* out = bytes.data();
    const char16_t* unit = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = unit + text.size();
    bool anyReplaced = false;
    // Encodes the character at unit: one unit, or the two of a surrogate pair.
    const auto encodeOne = [&] {
        const char16_t current = *unit++;
        if (current < 0x80) {
            *out++ = static_cast<char>(current);
            return;
        }
        const unsigned char code = upperCodeOf(current);
        if (code != 0) {
            *out++ = static_cast<char>(code);
            return;
        }
        if (QChar::isHighSurrogate(current) && unit != end && QChar::isLowSurrogate(*unit)) {
            ++unit;  // one character outside the BMP becomes one '?'
        }
        *out++ = '?';
        anyReplaced = true;
    };
#if defined(__SSE2__)
    // Eight units at a time while they are ASCII or the letters А..я (U+0410..U+044F, bytes
    // 0xC0..0xFF in order); a block with any other unit goes one character at a time.
    const __m128i notAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i notLetter = _mm_set1_epi16(static_cast<short>(0xFFC0));
    const __m128i firstLetter = _mm_set1_epi16(0x0410);
    const __m128i letterShift = _mm_set1_epi16(0x0410 - 0xC0);
    const __m128i zero = _mm_setzero_si128();
    while (end - unit >= 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(unit));
        const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(block, notAscii), zero);
        const __m128i letters =
            _mm_cmpeq_epi16(_mm_and_si128(_mm_sub_epi16(block, firstLetter), notLetter), zero);
        if (_mm_movemask_epi8(_mm_or_si128(ascii, letters)) != 0xFFFF) {
            const char16_t* const stop = unit + 8;
            while (unit < stop) {
                encodeOne();
            }
            continue;
        }
        const __m128i codes = _mm_sub_epi16(block, _mm_and_si128(letters, letterShift));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(codes, zero));
        unit += 8;
        out += 8;
    }
#endif
    while (unit != end) {
        encodeOne();
    }
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
    if (replaced) {
        *replaced = anyReplaced;
    }
    return bytes;
}

QString decode(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    decodeInto(bytes, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

void decodeInto(std::string_view bytes, char16_t* out) {
    const char* in = bytes.data();
    const char* const end = in + bytes.size();
#if defined(__SSE2__)
    // Sixteen bytes at a time while they are ASCII or the letters А..я (0xC0..0xFF, which map
    // to U+0410..U+044F in order); a block with any other byte goes through the table.
    const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i belowLetters = _mm_set1_epi8(0x3F);
    const __m128i letterShift = _mm_set1_epi16(0x0410 - 0xC0);
    const __m128i zero = _mm_setzero_si128();
    for (; end - in >= 16; in += 16, out += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        // As signed bytes after the flip: ASCII is negative, 0x80..0xBF is 0..63, the letters
        // are 64..127.
        const __m128i flipped = _mm_xor_si128(block, flip);
        const __m128i letters = _mm_cmpgt_epi8(flipped, belowLetters);
        const __m128i ascii = _mm_cmplt_epi8(flipped, zero);
        if (_mm_movemask_epi8(_mm_or_si128(letters, ascii)) != 0xFFFF) {
            for (int i = 0; i < 16; ++i) {
                out[i] = kDecode[static_cast<unsigned char>(in[i])];
            }
            continue;
        }
        const __m128i low =
            _mm_add_epi16(_mm_unpacklo_epi8(block, zero),
                          _mm_and_si128(_mm_unpacklo_epi8(letters, letters), letterShift));
        const __m128i high =
            _mm_add_epi16(_mm_unpackhi_epi8(block, zero),
                          _mm_and_si128(_mm_unpackhi_epi8(letters, letters), letterShift));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), high);
    }
#endif
    for (; in != end; ++in) {
        *out++ = kDecode[static_cast<unsigned char>(*in)];
    }
}

int byteOf(char16_t unit) {
    if (unit < 0x80) {
        return unit;
    }
    const unsigned char code = upperCodeOf(unit);
    return code != 0 ? code : -1;
}

bool canEncode(const QString& text) {
    const char16_t* unit = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = unit + text.size();
    for (; unit != end; ++unit) {
        if (*unit >= 0x80 && upperCodeOf(*unit) == 0) {
            return false;
        }
    }
    return true;
}

}  // namespace cp1251
