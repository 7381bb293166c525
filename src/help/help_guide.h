// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user guide shown in the help window: an introduction, the table of contents and one
// section per teacher task, each paragraph as one text the window wraps.

#include <QString>
#include <vector>

namespace help_guide {

// One paragraph; a paragraph as typed keeps its lines (the sample test).
struct Block {
    QString text;
    bool asTyped = false;
};

struct Section {
    QString heading;
    QString anchor;  // the name the contents link to
    std::vector<Block> body;
};

struct ContentsEntry {
    QString text;
    QString anchor;
};

struct Guide {
    std::vector<Block> introduction;
    QString contentsTitle;
    std::vector<ContentsEntry> contents;
    std::vector<Section> sections;
};

const Guide& guide();

// The guide as a page of rich text: the contents as links to the headings of the sections.
QString html();

}  // namespace help_guide
