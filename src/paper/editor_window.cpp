// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/editor_window.h"

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>

#include "core/cp1251.h"
#include "core/own_files.h"
#include "core/run_time_error.h"
#include "paper/current_font.h"
#include "paper/document_files.h"
#include "paper/editor_file.h"
#include "paper/font_size_field.h"
#include "paper/paper_state.h"
#include "paper/printing.h"
#include "system/module_loader.h"
#include "system/word_launcher.h"
#include "widgets/event_handler.h"
#include "widgets/looks.h"
#include "widgets/message_boxes.h"
#include "widgets/up_down.h"

namespace {

using toolbar_icons::Picture;

// Shown at the end of both save commands, also when the dialog was cancelled or the replacement
// declined; a write that throws skips it.
const QString kSaveNotice = QStringLiteral(
    "После сохранения текста и выхода из редактора\n\rдля корректной работы программы\n\r"
    "перезапустите ее.");
const QString kExitNotice = QStringLiteral(
    "После сохранения текста и выхода из редактора\n\rдля корректной работы программы\n\r"
    "перезапустите ее. \n\rЕсли не сохраняли текст то перезапускать программу не нужно");
const QString kOpenFilter =
    QStringLiteral("Файлы формата (*.rtf *.RTF);;Текстовые файлы (*.txt *.TXT)");
const QString kSaveFilter = QStringLiteral("Файлы формата (*.rtf *.RTF)");

// Unformatted text: Tahoma 10 pt, about 13 pixels high on a 96 dpi screen.
QFont textFont() {
    return QFont(QStringLiteral("Tahoma"), 10);
}

bool confirmReplacing(const QString& fileName) {
    return message_boxes::confirm(
        QStringLiteral("Файл %1 уже существует.\nЗаменить его?").arg(fileName), false);
}

}  // namespace

EditorWindow::EditorWindow(PaperState& paper, WordLauncher& wordLauncher, const WorkFolder& folder)
    : paper_(paper), wordLauncher_(wordLauncher), folder_(folder) {
    setObjectName(QStringLiteral("editorWindow"));
    setWindowTitle(QStringLiteral("Текстовый редактор"));
    looks::applyWindowLooks(this);

    documentText_ = new QTextEdit;
    documentText_->setObjectName(QStringLiteral("documentText"));
    documentText_->setAcceptRichText(true);
    documentText_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    documentText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Set on the widget, not only on the document: a text edit hands its own font to the
    // document whenever that font changes, as it does when the window's font reaches it on
    // reparenting or polishing; a font set on the widget itself is not inherited.
    documentText_->setFont(textFont());
    documentText_->document()->setDefaultFont(textFont());
    QPalette palette = documentText_->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    documentText_->setPalette(palette);
    documentText_->setAccessibleName(windowTitle());

    // The text fills the window below the tool bar, however wide the window is.
    const QFontMetrics metrics(textFont());
    documentText_->setMinimumSize(metrics.averageCharWidth() * 40, metrics.lineSpacing() * 8);
    setCentralWidget(documentText_);

    buildActions();
    buildToolBar();
    buildMenus();
    connectHandlers();
}

QAction* EditorWindow::makeAction(const QString& text, const char* name) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QAction* EditorWindow::makeAction(const QString& text, Picture picture, const char* name) {
    QAction* action = makeAction(text, name);
    action->setIcon(toolbar_icons::icon(picture));
    action->setToolTip(QString(text).remove(QLatin1Char('&')));
    return action;
}

