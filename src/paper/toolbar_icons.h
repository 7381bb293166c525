// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's tool bar pictures: the desktop theme's icon where it has one, else a small
// drawn picture.

#include <QIcon>
#include <QString>

namespace toolbar_icons {

enum class Picture {
    Open,
    Save,
    Print,
    Cut,
    Copy,
    Paste,
    Bold,
    Italic,
    Underline,
    AlignLeft,
    AlignCentre,
    AlignRight,
    Bullets,
};

QIcon icon(Picture picture);

}  // namespace toolbar_icons
