// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the program, for the keyboard: each button, check box and field with a caption
// has an accelerator (a field through its label), and no two in a window, menus included, share
// one.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "modal_driver.h"
#include "program_windows_list.h"
#include "running_program.h"
#include "work_fixture.h"

namespace {

// Parts of compound controls, which those controls name and reach themselves.
bool isQtPart(const QWidget* w) {
    if (w->objectName().startsWith(QLatin1String("qt_"))) {
        return true;
    }
    // Only the direct parent is looked at, which is enough for a line edit inside a spin box or an
    // editable combo box, since it is their immediate child.
    const QWidget* parent = w->parentWidget();
    return parent && (qobject_cast<const QAbstractSpinBox*>(parent) ||
                      qobject_cast<const QComboBox*>(parent));
}

// The arrow and icon buttons, which show no caption.
bool showsCaption(const QAbstractButton* button) {
    if (auto* tool = qobject_cast<const QToolButton*>(button)) {
        // Qt's default style for a tool button is icon only, so one counts as captioned only where
        // its style was changed and it shows no arrow.
        return tool->toolButtonStyle() != Qt::ToolButtonIconOnly &&
               tool->arrowType() == Qt::NoArrow;
    }
    return true;
}

QString nameOf(const QObject* o) {
    return (o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                      : o->objectName()) +
           QStringLiteral(" \"") +
           [o] {
               if (auto* button = qobject_cast<const QAbstractButton*>(o)) {
                   return button->text();
               }
               if (auto* label = qobject_cast<const QLabel*>(o)) {
                   return label->text();
               }
               if (auto* action = qobject_cast<const QAction*>(o)) {
                   return action->text();
               }
               return QString();
           }() +
           QLatin1Char('"');
}

// The accelerator of a caption, as Alt with the letter after its single &; empty when it has none.
QKeySequence acceleratorOf(const QString& caption) {
    // The letter is turned to upper case, so "&Save" and "Re&set" both give Alt+S and clash, while
    // "Save && Quit" gives an empty sequence because a doubled & stands for the character itself.
    return QKeySequence::mnemonic(caption);
}

}  // namespace

class AcceleratorsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void everyCaptionHasItsOwnAccelerator_data();
    void everyCaptionHasItsOwnAccelerator();

private:
    // One running program serves every row, so a change a row made to a window would be seen by
    // the rows after it.
    std::unique_ptr<ProgramInFreshFolder> started_;
};

void AcceleratorsTest::initTestCase() {
    started_ = std::make_unique<ProgramInFreshFolder>();
    // A failure here keeps QtTest from running any of the window rows.
    QVERIFY(started_->unexpectedAtStart.isEmpty());
}

void AcceleratorsTest::cleanupTestCase() {
    started_.reset();
}

void AcceleratorsTest::everyCaptionHasItsOwnAccelerator_data() {
    QTest::addColumn<int>("index");
    // A row carries only the index; the window itself is looked up in the test body, from the
    // forms of the started program.
    for (int i = 0; i < kProgramWindowCount; ++i) {
        QTest::addRow("%s", kProgramWindows[i].name) << i;
    }
}

void AcceleratorsTest::everyCaptionHasItsOwnAccelerator() {
    QFETCH(int, index);
    const ProgramWindow& entry = kProgramWindows[index];
    QWidget* window = entry.of(started_->program.forms());
    QVERIFY2(window, entry.name);
    QStringList faults;
    QHash<QKeySequence, QString> taken;
    auto claim = [&](const QObject* owner, const QString& caption) {
        const QKeySequence key = acceleratorOf(caption);
        if (key.isEmpty()) {
            faults << nameOf(owner) + QStringLiteral(": no accelerator");
            return;
        }
        if (taken.contains(key)) {
            faults << nameOf(owner) + QStringLiteral(": ") + key.toString() +
                          QStringLiteral(" is taken by ") + taken.value(key);
            return;
        }
        taken.insert(key, nameOf(owner));
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || isQtPart(w)) {
            continue;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w);
            button && showsCaption(button) && !button->text().trimmed().isEmpty()) {
            claim(button, button->text());
        } else if (auto* label = qobject_cast<QLabel*>(w);
                   label && label->buddy() && !label->text().trimmed().isEmpty()) {
            claim(label, label->text());
        } else if (auto* menus = qobject_cast<QMenuBar*>(w)) {
            for (const QAction* menu : menus->actions()) {
                if (!menu->isSeparator() && !menu->text().isEmpty()) {
                    claim(menu, menu->text());
                }
            }
        }
    }
    for (const QString& fault : faults) {
        qWarning().noquote() << QString::fromLatin1(entry.name) + QLatin1Char(':') << fault;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1: %2 faults, listed above")
                                              .arg(QString::fromLatin1(entry.name))
                                              .arg(faults.size())));
}

QTEST_MAIN(AcceleratorsTest)
#include "tst_accelerators.moc"
