// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the program, filled with figures where it shows them, opened as the program
// opens it on the screen of a small laptop, and then at its minimum size, under the scale factor
// the test runs with: it lies inside the screen's free area as it opens; no text lies outside its
// parent, over a sibling, or in less room than it needs; no window is larger than a small laptop
// screen at its smallest, and the main window fits the screens teachers have.
// With ZACHET_LAYOUT_SHOTS=DIR set, each window's picture as it opens and at its minimum size is
// saved there.

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "core/cp1251.h"
#include "core/record_file.h"
#include "modal_driver.h"
#include "program_windows_list.h"
#include "results/journal_window.h"
#include "results/statistics_window.h"
#include "running_program.h"
#include "settings/settings_dialog.h"
#include "testing/results_files.h"
#include "widget_lookup.h"
#include "widgets/panel_button.h"
#include "work_fixture.h"

namespace {

// A laptop of 1366 × 768 at 125 % with a desktop panel of 40 pixels, in logical pixels; the
// smallest screen the program is made for.
const QSize kSmallestScreen(1366 * 4 / 5, (768 - 40) * 4 / 5);
// A laptop of 1280 × 800 at 100 % with the same panel.
const QSize kSmallScreen(1280, 800 - 40);

QString nameOf(const QWidget* w) {
    const QString kind = QString::fromLatin1(w->metaObject()->className());
    return w->objectName().isEmpty()
               ? kind
               : w->objectName() + QStringLiteral(" (") + kind + QLatin1Char(')');
}

QString shown(const QString& text) {
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QLatin1Char('"') + (line.size() > 40 ? line.left(37) + QStringLiteral("...") : line) +
           QLatin1Char('"');
}

QString sizeText(const QSize& size) {
    return QStringLiteral("%1×%2").arg(size.width()).arg(size.height());
}

// Parts of compound controls, which those controls lay out themselves, and whatever scrolls
// inside a scroll area, which may lie beyond its view.
bool isInsideCompound(const QWidget* w, const QWidget* window) {
    if (w->objectName().startsWith(QLatin1String("qt_"))) {
        return true;
    }
    for (const QWidget* up = w->parentWidget(); up && up != window; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox*>(up) || qobject_cast<const QComboBox*>(up) ||
            qobject_cast<const QAbstractScrollArea*>(up) ||
            up->objectName().startsWith(QLatin1String("qt_"))) {
            return true;
        }
    }
    return false;
}

bool hasBuddyLabel(const QWidget* window, const QWidget* field) {
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->buddy() == field && label->isVisibleTo(window)) {
            return true;
        }
    }
    return false;
}

// The text a widget shows, for the widgets whose text must be seen whole; empty for others.
QString textOf(const QWidget* window, const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        return label->text();
    }
    if (auto* tool = qobject_cast<const QToolButton*>(w)) {
        return tool->toolButtonStyle() == Qt::ToolButtonIconOnly ? QString() : tool->text();
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        return button->text();
    }
    if (auto* group = qobject_cast<const QGroupBox*>(w)) {
        return group->title();
    }
    if (auto* edit = qobject_cast<const QLineEdit*>(w); edit && hasBuddyLabel(window, edit)) {
        return edit->accessibleName().isEmpty() ? QStringLiteral("field") : edit->accessibleName();
    }
    return {};
}

// The room a text needs in a font, with the accelerator's & taken out and every line counted.
QSize textRoom(const QFont& font, const QString& text) {
    return QFontMetrics(font).size(Qt::TextShowMnemonic, text);
}

// The rectangle a push button, check box or radio button draws its caption in, by its style.
QRect captionRect(const QAbstractButton* button, QSize* needed) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QSize room = textRoom(button->font(), button->text());
    if (!button->icon().isNull()) {
        room.rwidth() += button->iconSize().width() + 4;
    }
    *needed = room;
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button)) {
        element = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QRadioButton*>(button)) {
        element = QStyle::SE_RadioButtonContents;
    }
    return button->style()->subElementRect(element, &option, button);
}

