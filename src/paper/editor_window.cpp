#include "paper/editor_window.h"

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>

#include "core/cp1251.h"
#include "paper/current_font.h"
#include "paper/document_files.h"
#include "paper/editor_file.h"
#include "paper/font_size_field.h"
#include "state/program_state.h"
#include "system/services.h"
#include "system/word_launcher.h"
#include "widgets/event_handler.h"
#include "widgets/looks.h"
#include "widgets/message_boxes.h"
#include "widgets/up_down.h"

namespace {

using toolbar_icons::Picture;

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

EditorWindow::EditorWindow(ProgramState& state, Services& services)
    : state_(state), services_(services), printer_(QPrinter::HighResolution) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Текстовый редактор"));
    looks::applyWindowLooks(this);

    RichEdit1 = new QTextEdit;
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setAcceptRichText(true);
    RichEdit1->setMaximumWidth(1000);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Set on the widget, not only on the document: a text edit hands its own font to the
    // document whenever that font changes, as it does when the window's font reaches it on
    // reparenting or polishing; a font set on the widget itself is not inherited.
    RichEdit1->setFont(textFont());
    RichEdit1->document()->setDefaultFont(textFont());
    QPalette palette = RichEdit1->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    RichEdit1->setPalette(palette);
    RichEdit1->setAccessibleName(windowTitle());

    auto* client = new QWidget;
    auto* layout = new QHBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RichEdit1, 1);
    layout->addStretch(0);  // past the editor's largest width the window shows sky blue
    setCentralWidget(client);

    buildActions();
    buildToolBar();
    buildMenus();
    connectHandlers();
}

QAction* EditorWindow::makeAction(const QString& text, Picture picture) {
    auto* action = new QAction(toolbar_icons::icon(picture), text, this);
    action->setToolTip(text);
    return action;
}

void EditorWindow::buildActions() {
    FileOpen = makeAction(QStringLiteral("Открыть"), Picture::Open);
    FileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    FileSave = makeAction(QStringLiteral("Сохранить"), Picture::Save);
    FileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    FileSaveAs = new QAction(QStringLiteral("Сохранить как"), this);
    FilePrint = makeAction(QStringLiteral("Печать"), Picture::Print);
    FilePrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    FileExit = new QAction(QStringLiteral("Выход"), this);

    EditCut = makeAction(QStringLiteral("Вырезать"), Picture::Cut);
    EditCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    EditCopy = makeAction(QStringLiteral("Копировать"), Picture::Copy);
    EditCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    EditPaste = makeAction(QStringLiteral("Вставить"), Picture::Paste);
    EditPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    EditSelectAll = new QAction(QStringLiteral("Выделить все"), this);
    EditSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    EditClearAll = new QAction(QStringLiteral("Очистить все"), this);
    EditFind = new QAction(QStringLiteral("Найти"), this);
    EditFind->setEnabled(false);
    EditReplace = new QAction(QStringLiteral("Заменить"), this);
    EditReplace->setEnabled(false);
    FormatFont = new QAction(QStringLiteral("Шрифт"), this);
    FormatColor = new QAction(QStringLiteral("Цвет"), this);

    // The shortcuts work wherever the focus is in the editor window.
    for (QAction* action :
         {FileOpen, FileSave, FilePrint, EditCut, EditCopy, EditPaste, EditSelectAll}) {
        action->setShortcutContext(Qt::WindowShortcut);
    }

    boldAction_ = makeAction(QStringLiteral("Полужирный"), Picture::Bold);
    italicAction_ = makeAction(QStringLiteral("Курсив"), Picture::Italic);
    underlineAction_ = makeAction(QStringLiteral("Подчеркнутый"), Picture::Underline);
    bulletsAction_ = makeAction(QStringLiteral("Маркированный список"), Picture::Bullets);
    for (QAction* action : {boldAction_, italicAction_, underlineAction_, bulletsAction_}) {
        action->setCheckable(true);
    }

    // The tag of each alignment button: 0 left, 1 right, 2 centre.
    leftAction_ = makeAction(QStringLiteral("По левому краю"), Picture::AlignLeft);
    leftAction_->setData(0);
    centreAction_ = makeAction(QStringLiteral("По центру"), Picture::AlignCentre);
    centreAction_->setData(2);
    rightAction_ = makeAction(QStringLiteral("По правому краю"), Picture::AlignRight);
    rightAction_->setData(1);
    alignmentGroup_ = new QActionGroup(this);
    alignmentGroup_->setExclusive(true);
    for (QAction* action : {leftAction_, centreAction_, rightAction_}) {
        action->setCheckable(true);
        alignmentGroup_->addAction(action);
    }
    leftAction_->setChecked(true);
}

