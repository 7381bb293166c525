// The start-up floor: an empty main window of the program's size, shown and then closed at its
// first paint when ZACHET_EXIT_AT_FIRST_PAINT is set, as the program itself does.

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMetaObject>

namespace {

class QuitAfterPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                      Qt::QueuedConnection);
            watched->removeEventFilter(this);
        }
        return false;
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(1014, 704);
    if (!qEnvironmentVariableIsEmpty("ZACHET_EXIT_AT_FIRST_PAINT")) {
        window.installEventFilter(new QuitAfterPaint(&window));
    }
    window.show();
    return application.exec();
}