// What is wrong with the room a widget with text has; empty when its text is seen whole.
QString roomFault(const QWidget* w, const QString& text) {
    const QString what = nameOf(w) + QLatin1Char(' ') + shown(text);
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            return label->height() < needed ? what + QStringLiteral(
                                                         " is %1 high, its wrapped text "
                                                         "needs %2")
                                                         .arg(label->height())
                                                         .arg(needed)
                                            : QString();
        }
        QSize needed = label->sizeHint();
        if (label->textFormat() == Qt::PlainText ||
            (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(text))) {
            const int frame =
                2 * (label->margin() + label->frameWidth()) + std::max(0, label->indent());
            needed = textRoom(label->font(), text) + QSize(frame, 2 * label->margin());
        }
        if (label->width() < needed.width() || label->height() < needed.height()) {
            return what + QStringLiteral(" is %1, its text needs %2")
                              .arg(sizeText(label->size()), sizeText(needed));
        }
        return {};
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(w);
        button && !qobject_cast<const QToolButton*>(w)) {
        QSize needed;
        const QRect caption = captionRect(button, &needed);
        if (caption.width() < needed.width() || caption.height() < needed.height()) {
            return what + QStringLiteral(" has %1 for its caption, which needs %2")
                              .arg(sizeText(caption.size()), sizeText(needed));
        }
        return {};
    }
    const QSize needed = w->minimumSizeHint();
    if (w->width() < needed.width() || w->height() < needed.height()) {
        return what + QStringLiteral(" is %1, at least %2 is needed")
                          .arg(sizeText(w->size()), sizeText(needed));
    }
    return {};
}

QRect inWindow(const QWidget* w, const QWidget* window) {
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// The faults of every text in a window as it is laid out now.
QStringList textFaults(QWidget* window) {
    QStringList faults;
    QSet<std::pair<const QWidget*, const QWidget*>> overlapping;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window) || isInsideCompound(w, window)) {
            continue;
        }
        const QString text = textOf(window, w);
        if (text.trimmed().isEmpty()) {
            continue;
        }
        const QWidget* parent = w->parentWidget();
        if (!parent->rect().contains(w->geometry())) {
            faults << nameOf(w) + QLatin1Char(' ') + shown(text) +
                          QStringLiteral(" at %1,%2 %3 lies outside %4 of %5")
                              .arg(w->x())
                              .arg(w->y())
                              .arg(sizeText(w->size()), sizeText(parent->size()), nameOf(parent));
        }
        // Any other control of the window, a sibling or one in another part of it, that is
        // neither inside this one nor holds it.
        const QRect place = inWindow(w, window);
        for (const QWidget* other : window->findChildren<QWidget*>()) {
            if (other == w || other->window() != window || !other->isVisibleTo(window) ||
                isInsideCompound(other, window) || other->isAncestorOf(w) ||
                w->isAncestorOf(other) || overlapping.contains({other, w}) ||
                !inWindow(other, window).intersects(place)) {
                continue;
            }
            overlapping.insert({w, other});
            faults << nameOf(w) + QLatin1Char(' ') + shown(text) + QStringLiteral(" overlaps ") +
                          nameOf(other);
        }
        if (const QString fault = roomFault(w, text); !fault.isEmpty()) {
            faults << fault;
        }
    }
    return faults;
}

// The window's size with its frame; where the platform draws no title bar (the offscreen one
// draws a thin border only), one as high as a line of the title bar font and a little more.
QSize frameSize(const QWidget* window) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int titleBar = QFontMetrics(font).height() + 12;
    QSize frame = window->frameGeometry().size();
    if (window->geometry().top() - window->frameGeometry().top() < titleBar / 2) {
        frame.rheight() += titleBar;
    }
    return frame;
}

void saveShot(QWidget* window, const QString& fileName) {
    if (const QString folder = qEnvironmentVariable("ZACHET_LAYOUT_SHOTS"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        window->grab().save(QDir(folder).filePath(fileName));
    }
}

void writeJournal(const TempWork& work) {
    std::vector<QByteArray> records;
    for (const auto& [date, name, grade] : {std::tuple{"01.09.2026", "Иванов Пётр Сергеевич", "5"},
                                            std::tuple{"02.09.2026", "Петрова Анна", "4"},
                                            std::tuple{"16.09.2026", "Сидоров", "3"}}) {
        records.push_back(JournalRecord{cp1251::encode(QString::fromUtf8(date)),
                                        cp1251::encode(QString::fromUtf8(name)),
                                        cp1251::encode(QString::fromUtf8(grade))}
                              .encode());
    }
    record_file::rewrite(work.file(results_files::kJournalFile), records);
}

void writeStatistics(const TempWork& work) {
    std::vector<QByteArray> records;
    for (const auto& [question, right] :
         {std::pair{"Сколько будет дважды два?", "y"}, std::pair{"Сколько будет дважды два?", "n"},
          std::pair{"Столица Франции?", "n"}}) {
        records.push_back(StatisticsRecord{1, cp1251::encode(QString::fromUtf8(question)),
                                           cp1251::encode(QString::fromUtf8(right)),
                                           cp1251::encode(QStringLiteral("01.09.2026"))}
                              .encode());
    }
    record_file::rewrite(work.file(results_files::kStatisticsFile), records);
}

}  // namespace

class LayoutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    // First, while every window still has the size the program gave it.
    void windowOpensInsideTheScreen_data();
    void windowOpensInsideTheScreen();
    void windowAtItsMinimumSize_data();
    void windowAtItsMinimumSize();
    void mainWindowFitsSmallScreens();

