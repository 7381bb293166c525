// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the program, built under a light and under a dark application palette and under
// Qt's Fusion style and the desktop styles Adwaita and Adwaita Dark (where installed), checked
// for readable text: each label, button and field text against the background it is drawn on,
// in the active, inactive and disabled colours and as the window draws it, needs a contrast of at
// least 4.5 : 1, and every check box and round button shows its state.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>
#include <memory>

#include "app/main_window.h"
#include "drawn_colours.h"
#include "help/about_window.h"
#include "help/help_window.h"
#include "modal_driver.h"
#include "paper/editor_window.h"
#include "paper/generator_dialog.h"
#include "paper/generator_guard.h"
#include "paper/too_few_tasks_message.h"
#include "password/edit_guard.h"
#include "password/password_change_dialog.h"
#include "program_windows_list.h"
#include "results/journal_guard.h"
#include "results/journal_window.h"
#include "results/statistics_guard.h"
#include "results/statistics_window.h"
#include "running_program.h"
#include "settings/settings_dialog.h"
#include "settings/settings_guard.h"
#include "testing/student_name_dialog.h"
#include "testing/testing_window.h"
#include "topics/test_name_dialog.h"
#include "topics/topics_guard.h"
#include "topics/topics_window.h"
#include "widgets/looks.h"
#include "widgets/message_dialog.h"
#include "work_fixture.h"

namespace {

// Builds the whole program under a chosen application palette and measures the texts of each
// listed window. everyTextIsReadable walks the child widgets of a window, asks pairsOf for the
// colours a widget draws in one colour group, and passes each pair to contrast; backdrop and
// sheetBackground find the background where the widget's own palette does not tell it. Pairs that
// fall short are gathered in a list and reported together at the end. The palette has to be set
// before the program is built, and cleanup destroys that program after each data row.
constexpr double kLeastContrast = 4.5;

// A light desktop theme, as Qt's own default.
QPalette lightTheme() {
    // This constructor takes the button and the window colour and calculates the remaining roles
    // from them, so two greys are enough for a complete palette.
    return QPalette(QColor(239, 239, 239), QColor(239, 239, 239));
}

// A dark desktop theme: light grey text on dark grey, with a dimmer grey when disabled.
QPalette darkTheme() {
    // The calculated colours are only a starting point here: the text, base, hint and selection
    // roles are then set by hand.
    QPalette palette(QColor(60, 60, 60), QColor(45, 45, 45));
    palette.setColor(QPalette::WindowText, QColor(220, 220, 220));
    palette.setColor(QPalette::ButtonText, QColor(220, 220, 220));
    palette.setColor(QPalette::Text, QColor(220, 220, 220));
    palette.setColor(QPalette::Base, QColor(30, 30, 30));
    palette.setColor(QPalette::AlternateBase, QColor(40, 40, 40));
    palette.setColor(QPalette::ToolTipBase, QColor(60, 60, 60));
    palette.setColor(QPalette::ToolTipText, QColor(220, 220, 220));
    palette.setColor(QPalette::PlaceholderText, QColor(160, 160, 160));
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    // setColor without a group writes all three groups, so the disabled greys must come after the
    // calls above, which would otherwise overwrite 170 with 220. Grey 170 on the button grey 60
    // gives about 4.75 : 1, just above the limit.
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        palette.setColor(QPalette::Disabled, role, QColor(170, 170, 170));
    }
    return palette;
}

using drawn_colours::contrast;

// A check mark or dot that changes fewer pixels than this by 3 : 1 is not seen at a glance.
constexpr int kLeastStatePixels = 12;

