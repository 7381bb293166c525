// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawn_colours.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace drawn_colours {

namespace {

// The least contrast by which a pixel the text covers differs from the same pixel without it.
constexpr double kLeastChange = 1.2;

double luminance(const QColor& colour) {
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

QImage drawnPart(QWidget* window, const QWidget* widget) {
    return window->grab(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Sets what a widget shows for a moment and puts it back: a text, a title, a field's contents
// (with its placeholder taken away, which an empty field would show instead).
struct TextSwap {
    std::function<void(const QString&)> show;
    std::function<void()> restore;
    QString text;  // the text to measure
};

std::optional<TextSwap> swapFor(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (!label->pixmap().isNull() || label->text().trimmed().isEmpty()) {
            return std::nullopt;
        }
        const QString text = label->text();
        return TextSwap{[label](const QString& t) { label->setText(t); },
                        [label, text] { label->setText(text); }, text};
    }
    if (auto* tool = qobject_cast<QToolButton*>(widget);
        tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly) {
        return std::nullopt;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        if (button->text().trimmed().isEmpty()) {
            return std::nullopt;
        }
        const QString text = button->text();
        return TextSwap{[button](const QString& t) { button->setText(t); },
                        [button, text] { button->setText(text); }, text};
    }
    if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        if (box->title().trimmed().isEmpty()) {
            return std::nullopt;
        }
        const QString title = box->title();
        return TextSwap{[box](const QString& t) { box->setTitle(t); },
                        [box, title] { box->setTitle(title); }, title};
    }
    if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        const QString text = field->text();
        const QString placeholder = field->placeholderText();
        const int cursor = field->cursorPosition();
        field->setPlaceholderText(QString());
        return TextSwap{[field](const QString& t) {
                            const QSignalBlocker quiet(field);
                            field->setText(t);
                        },
                        [field, text, placeholder, cursor] {
                            const QSignalBlocker quiet(field);
                            field->setText(text);
                            field->setCursorPosition(cursor);
                            field->setPlaceholderText(placeholder);
                        },
                        text.isEmpty() ? QStringLiteral("Пример 12") : text};
    }
    return std::nullopt;
}

}  // namespace

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::optional<TextContrast> textContrast(QWidget* window, QWidget* widget) {
    const std::optional<TextSwap> swap = swapFor(widget);
    if (!swap) {
        return std::nullopt;
    }
    swap->show(swap->text);
    const QImage withText = drawnPart(window, widget);
    swap->show(QString());
    const QImage withoutText = drawnPart(window, widget);
    swap->restore();

    std::vector<double> ratios;
    for (int y = 0; y < withText.height(); ++y) {
        for (int x = 0; x < withText.width(); ++x) {
            const QRgb text = withText.pixel(x, y);
            const QRgb under = withoutText.pixel(x, y);
            // A style may shade a control a little differently from one drawing to the next.
            if (const double ratio = contrast(QColor(text), QColor(under)); ratio >= kLeastChange) {
                ratios.push_back(ratio);
            }
        }
    }
    TextContrast result;
    result.pixels = int(ratios.size());
    if (!ratios.empty()) {
        // A few pixels may belong to something that follows the text, such as a focus frame.
        const auto tenth = ratios.begin() + std::ptrdiff_t(ratios.size() / 10);
        std::nth_element(ratios.begin(), tenth, ratios.end());
        result.ratio = *tenth;
    }
    return result;
}

namespace {

// The colour of the nearest of the widget and its ancestors that fills its background.
QColor backdrop(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->autoFillBackground() || w->isWindow()) {
            return w->palette().color(w->backgroundRole());
        }
    }
    return Qt::white;
}

QImage drawnIndicator(const QAbstractButton* button, bool checked, bool enabled) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = button->rect();
    option.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange |
                      QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Enabled);
    option.state |= checked ? QStyle::State_On : QStyle::State_Off;
    if (enabled) {
        option.state |= QStyle::State_Enabled;
    }
    option.palette.setCurrentColorGroup(enabled ? QPalette::Active : QPalette::Disabled);
    QImage image(button->size(), QImage::Format_RGB32);
    image.fill(backdrop(button));
    QPainter painter(&image);
    const bool round = qobject_cast<const QRadioButton*>(button) != nullptr;
    button->style()->drawControl(round ? QStyle::CE_RadioButton : QStyle::CE_CheckBox, &option,
                                 &painter, button);
    return image;
}

}  // namespace

int pixelsTellingTheStateApart(const QAbstractButton* button, bool enabled) {
    const QImage on = drawnIndicator(button, true, enabled);
    const QImage off = drawnIndicator(button, false, enabled);
    int telling = 0;
    for (int y = 0; y < on.height(); ++y) {
        for (int x = 0; x < on.width(); ++x) {
            if (contrast(QColor(on.pixel(x, y)), QColor(off.pixel(x, y))) >= 3.0) {
                ++telling;
            }
        }
    }
    return telling;
}

}  // namespace drawn_colours
