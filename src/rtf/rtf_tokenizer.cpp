// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/rtf_tokenizer.h"

#include <algorithm>
#include <climits>

namespace rtf_detail {
namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The characters that end a run of plain text.
bool isSpecial(char c) {
    return c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n';
}

// NUL counts as white space here, so zero padding after the last brace does not pass for content.
bool isInsignificant(char c) {
    return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\0';
}

}  // namespace

Tokenizer::Tokenizer(QByteArrayView data) : data_(data) {
    // For "{a}" followed by CR LF this ends at 2, and once the brace is read the position is 3,
    // past it. Empty data gives -1, so position 0 is already past the end.
    lastSignificant_ = data_.size() - 1;
    while (lastSignificant_ >= 0 && isInsignificant(data_[lastSignificant_]))
        --lastSignificant_;
}

Token Tokenizer::next() {
    while (pos_ < data_.size()) {
        const char c = data_[pos_];
        if (c == '\r' || c == '\n') {
            ++pos_;  // line breaks in RTF source carry no meaning
            continue;
        }
        if (c == '{' || c == '}') {
            ++pos_;
            return Token::of(c == '{' ? Token::Kind::GroupStart : Token::Kind::GroupEnd);
        }
        if (c == '\\')
            return control();
        const qsizetype start = pos_;
        // The first byte is known not to be special, so a text token holds at least one byte and
        // the position advances.
        while (pos_ < data_.size() && !isSpecial(data_[pos_]))
            ++pos_;
        Token token = Token::of(Token::Kind::Text);
        token.text = data_.sliced(start, pos_ - start);
        return token;
    }
    return {};
}

void Tokenizer::skipBytes(int count) {
    // A negative count moves nothing, and one larger than the rest stops at the end, so the
    // position never passes the data.
    pos_ += std::min<qsizetype>(std::max(count, 0), remaining());
}

Token Tokenizer::control() {
    ++pos_;  // the backslash
    if (pos_ >= data_.size())
        return {};
    const char c = data_[pos_];
    if (isLetter(c))
        return controlWord();
    if (c == '\'')
        return hexByte();
    ++pos_;
    // Of a CR LF pair only the CR is consumed here; next() skips the LF, so the pair makes one
    // paragraph.
    if (c == '\r' || c == '\n') {  // a backslash before a line break is a paragraph mark
        Token token = Token::of(Token::Kind::ControlWord);
        // This view points at a string literal, not into the data.
        token.text = "par";
        return token;
    }
    Token token = Token::of(Token::Kind::ControlSymbol);
    token.symbol = c;
    return token;
}

Token Tokenizer::hexByte() {
    ++pos_;  // the apostrophe
    int value = 0;
    int digits = 0;
    // Stops at the first character that is not a hex digit and leaves it unread, so in \'4} the
    // brace still closes its group. \'e9 gives 14 * 16 + 9 = 233.
    for (; digits < 2 && pos_ < data_.size() && hexValue(data_[pos_]) >= 0; ++digits)
        value = value * 16 + hexValue(data_[pos_++]);
    // Half a byte is no character: a broken escape is dropped with its digit.
    if (digits < 2)
        return Token::of(Token::Kind::ControlSymbol);
    Token token = Token::of(Token::Kind::HexByte);
    token.byte = uchar(value);
    return token;
}

Token Tokenizer::controlWord() {
    Token token = Token::of(Token::Kind::ControlWord);
    const qsizetype start = pos_;
    while (pos_ < data_.size() && isLetter(data_[pos_]))
        ++pos_;
    token.text = data_.sliced(start, pos_ - start);
    // A hyphen is a sign only when a digit follows; otherwise it stays behind as text.
    const bool negative = pos_ + 1 < data_.size() && data_[pos_] == '-' && isDigit(data_[pos_ + 1]);
    if (negative)
        ++pos_;
    if (pos_ < data_.size() && isDigit(data_[pos_])) {
        // Saturate instead of overflowing; every digit is still consumed.
        qint64 value = 0;
        // The cap is one above INT_MAX so that a negative number can still reach INT_MIN; the
        // clamp below brings a positive one back to INT_MAX.
        for (; pos_ < data_.size() && isDigit(data_[pos_]); ++pos_)
            value = std::min<qint64>(value * 10 + (data_[pos_] - '0'), qint64(INT_MAX) + 1);
        if (negative)
            value = -value;
        token.hasParameter = true;
        token.parameter = int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
    }
    // Only one space is taken: a second one is text of the document.
    if (pos_ < data_.size() && data_[pos_] == ' ')
        ++pos_;  // the delimiter belongs to the word
    return token;
}

}  // namespace rtf_detail
