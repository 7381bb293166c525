// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user guide shown in the help window: a page of rich text kept as a resource
// (guide/guide.html) with an introduction, the table of contents and one section per teacher
// task, and its outline read back from the page as the window lays it out.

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

// The guide as a page of rich text: the contents as links to the headings of the sections.
QString html();

// The page's paragraphs, contents and sections as laid out from html().
const Guide& guide();

}  // namespace help_guide
