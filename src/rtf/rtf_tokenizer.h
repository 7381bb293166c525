// SPDX-License-Identifier: GPL-3.0-or-later
// Internal to the RTF reader: splits RTF bytes into braces, control words, symbols and text.
#pragma once

#include <QByteArrayView>

namespace rtf_detail {

struct Token {
    enum class Kind { End, GroupStart, GroupEnd, ControlWord, ControlSymbol, HexByte, Text };
    Kind kind = Kind::End;
    QByteArrayView text;  // the control word's name, or a run of plain text
    bool hasParameter = false;
    int parameter = 0;
    char symbol = 0;  // of a control symbol such as \~ or \*
    uchar byte = 0;   // of \'hh

    static Token of(Kind kind) {
        Token token;
        token.kind = kind;
        return token;
    }
};

// Reads the tokens one by one; the data must outlive the tokenizer and its tokens, which point
// into it.
class Tokenizer {
public:
    explicit Tokenizer(QByteArrayView data);

    // The next token, or one of kind End when the data is used up.
    Token next();

    // Passes over the raw data of \binN.
    void skipBytes(int count);

    // True when only white space is left, so a closing brace there really ended the document.
    bool onlyWhiteSpaceLeft() const { return pos_ > lastSignificant_; }

private:
    qsizetype remaining() const { return data_.size() - pos_; }
    Token control();
    Token hexByte();
    Token controlWord();

    QByteArrayView data_;
    qsizetype pos_ = 0;
    qsizetype lastSignificant_ = -1;
};

}  // namespace rtf_detail
