// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loads a picture of the working folder, with a message that names the file when it cannot.

#include <QImage>
#include <QString>

namespace picture_file {

// Throws a RunTimeError saying whether the file is missing or unreadable.
QImage load(const QString& path);

}  // namespace picture_file
