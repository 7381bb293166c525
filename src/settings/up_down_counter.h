#pragma once
// A small up-down counter bound to a line edit: its arrows step the position within a range and
// write it into the edit; a valid number typed into the edit moves the position (clamped to the
// range). The arrow keys in the edit step it too.

#include <QWidget>

class QLineEdit;
class QToolButton;

class UpDownCounter : public QWidget {
    Q_OBJECT
public:
    UpDownCounter(int minimum, int maximum, QWidget* parent = nullptr);

    void bindTo(QLineEdit* edit);
    int position() const { return position_; }
    // Moves the position (clamped); the edit keeps its text.
    void setPosition(int position);
    void stepBy(int steps);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followEdit(const QString& text);

    int minimum_;
    int maximum_;
    int position_;
    QLineEdit* edit_ = nullptr;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
};
