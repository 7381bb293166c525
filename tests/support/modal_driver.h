// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers the modal dialogs that a test step opens, one queued answer per dialog shown, in order.
// A modal dialog with no answer left is recorded as unexpected and closed, so a test never
// hangs on a box it did not foresee.

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

class QWidget;

struct SeenDialog {
    QString title;
    QString text;  // a message box's text, a message dialog's text, else empty
};

class ModalDriver : public QObject {
    Q_OBJECT
public:
    using Answer = std::function<void(QWidget*)>;

    ModalDriver();
    ~ModalDriver() override;

    ModalDriver& then(Answer answer);
    // Presses the box's OK (or its only/default button).
    ModalDriver& thenAccept();
    // Types text into a guard's password field and presses its OK.
    ModalDriver& thenPassword(const QString& text);
    // Presses a message box's No.
    ModalDriver& thenNo();
    // Presses the box's button that carries this text.
    ModalDriver& thenButton(const QString& text);
    // Closes the dialog as Escape does.
    ModalDriver& thenEscape();
    // Closes the dialog as its title-bar close box does.
    ModalDriver& thenCloseBox();

    // How long a dialog may stay on top after its answer has ended before it is closed and
    // reported; the default suits every test, a shorter one a test of this driver.
    ModalDriver& closeLeftOpenAfter(qint64 milliseconds);

    std::size_t pending() const { return answers_.size(); }
    QList<SeenDialog> seen;
    QList<SeenDialog> unexpected;

    static QString textOf(QWidget* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void poll();
    static void forceClose(QWidget* modal);

    // Long enough for a loaded machine to finish a click that shows itself pressed first.
    qint64 leftOpenMilliseconds_ = 15000;
    std::deque<Answer> answers_;
    QList<QPointer<QWidget>> answering_;  // dialogs whose answers are running, innermost last
    QPointer<QWidget> lastHandled_;
    quint64 lastHandledShow_ = 0;
    QElapsedTimer answeredAt_;
    quint64 showCounter_ = 0;
    QHash<QObject*, quint64> shownAt_;
    QSet<quint64> handledShows_;
    bool stopped_ = false;
};

// Chooses path in a file dialog and accepts it, as its OK button does (any other dialog is
// closed); the dialog's filters are kept in filters.
ModalDriver::Answer chooseFile(const QString& path, QStringList* filters = nullptr);
// The same under the given filter; the file the dialog offered first is kept in offered.
ModalDriver::Answer chooseFile(const QString& path, const QString& filter,
                               QString* offered = nullptr);
