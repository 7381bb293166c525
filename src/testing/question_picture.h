// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which picture a question's picture name stands for. Pictures are files of the working folder
// only: a name that points elsewhere is treated as a missing picture.

#include <QString>
#include <string>

namespace question_picture {

enum class Kind {
    None,          // "n": the question has no picture
    WorkFolder,    // a file name of the working folder
    NotAvailable,  // a name that is no file name of the working folder
};

Kind kindOf(const std::string& pictureName);

// Whether the file at path may be handed to the picture loader: a regular file, after links.
// A FIFO, a device or a folder is treated as a missing picture, as opening a FIFO would wait
// for a writer that never comes.
bool isLoadableFile(const QString& path);

}  // namespace question_picture
