#pragma once
// The rich-text editor in which the generated paper variants are formatted, saved as RTF,
// printed and opened in the word processor.

#include <QColor>
#include <QMainWindow>
#include <QPrinter>

#include "paper/toolbar_icons.h"

class QAction;
class QActionGroup;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QToolBar;
class QToolButton;
class UpDown;
struct ProgramState;
struct Services;

class EditorWindow : public QMainWindow {
    Q_OBJECT
public:
    EditorWindow(ProgramState& state, Services& services);

    // What the generator does with the editor.
    void clearText();
    // Appends one unformatted paragraph.
    void appendLine(const QString& line);
    void showEditor();

    // The printer the print dialog sets up; it keeps its settings between prints.
    QPrinter& printer() { return printer_; }

    QTextEdit* RichEdit1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolButton* ToolButton1 = nullptr;   // Открыть
    QToolButton* ToolButton2 = nullptr;   // Сохранить
    QToolButton* ToolButton3 = nullptr;   // Печать
    QToolButton* ToolButton5 = nullptr;   // Вырезать
    QToolButton* ToolButton6 = nullptr;   // Копировать
    QToolButton* ToolButton7 = nullptr;   // Вставить
    QToolButton* ToolButton9 = nullptr;   // Полужирный
    QToolButton* ToolButton10 = nullptr;  // Курсив
    QToolButton* ToolButton11 = nullptr;  // Подчеркнутый
    QToolButton* ToolButton13 = nullptr;  // По левому краю
    QToolButton* ToolButton14 = nullptr;  // По центру
    QToolButton* ToolButton15 = nullptr;  // По правому краю
    QToolButton* ToolButton17 = nullptr;  // Маркированный список
    QLineEdit* Edit1 = nullptr;
    UpDown* UpDown1 = nullptr;
    QPushButton* Button1 = nullptr;  // Открыть в Word(e)
    QPushButton* Button2 = nullptr;  // Выход

    // Menu items; those that share a tool button's caption are the same action.
    QAction* FileOpen = nullptr;
    QAction* FileSave = nullptr;
    QAction* FileSaveAs = nullptr;
    QAction* FilePrint = nullptr;
    QAction* FileExit = nullptr;
    QAction* EditCut = nullptr;
    QAction* EditCopy = nullptr;
    QAction* EditPaste = nullptr;
    QAction* EditSelectAll = nullptr;
    QAction* EditClearAll = nullptr;
    QAction* EditFind = nullptr;
    QAction* EditReplace = nullptr;
    QAction* FormatFont = nullptr;
    QAction* FormatColor = nullptr;

private:
    void ToolButton1Click();  // open
    void ToolButton2Click();  // save
    void SaveAsClick();
    void ToolButton3Click();  // print
    void ToolButton5Click();  // cut
    void ToolButton6Click();  // copy
    void ToolButton7Click();  // paste
    void SelectAllClick();
    void ClearAllClick();
    void FontClick();
    void ColorClick();
    void ToolButton9Click();                   // bold
    void ToolButton10Click();                  // italic
    void ToolButton11Click();                  // underline
    void ToolButton13Click(QAction* clicked);  // alignment, by the button's tag
    void ToolButton17Click();                  // bullets
    void Edit1Change();
    void Button1Click();  // open in the word processor
    void Button2Click();  // leave

    void buildActions();
    void buildToolBar();
    void buildMenus();
    void connectHandlers();
    QAction* makeAction(const QString& text, toolbar_icons::Picture picture);
    QToolButton* toolButton(QAction* action, const char* name);

    // The save dialog and what follows it: true when a name was chosen.
    bool chooseSaveName();
    void saveUnderChosenName(bool chosen);
    // Writes the document to the current file's target; false when the teacher declined to
    // replace an unrelated existing file.
    bool writeDocument();
    QString writtenFileName() const;

    ProgramState& state_;
    Services& services_;
    // The file this document was last opened from or written to.
    QString documentFile_;
    QString lastDirectory_;
    QColor dialogColour_ = Qt::black;
    QPrinter printer_;
    QAction* boldAction_ = nullptr;
    QAction* italicAction_ = nullptr;
    QAction* underlineAction_ = nullptr;
    QActionGroup* alignmentGroup_ = nullptr;
    QAction* leftAction_ = nullptr;
    QAction* centreAction_ = nullptr;
    QAction* rightAction_ = nullptr;
    QAction* bulletsAction_ = nullptr;
};
