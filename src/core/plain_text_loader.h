// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace plain_text_loader {

// The text of a plain-text file's bytes: UTF-8 when the bytes are valid UTF-8, else CP1251. A
// byte-order mark (UTF-8, UTF-16, UTF-32) decides the encoding and is dropped; line breaks of
// every convention (CR LF, CR, LF) become '\n'.
QString decode(const QByteArray& bytes);

}  // namespace plain_text_loader
