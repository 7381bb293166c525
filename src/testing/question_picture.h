// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which picture a question's picture name stands for. Pictures are files of the working folder
// only: a name that points elsewhere is treated as a missing picture.

#include <string>

namespace question_picture {

enum class Kind {
    None,          // "n": the question has no picture
    WorkFolder,    // a file name of the working folder
    NotAvailable,  // a name that is no file name of the working folder
};

Kind kindOf(const std::string& pictureName);

}  // namespace question_picture
