// SPDX-License-Identifier: GPL-3.0-or-later
#include "testing/question_picture.h"

#include <QFileInfo>

namespace question_picture {

Kind kindOf(const std::string& pictureName) {
    if (pictureName == "n") {
        return Kind::None;
    }
    if (pictureName.empty() || pictureName == "." || pictureName == ".." ||
        pictureName.find_first_of("/\\") != std::string::npos) {
        return Kind::NotAvailable;
    }
    return Kind::WorkFolder;
}

bool isLoadableFile(const QString& path) {
    return QFileInfo(path).isFile();
}

}  // namespace question_picture