// The colour behind a widget that paints no background of its own: the nearest of it and its
// ancestors that fills its background.
QColor backdrop(const QWidget* widget, QPalette::ColorGroup group) {
    // The search starts at the widget itself and stops at its window at the latest, so it never
    // takes a colour from another window. The colour comes from the palette and background role of
    // the widget that fills, not from those of the widget asked about.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->autoFillBackground() || w->isWindow()) {
            return w->palette().color(group, w->backgroundRole());
        }
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
            area && area->viewport() == w && w->autoFillBackground()) {
            return w->palette().color(group, w->backgroundRole());
        }
    }
    // Reached for a null widget: a widget without a parent is a window and has returned above.
    return Qt::transparent;
}

// A button drawn by a style sheet (the panel buttons): the colour a grab shows just inside its
// border, which the style sheet fills with its background.
QColor sheetBackground(QWidget* button) {
    // grab renders the widget off screen with its style sheet applied, so the button need not be
    // shown, but it captures only the state the button is in now.
    const QImage image = button->grab().toImage();
    return image.isNull() ? QColor(Qt::transparent) : image.pixelColor(3, image.height() / 2);
}

// One text colour with the background it is measured on; what names the widget in the report, with
// an ending such as " selected" for its further texts.
struct Pair {
    QString what;
    QColor text;
    QColor background;
};

// A QPushButton with the object name "ok" becomes "ok (QPushButton)", one without a name just
// "QPushButton".
QString describe(const QWidget* w) {
    const QString kind = QString::fromLatin1(w->metaObject()->className());
    return w->objectName().isEmpty() ? kind : w->objectName() + u' ' + u'(' + kind + u')';
}

// True for the widgets whose text lies on the Base colour instead of the window's. A combo box
// counts only while it is editable.
bool paintsField(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractScrollArea*>(w) ||
           (qobject_cast<const QComboBox*>(w) && static_cast<const QComboBox*>(w)->isEditable());
}

// The text and background colours one widget draws in one colour group.
QList<Pair> pairsOf(QWidget* w, QPalette::ColorGroup group) {
    // The branches below are tried in order and the first that fits decides. A widget that fits
    // none gives an empty list.
    const QPalette& p = w->palette();
    const QString name = describe(w);
    QList<Pair> pairs;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        // A label that shows a picture has no text to measure.
        if (label->pixmap().isNull()) {
            pairs.append({name, p.color(group, w->foregroundRole()), backdrop(w, group)});
        }
    } else if (paintsField(w)) {
        // A scroll area whose viewport does not fill itself lets the surface behind show through,
        // so its text is measured against the backdrop of its parent instead of Base.
        QColor base = p.color(group, QPalette::Base);
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w);
            area && area->viewport() && !area->viewport()->autoFillBackground()) {
            base = backdrop(w->parentWidget(), group);
        }
        pairs.append({name, p.color(group, QPalette::Text), base});
        // Selected text has colours of its own and can fail while the plain text passes.
        pairs.append({name + QStringLiteral(" selected"), p.color(group, QPalette::HighlightedText),
                      p.color(group, QPalette::Highlight)});
        auto* edit = qobject_cast<QLineEdit*>(w);
        if (edit && !edit->placeholderText().isEmpty()) {
            pairs.append({name + QStringLiteral(" placeholder"),
                          p.color(group, QPalette::PlaceholderText), base});
        }
        auto* view = qobject_cast<QAbstractItemView*>(w);
        if (view && view->model()) {
            if (view->alternatingRowColors()) {
                pairs.append({name + QStringLiteral(" alternate row"),
                              p.color(group, QPalette::Text),
                              p.color(group, QPalette::AlternateBase)});
            }
            // Model items may bring their own colours. If only one of the two is set, the other
            // half comes from the palette: a row with just a foreground is measured on base. Rows
            // with neither are covered by the plain pair above.
            for (int row = 0; row < view->model()->rowCount(); ++row) {
                const QModelIndex index = view->model()->index(row, 0);
                const QVariant fore = index.data(Qt::ForegroundRole);
                const QVariant back = index.data(Qt::BackgroundRole);
                if (fore.isValid() || back.isValid()) {
                    pairs.append({name + QStringLiteral(" row %1").arg(row),
                                  fore.isValid() ? fore.value<QBrush>().color()
                                                 : p.color(group, QPalette::Text),
                                  back.isValid() ? back.value<QBrush>().color() : base});
                }
            }
        }
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        const bool check = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
        auto* tool = qobject_cast<QToolButton*>(w);
        auto* push = qobject_cast<QPushButton*>(w);
        if (check) {
            // The style writes a check box's caption in the window text colour beside the box.
            pairs.append({name, p.color(group, QPalette::WindowText), backdrop(w, group)});
        } else if ((tool && tool->autoRaise()) || (push && push->isFlat())) {
            // Flat and auto-raised buttons draw no panel at rest, so the caption lies on whatever
            // is behind them.
            pairs.append({name, p.color(group, QPalette::ButtonText), backdrop(w, group)});
        } else if (button->testAttribute(Qt::WA_StyleSheet) && group == QPalette::Active) {
            // Drawn by a style sheet: the colours as it paints them now.
            pairs.append({name, p.color(group, QPalette::ButtonText), sheetBackground(w)});
        } else {
            // Ordinary buttons come here in each group, and style-sheet buttons in the inactive
            // and disabled groups, because a grab can show only the present state.
            pairs.append(
                {name, p.color(group, QPalette::ButtonText), p.color(group, QPalette::Button)});
        }
    } else if (auto* box = qobject_cast<QGroupBox*>(w); box && !box->title().isEmpty()) {
        pairs.append({name, p.color(group, QPalette::WindowText), backdrop(w, group)});
    }
    return pairs;
}