private:
    std::unique_ptr<TempWork> work_;
    std::unique_ptr<RunningProgram> program_;
};

void LayoutTest::initTestCase() {
    // The test is run once for each scale: make sure the platform applies it.
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    if (!scale.isEmpty()) {
        QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), scale.toDouble());
    }
    work_ = std::make_unique<TempWork>();
    work_->writeQuestionCount(3);
    work_->writeActiveTestNames(
        {cp1251::encode(QStringLiteral("Геометрия")), cp1251::encode(QStringLiteral("Физика"))});
    writeJournal(*work_);
    writeStatistics(*work_);
    program_ = std::make_unique<RunningProgram>(*work_);
    ModalDriver driver;
    program_->start();
    const Forms& forms = program_->forms();
    // The windows with figures show them, as a teacher sees them.
    forms.journal->fill();
    forms.statistics->prepareForShowing();
    widget<PanelButton>(*forms.statistics, "computeButton").click();
    driver.thenEscape();  // the settings guard in front of the dialog
    forms.settings->openFromMainWindow();
    QCOMPARE(driver.pending(), std::size_t(0));
    QVERIFY(driver.unexpected.isEmpty());
}

void LayoutTest::cleanupTestCase() {
    program_.reset();
    work_.reset();
}

void LayoutTest::windowOpensInsideTheScreen_data() {
    windowAtItsMinimumSize_data();
}

void LayoutTest::windowOpensInsideTheScreen() {
    QFETCH(int, index);
    const ProgramWindow& entry = kProgramWindows[index];
    QWidget* window = entry.of(program_->forms());
    QVERIFY2(window, entry.name);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window, 30000));
    QCoreApplication::processEvents();
    QStringList faults = textFaults(window);
    // Where the platform draws no title bar, the window is placed by its thin frame, and only its
    // size is judged with a title bar.
    const QRect free = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    const QSize withTitleBar = frameSize(window);
    if (!free.contains(frame) || withTitleBar.width() > free.width() ||
        withTitleBar.height() > free.height()) {
        faults << QStringLiteral("it takes %1 at %2,%3, %4 with a title bar, on a screen of %5")
                      .arg(sizeText(frame.size()))
                      .arg(frame.x())
                      .arg(frame.y())
                      .arg(sizeText(withTitleBar), sizeText(free.size()));
    }
    saveShot(window, QString::fromLatin1(entry.name) + QStringLiteral(" as it opens.png"));
    window->hide();
    for (const QString& fault : faults) {
        qWarning().noquote() << entry.name << "as it opens at"
                             << sizeText(window->size()) + QLatin1Char(':') << fault;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1: %2 faults, listed above")
                                              .arg(QString::fromLatin1(entry.name))
                                              .arg(faults.size())));
}

void LayoutTest::windowAtItsMinimumSize_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < kProgramWindowCount; ++i) {
        QTest::addRow("%s", kProgramWindows[i].name) << i;
    }
}

void LayoutTest::windowAtItsMinimumSize() {
    QFETCH(int, index);
    const ProgramWindow& entry = kProgramWindows[index];
    QWidget* window = entry.of(program_->forms());
    QVERIFY2(window, entry.name);
    window->resize(window->minimumSizeHint().expandedTo(window->minimumSize()));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window, 30000));
    QCoreApplication::processEvents();
    // A window may widen itself as it is shown; it is judged at the size it then has.
    QStringList faults = textFaults(window);
    const QSize frame = frameSize(window);
    if (frame.width() > kSmallestScreen.width() || frame.height() > kSmallestScreen.height()) {
        faults << QStringLiteral(
                      "at its smallest, %1 with its frame, it is larger than a screen "
                      "of %2")
                      .arg(sizeText(frame), sizeText(kSmallestScreen));
    }
    saveShot(window, QString::fromLatin1(entry.name) + QStringLiteral(".png"));
    window->hide();
    for (const QString& fault : faults) {
        qWarning().noquote() << entry.name << "at" << sizeText(window->size()) + QLatin1Char(':')
                             << fault;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1: %2 faults, listed above")
                                              .arg(QString::fromLatin1(entry.name))
                                              .arg(faults.size())));
}

void LayoutTest::mainWindowFitsSmallScreens() {
    QWidget& main = program_->main();
    main.resize(main.minimumSizeHint().expandedTo(main.minimumSize()));
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main, 30000));
    const QSize frame = frameSize(&main);
    main.hide();
    for (const QSize& screen : {kSmallestScreen, kSmallScreen}) {
        QVERIFY2(frame.width() <= screen.width() && frame.height() <= screen.height(),
                 qPrintable(QStringLiteral("the main window at its smallest is %1 with its frame, "
                                           "more than a screen of %2")
                                .arg(sizeText(frame), sizeText(screen))));
    }
}

QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