void EditorWindow::buildActions() {
    openAction_ = makeAction(QStringLiteral("&Открыть"), Picture::Open, "openAction");
    openAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    saveAction_ = makeAction(QStringLiteral("&Сохранить"), Picture::Save, "saveAction");
    saveAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    saveAsAction_ = makeAction(QStringLiteral("Сохранить &как"), "saveAsAction");
    printAction_ = makeAction(QStringLiteral("&Печать"), Picture::Print, "printAction");
    printAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    exitAction_ = makeAction(QStringLiteral("&Выход"), "exitAction");

    cutAction_ = makeAction(QStringLiteral("Вы&резать"), Picture::Cut, "cutAction");
    cutAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    copyAction_ = makeAction(QStringLiteral("&Копировать"), Picture::Copy, "copyAction");
    copyAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    pasteAction_ = makeAction(QStringLiteral("Вст&авить"), Picture::Paste, "pasteAction");
    pasteAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    selectAllAction_ = makeAction(QStringLiteral("&Выделить все"), "selectAllAction");
    selectAllAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    clearAllAction_ = makeAction(QStringLiteral("&Очистить все"), "clearAllAction");
    findAction_ = makeAction(QStringLiteral("&Найти"), "findAction");
    findAction_->setEnabled(false);
    replaceAction_ = makeAction(QStringLiteral("&Заменить"), "replaceAction");
    replaceAction_->setEnabled(false);
    fontAction_ = makeAction(QStringLiteral("&Шрифт"), "fontAction");
    colourAction_ = makeAction(QStringLiteral("&Цвет"), "colourAction");

    // The shortcuts work wherever the focus is in the editor window.
    for (QAction* action : {openAction_, saveAction_, printAction_, cutAction_, copyAction_,
                            pasteAction_, selectAllAction_}) {
        action->setShortcutContext(Qt::WindowShortcut);
    }

    boldAction_ = makeAction(QStringLiteral("Полужирный"), Picture::Bold, "boldAction");
    italicAction_ = makeAction(QStringLiteral("Курсив"), Picture::Italic, "italicAction");
    underlineAction_ =
        makeAction(QStringLiteral("Подчеркнутый"), Picture::Underline, "underlineAction");
    bulletsAction_ =
        makeAction(QStringLiteral("Маркированный список"), Picture::Bullets, "bulletsAction");
    for (QAction* action : {boldAction_, italicAction_, underlineAction_, bulletsAction_}) {
        action->setCheckable(true);
    }

    // The tag of each alignment button: 0 left, 1 right, 2 centre.
    leftAction_ = makeAction(QStringLiteral("По левому краю"), Picture::AlignLeft, "leftAction");
    leftAction_->setData(0);
    centreAction_ = makeAction(QStringLiteral("По центру"), Picture::AlignCentre, "centreAction");
    centreAction_->setData(2);
    rightAction_ =
        makeAction(QStringLiteral("По правому краю"), Picture::AlignRight, "rightAction");
    rightAction_->setData(1);
    alignmentGroup_ = new QActionGroup(this);
    alignmentGroup_->setExclusive(true);
    for (QAction* action : {leftAction_, centreAction_, rightAction_}) {
        action->setCheckable(true);
        alignmentGroup_->addAction(action);
    }
    leftAction_->setChecked(true);
}

void EditorWindow::addToolButton(QAction* action, const char* name) {
    toolBar_->addAction(action);
    auto* button = qobject_cast<QToolButton*>(toolBar_->widgetForAction(action));
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(action->toolTip());
    // Tab reaches every tool button, the formatting ones having no menu item; a mouse click
    // leaves the focus in the text.
    button->setFocusPolicy(Qt::TabFocus);
}

void EditorWindow::buildToolBar() {
    toolBar_ = new QToolBar(QStringLiteral("Панель инструментов"), this);
    toolBar_->setObjectName(QStringLiteral("toolBar"));
    toolBar_->setMovable(true);
    toolBar_->setFloatable(false);
    toolBar_->setAllowedAreas(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, toolBar_);

    addToolButton(openAction_, "openButton");
    addToolButton(saveAction_, "saveButton");
    addToolButton(printAction_, "printButton");
    toolBar_->addSeparator();
    addToolButton(cutAction_, "cutButton");
    addToolButton(copyAction_, "copyButton");
    addToolButton(pasteAction_, "pasteButton");
    toolBar_->addSeparator();
    addToolButton(boldAction_, "boldButton");
    addToolButton(italicAction_, "italicButton");
    addToolButton(underlineAction_, "underlineButton");
    toolBar_->addSeparator();
    addToolButton(leftAction_, "alignLeftButton");
    addToolButton(centreAction_, "alignCentreButton");
    addToolButton(rightAction_, "alignRightButton");
    toolBar_->addSeparator();
    addToolButton(bulletsAction_, "bulletsButton");
    toolBar_->addSeparator();

    fontSizeField_ = new QLineEdit(QStringLiteral("8"));
    fontSizeField_->setObjectName(QStringLiteral("fontSizeField"));
    fontSizeField_->setAccessibleName(QStringLiteral("Размер шрифта"));
    fontSizeField_->setToolTip(fontSizeField_->accessibleName());
    // Wide enough for three digits and the field's frame.
    const QFontMetrics digits(fontSizeField_->font());
    fontSizeField_->setFixedWidth(digits.horizontalAdvance(QStringLiteral("0000")) +
                                  digits.averageCharWidth() * 2);
    auto* fontSizeCounter = new UpDown(fontSizeField_, 0, 100, 8);
    fontSizeCounter->setObjectName(QStringLiteral("fontSizeCounter"));
    toolBar_->addWidget(fontSizeField_);
    toolBar_->addWidget(fontSizeCounter);
    toolBar_->addSeparator();

    openInWordButton_ = new QPushButton(QStringLiteral("Открыть в &Word(e)"));
    openInWordButton_->setObjectName(QStringLiteral("openInWordButton"));
    openInWordButton_->setToolTip(QStringLiteral("Открыть текст в Word(e)"));
    openInWordButton_->setEnabled(false);
    exitButton_ = new QPushButton(QStringLiteral("&Выход"));
    exitButton_->setObjectName(QStringLiteral("exitButton"));
    toolBar_->addWidget(openInWordButton_);
    toolBar_->addWidget(exitButton_);
}

void EditorWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Файл"));
    file->addActions({openAction_, saveAction_, saveAsAction_});
    file->addSeparator();
    file->addAction(printAction_);
    file->addSeparator();
    file->addAction(exitAction_);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Правка"));
    edit->addActions({cutAction_, copyAction_, pasteAction_});
    edit->addSeparator();
    edit->addActions({selectAllAction_, clearAllAction_, findAction_, replaceAction_});

    QMenu* format = menuBar()->addMenu(QStringLiteral("Фор&мат"));
    format->addActions({fontAction_, colourAction_});
}

void EditorWindow::connectHandlers() {
    onEvent(openAction_, &QAction::triggered, this, [this] { openFile(); });
    onEvent(saveAction_, &QAction::triggered, this, [this] { saveFile(); });
    onEvent(saveAsAction_, &QAction::triggered, this, [this] { saveFileAs(); });
    onEvent(printAction_, &QAction::triggered, this, [this] { printDocument(); });
    onEvent(exitAction_, &QAction::triggered, this, [this] { leaveEditor(); });
    onEvent(cutAction_, &QAction::triggered, this, [this] { cutSelection(); });
    onEvent(copyAction_, &QAction::triggered, this, [this] { copySelection(); });
    onEvent(pasteAction_, &QAction::triggered, this, [this] { pasteClipboard(); });
    onEvent(selectAllAction_, &QAction::triggered, this, [this] { selectAllText(); });
    onEvent(clearAllAction_, &QAction::triggered, this, [this] { clearAllText(); });
    onEvent(fontAction_, &QAction::triggered, this, [this] { chooseFont(); });
    onEvent(colourAction_, &QAction::triggered, this, [this] { chooseColour(); });
    onEvent(boldAction_, &QAction::triggered, this, [this] { toggleBold(); });
    onEvent(italicAction_, &QAction::triggered, this, [this] { toggleItalic(); });
    onEvent(underlineAction_, &QAction::triggered, this, [this] { toggleUnderline(); });
    for (QAction* action : alignmentGroup_->actions()) {
        onEvent(action, &QAction::triggered, this, [this, action] { alignParagraphs(action); });
    }
    onEvent(bulletsAction_, &QAction::triggered, this, [this] { toggleBullets(); });
    onEvent(fontSizeField_, &QLineEdit::textChanged, this, [this] { applyFontSize(); });
    onEvent(openInWordButton_, &QPushButton::clicked, this, [this] { openInWord(); });
    onEvent(exitButton_, &QPushButton::clicked, this, [this] { leaveEditor(); });
}

void EditorWindow::clearText() {
    documentText_->clear();
}

void EditorWindow::appendLine(const QString& line) {
    QTextDocument* document = documentText_->document();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    const bool empty = document->blockCount() == 1 && document->firstBlock().length() == 1;
    if (empty) {
        cursor.setBlockFormat(QTextBlockFormat());
    } else {
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    }
    cursor.insertText(line, QTextCharFormat());
}