// What is wrong with the window as it is drawn now: texts below the least contrast, or not drawn
// at all, and check boxes and round buttons whose state cannot be seen.
QStringList drawnFaults(QWidget* window) {
    QStringList faults;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window)) {
            continue;
        }
        if (const auto text = drawn_colours::textContrast(window, w)) {
            if (text->pixels == 0) {
                faults << describe(w) + QStringLiteral(", as drawn: its text is not seen");
            } else if (!(text->ratio >= kLeastContrast)) {
                faults << describe(w) +
                              QStringLiteral(", as drawn: %1 : 1").arg(text->ratio, 0, 'f', 2);
            }
        }
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            for (const bool enabled : {true, false}) {
                const int telling = drawn_colours::pixelsTellingTheStateApart(
                    static_cast<QAbstractButton*>(w), enabled);
                if (telling < kLeastStatePixels) {
                    faults << describe(w) +
                                  QStringLiteral(", %1: checked and unchecked differ in %2 pixels")
                                      .arg(QLatin1String(enabled ? "enabled" : "disabled"))
                                      .arg(telling);
                }
            }
        }
    }
    return faults;
}

const char* groupName(QPalette::ColorGroup group) {
    switch (group) {
        case QPalette::Disabled:
            return "disabled";
        case QPalette::Inactive:
            return "inactive";
        default:
            return "active";
    }
}

}  // namespace

class ContrastTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void everyTextIsReadable_data();
    void everyTextIsReadable();
    void passwordStarsKeepTheWindowColours();
    void cleanup();

private:
    std::unique_ptr<ProgramInFreshFolder> started_;
};

void ContrastTest::initTestCase() {
    // Each pixel of a text then has the text's own colour, not a blend with what lies under it.
    QFont font = QApplication::font();
    font.setStyleStrategy(QFont::NoAntialias);
    QApplication::setFont(font);
}

void ContrastTest::everyTextIsReadable_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<QPalette>("theme");
    for (const char* style : {"Fusion", "Adwaita", "Adwaita-Dark"}) {
        QTest::addRow("%s, light theme", style) << QString::fromLatin1(style) << lightTheme();
        QTest::addRow("%s, dark theme", style) << QString::fromLatin1(style) << darkTheme();
    }
}

void ContrastTest::cleanup() {
    // Qt Test calls this after each row, a failed one included; for a test that built no program
    // the pointer is null and nothing happens.
    started_.reset();
}

