// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rich-text editor in which the generated paper variants are formatted, saved as RTF,
// printed and opened in the word processor.

#include <QColor>
#include <QMainWindow>
#include <memory>

#include "core/work_folder.h"
#include "paper/printing.h"
#include "paper/toolbar_icons.h"

class QAction;
class QActionGroup;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QToolBar;
struct PaperState;
class WordLauncher;

class EditorWindow : public QMainWindow {
    Q_OBJECT
public:
    // folder is the working folder, whose own files the editor never writes over.
    EditorWindow(PaperState& paper, WordLauncher& wordLauncher, const WorkFolder& folder);

    // What the generator does with the editor.
    void clearText();
    // Appends one unformatted paragraph.
    void appendLine(const QString& line);
    void showEditor();

    // The printer and its dialog, built at the first print, which loads the printing module;
    // throws when the module cannot be loaded.
    Printing& printing();

private:
    void openFile();
    void saveFile();
    void saveFileAs();
    void printDocument();
    void cutSelection();
    void copySelection();
    void pasteClipboard();
    void selectAllText();
    void clearAllText();
    void chooseFont();
    void chooseColour();
    void toggleBold();
    void toggleItalic();
    void toggleUnderline();
    void alignParagraphs(QAction* clicked);  // alignment, by the button's tag
    void toggleBullets();
    void applyFontSize();
    void openInWord();
    void leaveEditor();

    void buildActions();
    void buildToolBar();
    void buildMenus();
    void connectHandlers();
    // Every action and widget is named, which is how the window is reached from outside.
    QAction* makeAction(const QString& text, const char* name);
    QAction* makeAction(const QString& text, toolbar_icons::Picture picture, const char* name);
    void addToolButton(QAction* action, const char* name);

    // The save dialog and what follows it: true when a name was chosen.
    bool chooseSaveName();
    void saveUnderChosenName(bool chosen);
    // Writes the document to the current file's target; false when the teacher declined to
    // replace an unrelated existing file. A target that is one of the working folder's own
    // files is refused with a message that names it.
    bool writeDocument();
    QString writtenFileName() const;

    PaperState& paper_;
    WordLauncher& wordLauncher_;
    const WorkFolder folder_;
    // The file this document was last opened from or written to.
    QString documentFile_;
    QString lastDirectory_;
    QColor dialogColour_ = Qt::black;
    std::unique_ptr<Printing> printing_;
    QTextEdit* documentText_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QLineEdit* fontSizeField_ = nullptr;
    QPushButton* openInWordButton_ = nullptr;
    QPushButton* exitButton_ = nullptr;

    // Menu items; those that share a tool button's caption are the same action.
    QAction* openAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* saveAsAction_ = nullptr;
    QAction* printAction_ = nullptr;
    QAction* exitAction_ = nullptr;
    QAction* cutAction_ = nullptr;
    QAction* copyAction_ = nullptr;
    QAction* pasteAction_ = nullptr;
    QAction* selectAllAction_ = nullptr;
    QAction* clearAllAction_ = nullptr;
    QAction* findAction_ = nullptr;
    QAction* replaceAction_ = nullptr;
    QAction* fontAction_ = nullptr;
    QAction* colourAction_ = nullptr;
    QAction* boldAction_ = nullptr;
    QAction* italicAction_ = nullptr;
    QAction* underlineAction_ = nullptr;
    QActionGroup* alignmentGroup_ = nullptr;
    QAction* leftAction_ = nullptr;
    QAction* centreAction_ = nullptr;
    QAction* rightAction_ = nullptr;
    QAction* bulletsAction_ = nullptr;
};