// The geometry is set before maximising, so it covers the available screen area without the
// maximised state too. Raising and activating bring forward an editor that is already open behind
// other windows.
void EditorWindow::showEditor() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        setGeometry(screen->availableGeometry());
    }
    showMaximized();
    raise();
    activateWindow();
}

// Worked out afresh from the current name at each call, so writeDocument and openInWord agree on
// the file as long as that name stays the same.
QString EditorWindow::writtenFileName() const {
    return editor_file::writeTarget(paper_.editorFileName);
}

bool EditorWindow::writeDocument() {
    const QString target = writtenFileName();
    own_files::refuseOwnFile(folder_, target);
    if (editor_file::asksBeforeReplacing(target, documentFile_) && !confirmReplacing(target)) {
        return false;
    }
    document_files::saveDocument(*documentText_->document(), target);
    documentFile_ = target;
    return true;
}

// Cancelling changes neither the current name nor the remembered directory.
bool EditorWindow::chooseSaveName() {
    QFileDialog dialog(this, QString(), lastDirectory_, kSaveFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog would check the name as typed, while the file written may have ".rtf" added: for
    // "a" it would look at a, not a.rtf. writeDocument asks about the real target instead.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    // Stored before anything is written, so the new name stays current even if the teacher then
    // declines the replacement.
    paper_.editorFileName = dialog.selectedFiles().first();
    lastDirectory_ = dialog.directory().absolutePath();
    return true;
}

void EditorWindow::saveUnderChosenName(bool chosen) {
    if (!chosen) {
        openInWordButton_->setEnabled(false);
    } else if (writeDocument()) {
        openInWordButton_->setEnabled(true);
    }
    message_boxes::showInformation(kSaveNotice);
}

// Открыть
void EditorWindow::openFile() {
    QFileDialog dialog(this, QString(), lastDirectory_, kOpenFilter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        openInWordButton_->setEnabled(false);
        return;
    }
    lastDirectory_ = dialog.directory().absolutePath();
    paper_.editorFileName = dialog.selectedFiles().first();
    document_files::loadDocument(paper_.editorFileName, *documentText_->document());
    documentFile_ = paper_.editorFileName;
    openInWordButton_->setEnabled(true);
}

// Сохранить
void EditorWindow::saveFile() {
    // With a current name, no dialog appears and the Word button keeps its state; without one,
    // saving works as "save as" does.
    if (!paper_.editorFileName.isEmpty()) {
        writeDocument();
        message_boxes::showInformation(kSaveNotice);
        return;
    }
    saveUnderChosenName(chooseSaveName());
}

// Сохранить как
void EditorWindow::saveFileAs() {
    saveUnderChosenName(chooseSaveName());
}

// Печать
// Printing into a file (PDF) writes straight to the file the print dialog names, so that file is
// checked as a save-as target is.
void EditorWindow::printDocument() {
    const auto checkFile = [this](const QString& fileName) {
        own_files::refuseOwnFile(folder_, fileName);
    };
    if (printing().print(*documentText_->document(), this, checkFile) ==
        Printing::Outcome::Failed) {
        throw RunTimeError(QStringLiteral("Не удалось напечатать документ."));
    }
}

// The module is resolved on the first call and the object kept for later ones. If resolving fails,
// printing_ stays empty, so the next print tries again.
Printing& EditorWindow::printing() {
    if (!printing_) {
        const QString module = QString::fromLatin1(printing_module::kName);
        const auto entry = module_loader::resolve(module, printing_module::kEntry);
        if (entry.function == nullptr) {
            throw RunTimeError(
                QStringLiteral("Печать недоступна: не удалось загрузить модуль печати %1 (%2).\n"
                               "Текст в редакторе не изменился, его можно сохранить.")
                    .arg(module_loader::fileName(module), entry.error));
        }
        // The loader hands back an untyped entry point, so the function in the module must have
        // exactly the MakePrinting signature. The object it returns belongs to printing_ from here
        // on.
        printing_.reset(reinterpret_cast<printing_module::MakePrinting>(entry.function)());
    }
    return *printing_;
}

// Вырезать
void EditorWindow::cutSelection() {
    documentText_->cut();
}

// Копировать
void EditorWindow::copySelection() {
    documentText_->copy();
}

// Вставить
void EditorWindow::pasteClipboard() {
    documentText_->paste();
    documentText_->setFocus();
}

// Выделить все
void EditorWindow::selectAllText() {
    documentText_->selectAll();
}

// Очистить все
void EditorWindow::clearAllText() {
    documentText_->clear();
}

// Шрифт: the dialog starts from the font of the selection, or at the cursor.
void EditorWindow::chooseFont() {
    bool chosen = false;
    const QFont font = QFontDialog::getFont(
        &chosen,
        current_font::at(documentText_->textCursor(), documentText_->document()->defaultFont()),
        this);
    if (!chosen) {
        return;
    }
    QTextCharFormat format;
    format.setFont(font);
    documentText_->mergeCurrentCharFormat(format);
}

// Цвет
void EditorWindow::chooseColour() {
    const QColor colour = QColorDialog::getColor(dialogColour_, this);
    if (!colour.isValid()) {
        return;
    }
    dialogColour_ = colour;
    QTextCharFormat format;
    format.setForeground(colour);
    documentText_->mergeCurrentCharFormat(format);
}

// Полужирный
void EditorWindow::toggleBold() {
    QTextCharFormat format;
    format.setFontWeight(boldAction_->isChecked() ? QFont::Bold : QFont::Normal);
    documentText_->mergeCurrentCharFormat(format);
}

// Курсив
void EditorWindow::toggleItalic() {
    QTextCharFormat format;
    format.setFontItalic(italicAction_->isChecked());
    documentText_->mergeCurrentCharFormat(format);
}

// Подчеркнутый
void EditorWindow::toggleUnderline() {
    QTextCharFormat format;
    format.setFontUnderline(underlineAction_->isChecked());
    documentText_->mergeCurrentCharFormat(format);
}

// По левому краю, По центру, По правому краю
void EditorWindow::alignParagraphs(QAction* clicked) {
    switch (clicked->data().toInt()) {
        case 1:
            documentText_->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
            break;
        case 2:
            documentText_->setAlignment(Qt::AlignHCenter);
            break;
        default:
            documentText_->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
            break;
    }
}

// Маркированный список
void EditorWindow::toggleBullets() {
    QTextCursor cursor = documentText_->textCursor();
    cursor.beginEditBlock();
    if (bulletsAction_->isChecked()) {
        QTextListFormat list;
        list.setStyle(QTextListFormat::ListDisc);
        cursor.createList(list);
    } else {
        QTextDocument* document = documentText_->document();
        QTextBlock block = document->findBlock(cursor.selectionStart());
        const QTextBlock last = document->findBlock(cursor.selectionEnd());
        while (block.isValid()) {
            if (QTextList* list = block.textList()) {
                list->remove(block);
                QTextCursor blockCursor(block);
                QTextBlockFormat format = block.blockFormat();
                format.setIndent(0);
                blockCursor.setBlockFormat(format);
            }
            if (block == last) {
                break;
            }
            block = block.next();
        }
    }
    cursor.endEditBlock();
}

// The font size field: every change of its text sets the selection's size in points.
void EditorWindow::applyFontSize() {
    const std::optional<int> points =
        font_size_field::pointSize(cp1251::encode(fontSizeField_->text()));
    if (!points) {
        return;
    }
    QTextCharFormat format;
    format.setFontPointSize(*points);
    documentText_->mergeCurrentCharFormat(format);
}

// Открыть в Word(e)
void EditorWindow::openInWord() {
    // Writes first, so the word processor opens the text as it now stands. If the teacher declines
    // the replacement, it is not started.
    if (!writeDocument()) {
        return;
    }
    const QString fileName = writtenFileName();
    if (!wordLauncher_.open(fileName)) {
        // The document is already on disk by now, so the message names the file for opening by
        // hand.
        throw RunTimeError(
            QStringLiteral("Не удалось создать объект автоматизации \"Word.Application\": "
                           "текстовый процессор не найден или не запускается.\n"
                           "Документ записан в файл %1")
                .arg(QDir::toNativeSeparators(fileName)));
    }
}

// Выход
void EditorWindow::leaveEditor() {
    // Only this handler shows the notice; closing the window by its frame does not.
    message_boxes::showInformation(kExitNotice);
    close();
}
