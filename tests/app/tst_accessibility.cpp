// SPDX-License-Identifier: GPL-3.0-or-later
// Every window as created at start-up, checked for what keyboard and screen-reader users need:
// each control is announced by what it asks for and can be reached with Tab.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "modal_driver.h"
#include "paper/editor_window.h"
#include "password/password_change_dialog.h"
#include "program_windows_list.h"
#include "running_program.h"
#include "settings/settings_dialog.h"
#include "widgets/message_dialog.h"
#include "work_fixture.h"

namespace {

// The message windows whose text is their whole content and who have no caption.
bool captionEmptyByDesign(const char* name) {
    return qstrcmp(name, "wrongPassword") == 0 || qstrcmp(name, "tooFewTasks") == 0;
}

// QPlainTextEdit and QTextEdit are separate classes in Qt, neither derived from the other, so both
// casts are needed.
bool isTextBox(const QWidget* w) {
    return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

// Returns false for a widget that is no text box at all, because the second cast then gives null.
// A true result therefore already implies isTextBox.
bool isReadOnlyTextBox(const QWidget* w) {
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(w)) {
        return plain->isReadOnly();
    }
    auto* rich = qobject_cast<const QTextEdit*>(w);
    return rich && rich->isReadOnly();
}

// The controls a user types into, reads, ticks or chooses from.
bool isInput(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || isTextBox(w) || qobject_cast<const QCheckBox*>(w) ||
           qobject_cast<const QRadioButton*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w);
}

// Check boxes and radio buttons are QAbstractButtons too, but isInput already claims them, so they
// are left out here to keep the two groups apart.
bool isPlainButton(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QCheckBox*>(w) &&
           !qobject_cast<const QRadioButton*>(w);
}

// Qt's own parts of a compound control (a spin box's edit, a scroll area's bars, a tool bar's
// extension button) are announced and reached through that control.
bool isQtPart(const QWidget* w) {
    // Qt gives many of its internal children object names with this prefix, which catches them
    // however deep they sit.
    if (w->objectName().startsWith(QLatin1String("qt_"))) {
        return true;
    }
    // Catches inner widgets without the prefix, such as the edit of an editable combo box. Only
    // the direct parent is looked at, so an ordinary field deeper inside some other container is
    // still checked.
    const QWidget* parent = w->parentWidget();
    return parent && (qobject_cast<const QAbstractSpinBox*>(parent) ||
                      qobject_cast<const QComboBox*>(parent));
}

// The arrow buttons of an up-down counter: the edit beside them steps with Up and Down.
bool isCounterArrow(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    if (!qobject_cast<const QToolButton*>(w) || !parent) {
        return false;
    }
    // The class name is compared as text and must match exactly: a renamed class, one moved into a
    // namespace, or a subclass with its own Q_OBJECT would no longer match, and its arrows would
    // then be reported as unreachable by Tab.
    const QByteArray kind = parent->metaObject()->className();
    return kind == "UpDown";
}

// Gives the caption of a button without its mnemonic marks, so "&OK" becomes "OK" and a caption of
// "&" alone counts as empty. Other widgets yield an empty string, since what stands in an edit is
// its value and not its name.
QString textOf(const QWidget* w) {
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        return button->text().remove(QLatin1Char('&')).trimmed();
    }
    return {};
}

// The search covers the labels of the whole window at any depth, so a label may sit in a different
// panel from its field. A buddy label with blank text does not count, as it would announce
// nothing.
bool hasBuddyLabel(const QWidget* window, const QWidget* control) {
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->buddy() == control && !label->text().trimmed().isEmpty()) {
            return true;
        }
    }
    return false;
}

// One of three sources is enough: an accessible name, a label whose buddy is the control, or the
// button's own caption.
bool isAnnounced(const QWidget* window, const QWidget* control) {
    return !control->accessibleName().trimmed().isEmpty() || hasBuddyLabel(window, control) ||
           !textOf(control).isEmpty();
}

// A read-only text that cannot take the focus is read out with the window's default button.
bool isReadWithDefaultButton(const QWidget* window, const QWidget* display) {
    for (const QPushButton* button : window->findChildren<QPushButton*>()) {
        // The match is by wording: the default button's description must equal the accessible name
        // of the display exactly. The test for an empty name comes first because two empty strings
        // would otherwise count as a match.
        if (button->isDefault() && !display->accessibleName().isEmpty() &&
            button->accessibleDescription() == display->accessibleName()) {
            return true;
        }
    }
    return false;
}

// Falls back to the class name so that a fault about a widget without an object name still gives a
// hint where to look.
QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty()
               ? QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" (unnamed)")
               : w->objectName();
}

