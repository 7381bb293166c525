// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The remaining-time label of the testing window. A screen reader reads it as its name and the
// time on it ("Осталось времени 04:00"). The time changes every second without disturbing the
// screen reader; announce() tells it the time now shown.

#include <QLabel>

class RemainingTimeLabel : public QLabel {
    Q_OBJECT
public:
    explicit RemainingTimeLabel(QWidget* parent = nullptr);

    // What a screen reader reads: the label's name, then the time shown, if any.
    QString spokenText() const;
    // Tells a screen reader the time now shown.
    void announce();
};
