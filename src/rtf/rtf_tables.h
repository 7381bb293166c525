// SPDX-License-Identifier: GPL-3.0-or-later
// Internal to the RTF reader: the font, colour and list tables a document declares.
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QTextListFormat>

#include <map>

#include "rtf/rtf_keywords.h"

namespace rtf_detail {

struct FontEntry {
    QString name;
    int codePage = 0;  // 0: the document's
};

// Collects the entries of the tables as their control words and texts arrive, and answers what
// the \f, \cf and \ls numbers of the text refer to.
class DocumentTables {
public:
    // Grows whenever what font() or colour() answer may have changed.
    int revision() const { return revision_; }

    // \deffN: the font of text that names none.
    void setDefaultFont(int number) {
        defaultFont_ = number;
        ++revision_;
    }
    // The font numbered so, -1 for the default font; null when the table has none such.
    const FontEntry* font(int number) const;

    // Font table: \fN starts an entry, its text up to ';' is the name.
    void fontTableWord(Keyword keyword, int parameter);
    void appendFontName(const QString& text) { fontName_ += text; }
    void finishFontEntry();
    int fontEntryCodePage() const { return fontEntryCodePage_; }  // 0: the document's

    // Colour table: ';' ends an entry; one without \red, \green or \blue is "automatic".
    void startColour();
    void colourTableWord(Keyword keyword, int parameter);
    void finishColour();
    // The colour numbered so; invalid for the automatic colour and numbers the table lacks.
    QColor colour(int index) const;

    // List table: each \list has its \listid and one number format per \listlevel.
    void startList();
    void startListLevel();
    void listWord(Keyword keyword, int parameter);
    void listLevelWord(Keyword keyword, int parameter);
    void finishList();

    // List override table: each \listoverride gives a \listid its \ls number.
    void startListOverride();
    void listOverrideWord(Keyword keyword, int parameter);
    void finishListOverride();

    // The style of a paragraph of list \lsN at the level; a bullet where the tables say nothing.
    QTextListFormat::Style listStyle(int listNumber, int level) const;

private:
    int revision_ = 0;
    std::map<int, FontEntry> fonts_;
    int defaultFont_ = 0;
    bool fontEntryOpen_ = false;
    int fontEntryNumber_ = 0;
    int fontEntryCodePage_ = 0;
    QString fontName_;

    QList<QColor> colours_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colourGiven_ = false;

    std::map<int, QList<QTextListFormat::Style>> listDefinitions_;  // by \listid
    int listId_ = 0;
    QList<QTextListFormat::Style> listLevels_;
    std::map<int, int> overrides_;  // \ls number -> \listid
    int overrideListId_ = 0;
    int overrideNumber_ = 0;
};

}  // namespace rtf_detail