QToolButton* EditorWindow::toolButton(QAction* action, const char* name) {
    ToolBar1->addAction(action);
    auto* button = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(action));
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(action->toolTip());
    // Tab reaches every tool button, the formatting ones having no menu item; a mouse click
    // leaves the focus in the text.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

void EditorWindow::buildToolBar() {
    ToolBar1 = new QToolBar(QStringLiteral("Панель инструментов"), this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(true);
    ToolBar1->setFloatable(false);
    ToolBar1->setAllowedAreas(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    ToolButton1 = toolButton(FileOpen, "ToolButton1");
    ToolButton2 = toolButton(FileSave, "ToolButton2");
    ToolButton3 = toolButton(FilePrint, "ToolButton3");
    ToolBar1->addSeparator();
    ToolButton5 = toolButton(EditCut, "ToolButton5");
    ToolButton6 = toolButton(EditCopy, "ToolButton6");
    ToolButton7 = toolButton(EditPaste, "ToolButton7");
    ToolBar1->addSeparator();
    ToolButton9 = toolButton(boldAction_, "ToolButton9");
    ToolButton10 = toolButton(italicAction_, "ToolButton10");
    ToolButton11 = toolButton(underlineAction_, "ToolButton11");
    ToolBar1->addSeparator();
    ToolButton13 = toolButton(leftAction_, "ToolButton13");
    ToolButton14 = toolButton(centreAction_, "ToolButton14");
    ToolButton15 = toolButton(rightAction_, "ToolButton15");
    ToolBar1->addSeparator();
    ToolButton17 = toolButton(bulletsAction_, "ToolButton17");
    ToolBar1->addSeparator();

    Edit1 = new QLineEdit(QStringLiteral("8"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(QStringLiteral("Размер шрифта"));
    Edit1->setToolTip(Edit1->accessibleName());
    Edit1->setFixedWidth(40);
    UpDown1 = new UpDown(Edit1, 0, 100, 8);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    ToolBar1->addWidget(Edit1);
    ToolBar1->addWidget(UpDown1);
    ToolBar1->addSeparator();

    Button1 = new QPushButton(QStringLiteral("Открыть в Word(e)"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setToolTip(QStringLiteral("Открыть текст в Word(e)"));
    Button1->setEnabled(false);
    Button2 = new QPushButton(QStringLiteral("Выход"));
    Button2->setObjectName(QStringLiteral("Button2"));
    ToolBar1->addWidget(Button1);
    ToolBar1->addWidget(Button2);
}

void EditorWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("Файл"));
    file->addActions({FileOpen, FileSave, FileSaveAs});
    file->addSeparator();
    file->addAction(FilePrint);
    file->addSeparator();
    file->addAction(FileExit);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("Правка"));
    edit->addActions({EditCut, EditCopy, EditPaste});
    edit->addSeparator();
    edit->addActions({EditSelectAll, EditClearAll, EditFind, EditReplace});

    QMenu* format = menuBar()->addMenu(QStringLiteral("Формат"));
    format->addActions({FormatFont, FormatColor});
}

void EditorWindow::connectHandlers() {
    onEvent(FileOpen, &QAction::triggered, this, [this] { ToolButton1Click(); });
    onEvent(FileSave, &QAction::triggered, this, [this] { ToolButton2Click(); });
    onEvent(FileSaveAs, &QAction::triggered, this, [this] { SaveAsClick(); });
    onEvent(FilePrint, &QAction::triggered, this, [this] { ToolButton3Click(); });
    onEvent(FileExit, &QAction::triggered, this, [this] { Button2Click(); });
    onEvent(EditCut, &QAction::triggered, this, [this] { ToolButton5Click(); });
    onEvent(EditCopy, &QAction::triggered, this, [this] { ToolButton6Click(); });
    onEvent(EditPaste, &QAction::triggered, this, [this] { ToolButton7Click(); });
    onEvent(EditSelectAll, &QAction::triggered, this, [this] { SelectAllClick(); });
    onEvent(EditClearAll, &QAction::triggered, this, [this] { ClearAllClick(); });
    onEvent(FormatFont, &QAction::triggered, this, [this] { FontClick(); });
    onEvent(FormatColor, &QAction::triggered, this, [this] { ColorClick(); });
    onEvent(boldAction_, &QAction::triggered, this, [this] { ToolButton9Click(); });
    onEvent(italicAction_, &QAction::triggered, this, [this] { ToolButton10Click(); });
    onEvent(underlineAction_, &QAction::triggered, this, [this] { ToolButton11Click(); });
    for (QAction* action : alignmentGroup_->actions()) {
        onEvent(action, &QAction::triggered, this, [this, action] { ToolButton13Click(action); });
    }
    onEvent(bulletsAction_, &QAction::triggered, this, [this] { ToolButton17Click(); });
    onEvent(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    onEvent(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    onEvent(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void EditorWindow::clearText() {
    RichEdit1->clear();
}

void EditorWindow::appendLine(const QString& line) {
    QTextDocument* document = RichEdit1->document();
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

void EditorWindow::showEditor() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        setGeometry(screen->availableGeometry());
    }
    showMaximized();
    raise();
    activateWindow();
}

QString EditorWindow::writtenFileName() const {
    return editor_file::writeTarget(state_.editorFileName);
}

bool EditorWindow::writeDocument() {
    const QString target = writtenFileName();
    if (editor_file::asksBeforeReplacing(target, documentFile_) && !confirmReplacing(target)) {
        return false;
    }
    document_files::saveDocument(*RichEdit1->document(), target);
    documentFile_ = target;
    return true;
}

bool EditorWindow::chooseSaveName() {
    QFileDialog dialog(this, QString(), lastDirectory_, kSaveFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    state_.editorFileName = dialog.selectedFiles().first();
    lastDirectory_ = dialog.directory().absolutePath();
    return true;
}

void EditorWindow::saveUnderChosenName(bool chosen) {
    if (!chosen) {
        Button1->setEnabled(false);
    } else if (writeDocument()) {
        Button1->setEnabled(true);
    }
    message_boxes::showInformation(kSaveNotice);
}

// Открыть
void EditorWindow::ToolButton1Click() {
    QFileDialog dialog(this, QString(), lastDirectory_, kOpenFilter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        Button1->setEnabled(false);
        return;
    }
    lastDirectory_ = dialog.directory().absolutePath();
    state_.editorFileName = dialog.selectedFiles().first();
    document_files::loadDocument(state_.editorFileName, *RichEdit1->document());
    documentFile_ = state_.editorFileName;
    Button1->setEnabled(true);
}

// Сохранить
void EditorWindow::ToolButton2Click() {
    if (!state_.editorFileName.isEmpty()) {
        writeDocument();
        message_boxes::showInformation(kSaveNotice);
        return;
    }
    saveUnderChosenName(chooseSaveName());
}

// Сохранить как
void EditorWindow::SaveAsClick() {
    saveUnderChosenName(chooseSaveName());
}

// Печать
void EditorWindow::ToolButton3Click() {
    QPrintDialog dialog(&printer_, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    printer_.setDocName(QString());
    RichEdit1->document()->print(&printer_);
    if (printer_.printerState() == QPrinter::Error) {
        throw RunTimeError(QStringLiteral("Не удалось напечатать документ."));
    }
}

// Вырезать
void EditorWindow::ToolButton5Click() {
    RichEdit1->cut();
}

// Копировать
void EditorWindow::ToolButton6Click() {
    RichEdit1->copy();
}

// Вставить
void EditorWindow::ToolButton7Click() {
    RichEdit1->paste();
    RichEdit1->setFocus();
}

// Выделить все
void EditorWindow::SelectAllClick() {
    RichEdit1->selectAll();
}

// Очистить все
void EditorWindow::ClearAllClick() {
    RichEdit1->clear();
}

// Шрифт: the dialog starts from the font of the selection, or at the cursor.
void EditorWindow::FontClick() {
    bool chosen = false;
    const QFont font = QFontDialog::getFont(
        &chosen, current_font::at(RichEdit1->textCursor(), RichEdit1->document()->defaultFont()),
        this);
    if (!chosen) {
        return;
    }
    QTextCharFormat format;
    format.setFont(font);
    RichEdit1->mergeCurrentCharFormat(format);
}

// Цвет
void EditorWindow::ColorClick() {
    const QColor colour = QColorDialog::getColor(dialogColour_, this);
    if (!colour.isValid()) {
        return;
    }
    dialogColour_ = colour;
    QTextCharFormat format;
    format.setForeground(colour);
    RichEdit1->mergeCurrentCharFormat(format);
}

// Полужирный
void EditorWindow::ToolButton9Click() {
    QTextCharFormat format;
    format.setFontWeight(boldAction_->isChecked() ? QFont::Bold : QFont::Normal);
    RichEdit1->mergeCurrentCharFormat(format);
}

// Курсив
void EditorWindow::ToolButton10Click() {
    QTextCharFormat format;
    format.setFontItalic(italicAction_->isChecked());
    RichEdit1->mergeCurrentCharFormat(format);
}

// Подчеркнутый
void EditorWindow::ToolButton11Click() {
    QTextCharFormat format;
    format.setFontUnderline(underlineAction_->isChecked());
    RichEdit1->mergeCurrentCharFormat(format);
}

// По левому краю, По центру, По правому краю
void EditorWindow::ToolButton13Click(QAction* clicked) {
    switch (clicked->data().toInt()) {
        case 1:
            RichEdit1->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
            break;
        case 2:
            RichEdit1->setAlignment(Qt::AlignHCenter);
            break;
        default:
            RichEdit1->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
            break;
    }
}

// Маркированный список
void EditorWindow::ToolButton17Click() {
    QTextCursor cursor = RichEdit1->textCursor();
    cursor.beginEditBlock();
    if (bulletsAction_->isChecked()) {
        QTextListFormat list;
        list.setStyle(QTextListFormat::ListDisc);
        cursor.createList(list);
    } else {
        QTextDocument* document = RichEdit1->document();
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
void EditorWindow::Edit1Change() {
    const std::optional<int> points = font_size_field::pointSize(cp1251::encode(Edit1->text()));
    if (!points) {
        return;
    }
    QTextCharFormat format;
    format.setFontPointSize(*points);
    RichEdit1->mergeCurrentCharFormat(format);
}

// Открыть в Word(e)
void EditorWindow::Button1Click() {
    if (!writeDocument()) {
        return;
    }
    const QString fileName = writtenFileName();
    if (!services_.wordLauncher.open(fileName)) {
        throw RunTimeError(
            QStringLiteral("Не удалось создать объект автоматизации \"Word.Application\": "
                           "текстовый процессор не найден или не запускается.\n"
                           "Документ записан в файл %1")
                .arg(QDir::toNativeSeparators(fileName)));
    }
}

// Выход
void EditorWindow::Button2Click() {
    message_boxes::showInformation(kExitNotice);
    close();
}
