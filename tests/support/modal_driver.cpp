// SPDX-License-Identifier: GPL-3.0-or-later
#include "modal_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

ModalDriver::ModalDriver() {
    qApp->installEventFilter(this);
    QTimer::singleShot(5, this, &ModalDriver::poll);
}

ModalDriver::~ModalDriver() {
    stopped_ = true;
    qApp->removeEventFilter(this);
}

bool ModalDriver::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
        shownAt_[watched] = ++showCounter_;
    }
    return false;
}

QString ModalDriver::textOf(QWidget* dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        return box->text();
    }
    if (auto* memo = dialog->findChild<QPlainTextEdit*>(QStringLiteral("messageText"))) {
        return memo->toPlainText();
    }
    // The settings dialog shows the previous settings in a box of its own.
    if (auto* previous = dialog->findChild<QPlainTextEdit*>(QStringLiteral("previousSettings"))) {
        return previous->toPlainText();
    }
    // The journal window shows its grade lines.
    if (auto* journal = dialog->findChild<QPlainTextEdit*>(QStringLiteral("journalList"))) {
        return journal->toPlainText();
    }
    return {};
}

void ModalDriver::poll() {
    if (stopped_) {
        return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible()) {
        const quint64 shown = shownAt_.value(modal, 0);
        // A dialog answered in this showing is not new when it is on top again: a guard stays
        // open under the window its answer opened, until that window has closed.
        const bool answeredBefore = shown != 0 && handledShows_.contains(shown);
        if (!answeredBefore && (modal != lastHandled_ || shown != lastHandledShow_)) {
            lastHandled_ = modal;
            lastHandledShow_ = shown;
            handledShows_.insert(shown);
            const SeenDialog dialog{modal->windowTitle(), textOf(modal)};
            if (answers_.empty()) {
                unexpected.append(dialog);
                forceClose(modal);
            } else {
                seen.append(dialog);
                Answer answer = std::move(answers_.front());
                answers_.pop_front();
                // A fresh timer keeps polling while the answer opens nested dialogs.
                QTimer::singleShot(5, this, &ModalDriver::poll);
                // The time a dialog may stay open counts from the end of its answer: an answer
                // that waits inside (for a click that shows itself pressed) is not leaving it
                // open, however slow a loaded machine makes the wait.
                // Nor is a dialog whose answer is still running, waiting in an event loop after
                // a nested dialog's answer has ended.
                answering_.append(modal);
                answeredAt_.invalidate();
                answer(modal);
                answering_.removeLast();
                answeredAt_.start();
                return;
            }
        } else if (!answering_.contains(modal) && answeredAt_.isValid() &&
                   answeredAt_.elapsed() > leftOpenMilliseconds_) {
            // The answer did not close its dialog (a failed check inside it returns early):
            // close it so the test fails instead of hanging.
            unexpected.append({modal->windowTitle(), QStringLiteral("left open by its answer")});
            answeredAt_.invalidate();
            forceClose(modal);
        }
    }
    QTimer::singleShot(5, this, &ModalDriver::poll);
}

void ModalDriver::forceClose(QWidget* modal) {
    modal->close();
    // A dialog that refuses to be closed must still not hang the test.
    if (auto* asDialog = qobject_cast<QDialog*>(modal); asDialog && modal->isVisible()) {
        asDialog->done(QDialog::Rejected);
    }
}

ModalDriver& ModalDriver::closeLeftOpenAfter(qint64 milliseconds) {
    leftOpenMilliseconds_ = milliseconds;
    return *this;
}

ModalDriver& ModalDriver::then(Answer answer) {
    answers_.push_back(std::move(answer));
    return *this;
}

ModalDriver& ModalDriver::thenAccept() {
    return then([](QWidget* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            QAbstractButton* button = box->defaultButton();
            if (!button && !box->buttons().isEmpty()) {
                button = box->buttons().first();
            }
            if (button) {
                button->click();
                return;
            }
        }
        if (auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("okButton"))) {
            ok->click();
            return;
        }
        dialog->close();
    });
}

ModalDriver& ModalDriver::thenPassword(const QString& text) {
    return then([text](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("passwordField"))->setText(text);
        dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
}

ModalDriver& ModalDriver::thenNo() {
    return then([](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (QAbstractButton* no = box ? box->button(QMessageBox::No) : nullptr) {
            no->click();
        } else {
            dialog->close();
        }
    });
}

ModalDriver& ModalDriver::thenButton(const QString& text) {
    return then([text](QWidget* dialog) {
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            if (button->text() == text) {
                button->click();
                return;
            }
        }
        dialog->close();
    });
}

ModalDriver& ModalDriver::thenEscape() {
    return then([](QWidget* dialog) {
        if (auto* asDialog = qobject_cast<QDialog*>(dialog)) {
            asDialog->reject();
        } else {
            dialog->close();
        }
    });
}

ModalDriver& ModalDriver::thenCloseBox() {
    return then([](QWidget* dialog) {
        QCloseEvent close;
        QApplication::sendEvent(dialog, &close);
    });
}

namespace {

ModalDriver::Answer chooseFileIn(const QString& path, const QString& filter, QStringList* filters,
                                 QString* offered) {
    return [path, filter, filters, offered](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (!dialog) {
            widget->close();
            return;
        }
        // The dialog leaves its file-name field as it is while the field has the keyboard
        // focus, and the dialog may already be active (the field focused) when this answer
        // runs, as on a loaded machine: the field gives up the focus so that either way the
        // file is chosen.
        if (QWidget* focused = dialog->focusWidget()) {
            focused->clearFocus();
        }
        if (filters) {
            *filters = dialog->nameFilters();
        }
        if (offered && !dialog->selectedFiles().isEmpty()) {
            *offered = dialog->selectedFiles().first();
        }
        if (!filter.isEmpty()) {
            dialog->selectNameFilter(filter);
        }
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, as its OK button does
    };
}

}  // namespace

ModalDriver::Answer chooseFile(const QString& path, QStringList* filters) {
    return chooseFileIn(path, QString(), filters, nullptr);
}

ModalDriver::Answer chooseFile(const QString& path, const QString& filter, QString* offered) {
    return chooseFileIn(path, filter, nullptr, offered);
}