// A null object has no interface, so a field that was not found yields the placeholder text and
// the comparison fails with a readable message. The interface belongs to Qt's accessibility cache
// and must not be deleted here.
QString accessibleText(QObject* object, QAccessible::Text kind) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(kind) : QStringLiteral("<no accessible interface>");
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void everyControlIsAnnouncedAndReachable_data();
    void everyControlIsAnnouncedAndReachable();
    void screenReaderHearsLabelsAndMessages();

private:
    std::unique_ptr<ProgramInFreshFolder> started_;
};

void AccessibilityTest::initTestCase() {
    // Starting the program is costly, so it is done once for all rows. If the check below fails,
    // Qt Test runs none of the test functions, and they may rely on started_ being set.
    started_ = std::make_unique<ProgramInFreshFolder>();
    QVERIFY(started_->unexpectedAtStart.isEmpty());
}

void AccessibilityTest::cleanupTestCase() {
    // Destroys the program's widgets while the QApplication is still alive, as Qt requires.
    started_.reset();
}

void AccessibilityTest::everyControlIsAnnouncedAndReachable_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < kProgramWindowCount; ++i) {
        QTest::addRow("%s", kProgramWindows[i].name) << i;
    }
}

void AccessibilityTest::everyControlIsAnnouncedAndReachable() {
    QFETCH(int, index);
    const ProgramWindow& entry = kProgramWindows[index];
    QWidget* window = entry.of(started_->program.forms());
    QVERIFY2(window, entry.name);
    QStringList faults;
    if (captionEmptyByDesign(entry.name)) {
        if (window->accessibleName().trimmed().isEmpty()) {
            faults << QStringLiteral("a window without caption needs an accessible name");
        }
    } else if (window->windowTitle().trimmed().isEmpty()) {
        faults << QStringLiteral("the window has no title");
    }
    int checked = 0;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        const bool input = isInput(control);
        if (control->window() != window || isQtPart(control) ||
            !(input || isPlainButton(control))) {
            continue;
        }
        ++checked;
        const QString name = nameOf(control);
        if (!isAnnounced(window, control)) {
            faults << name + QStringLiteral(": no text, accessible name or label buddy");
        }
        if (control->focusPolicy() & Qt::TabFocus) {
            continue;
        }
        if (isTextBox(control) && isReadOnlyTextBox(control)) {
            if (!isReadWithDefaultButton(window, control)) {
                faults << name + QStringLiteral(": a read-only text without focus is never read");
            }
        } else if (!isCounterArrow(control)) {
            faults << name + QStringLiteral(": cannot be reached with Tab");
        }
    }
    QVERIFY2(checked > 0, "the window has no controls");
    QVERIFY2(faults.isEmpty(),
             qPrintable(QString::fromLatin1(entry.name) + QStringLiteral(":\n  ") +
                        faults.join(QStringLiteral("\n  "))));
}

// What the accessibility bridge itself reports, for fields named by labels in another part of the
// window and for a message dialog without caption.
void AccessibilityTest::screenReaderHearsLabelsAndMessages() {
    const Forms& forms = started_->program.forms();
    // Returns null for an unknown object name, which accessibleText turns into a failing
    // comparison.
    const auto field = [](QWidget* window, const char* name) {
        return window->findChild<QWidget*>(QString::fromLatin1(name));
    };

    QWidget* change = forms.passwordChange;
    QCOMPARE(accessibleText(field(change, "currentPasswordField"), QAccessible::Name),
             QStringLiteral("Введите текущий пароль:"));
    QCOMPARE(accessibleText(field(change, "passwordField"), QAccessible::Name),
             QStringLiteral("Введите новый пароль:"));
    QCOMPARE(accessibleText(field(change, "confirmationField"), QAccessible::Name),
             QStringLiteral("Введите пароль для подтверждения:"));

    QWidget* settings = forms.settings;
    QCOMPARE(accessibleText(field(settings, "questionCountField"), QAccessible::Name),
             QStringLiteral("Количество вопросов"));
    QCOMPARE(accessibleText(field(settings, "minutesField"), QAccessible::Name),
             QStringLiteral("Минуты"));
    QCOMPARE(accessibleText(field(settings, "timeLimitBox"), QAccessible::Name),
             QStringLiteral("Время ответа"));

    QWidget* editor = forms.editor;
    QCOMPARE(accessibleText(field(editor, "boldButton"), QAccessible::Name),
             QStringLiteral("Полужирный"));

    // This dialog is marked as having no caption in kWindows, so its accessible name has to carry
    // the message. The OK button repeats it as a description, so the message is also available
    // from the button.
    QWidget* wrong = forms.wrongPassword;
    QCOMPARE(accessibleText(wrong, QAccessible::Name),
             QStringLiteral("Забыли пароль? Повторите заново."));
    QCOMPARE(accessibleText(field(wrong, "okButton"), QAccessible::Description),
             QStringLiteral("Забыли пароль? Повторите заново."));
}

// Supplies main with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
