// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A look at a bitmap's header only, so that a picture can be checked at start without loading
// any image plugin or decoding it.

#include <QString>

namespace picture_header {

// True when the file's header promises a bitmap that decodes within Qt's allocation limit;
// only the header is read, by the built-in reader. Any other file is left to a full read.
bool looksDecodable(const QString& path);

}  // namespace picture_header