void ContrastTest::everyTextIsReadable() {
    QFETCH(QString, style);
    QFETCH(QPalette, theme);
    QStyle* desktopStyle = QStyleFactory::create(style);
    if (!desktopStyle) {
        QSKIP(qPrintable(QStringLiteral("The style %1 is not installed").arg(style)));
    }
    QApplication::setStyle(desktopStyle);
    QApplication::setPalette(theme);
    started_ = std::make_unique<ProgramInFreshFolder>();
    const Forms& forms = started_->program.forms();

    QStringList faults;
    for (const ProgramWindow& entry : kProgramWindows) {
        QWidget* window = entry.of(forms);
        QVERIFY2(window, entry.name);
        window->ensurePolished();
        int checked = 0;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (w->window() != window) {
                continue;
            }
            for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                for (const Pair& pair : pairsOf(w, group)) {
                    ++checked;
                    const double ratio = contrast(pair.text, pair.background);
                    if (!(ratio >= kLeastContrast)) {
                        faults << QStringLiteral("%1 / %2, %3: %4 on %5 is %6 : 1")
                                      .arg(QString::fromLatin1(entry.name), pair.what,
                                           QString::fromLatin1(groupName(group)),
                                           pair.text.name(QColor::HexArgb),
                                           pair.background.name(QColor::HexArgb))
                                      .arg(ratio, 0, 'f', 2);
                    }
                }
            }
        }
        if (checked == 0) {
            faults << QString::fromLatin1(entry.name) + QStringLiteral(": no text was found");
        }
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window, 30000));
        for (const QString& fault : drawnFaults(window)) {
            faults << QString::fromLatin1(entry.name) + QStringLiteral(" / ") + fault;
        }
        window->hide();
    }
    // The hints the windows show.
    const QPalette hints = QToolTip::palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        const double ratio = contrast(hints.color(group, QPalette::ToolTipText),
                                      hints.color(group, QPalette::ToolTipBase));
        if (!(ratio >= kLeastContrast)) {
            faults << QStringLiteral("hints, %1: %2 : 1")
                          .arg(QString::fromLatin1(groupName(group)))
                          .arg(ratio, 0, 'f', 2);
        }
    }
    QVERIFY(started_->unexpectedAtStart.isEmpty());
    for (const QString& fault : faults) {
        qWarning("%s", qPrintable(fault));
    }
    QVERIFY2(faults.isEmpty(),
             qPrintable(
                 QStringLiteral("%1 unreadable texts or unseen states (%2 : 1 least), listed above")
                     .arg(faults.size())
                     .arg(kLeastContrast)));
}

// A style sheet cuts a field off from its window's palette; the star field gets it back.
void ContrastTest::passwordStarsKeepTheWindowColours() {
    QApplication::setPalette(darkTheme());
    QWidget window;
    looks::applyWindowLooks(&window);
    auto* field = new QLineEdit(&window);
    looks::showPasswordStars(field);
    field->setText(QStringLiteral("abc"));
    window.ensurePolished();

    // displayText is what the field draws, so three letters must appear as three stars while the
    // text itself stays "abc".
    QCOMPARE(field->displayText(), QStringLiteral("***"));
    for (const auto group : {QPalette::Active, QPalette::Disabled}) {
        // With no placeholder set, pairsOf gives two pairs here: the plain and the selected text.
        for (const Pair& pair : pairsOf(field, group)) {
            QVERIFY2(contrast(pair.text, pair.background) >= kLeastContrast, qPrintable(pair.what));
        }
        // The base must be white even under the dark theme, so the colour comes from the window's
        // looks and not from the application palette.
        QCOMPARE(field->palette().color(group, QPalette::Base), QColor(Qt::white));
    }
}

// Supplies a main that creates the QApplication the widgets need. The moc file follows because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(ContrastTest)
#include "tst_contrast.moc"
