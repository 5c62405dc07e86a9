// The yardstick for start-up time and memory: the least a Qt Widgets
// program can do to show a window of the calculator's size with one line
// of text, so that it loads fonts as the calculator does.
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("Ovrik Sound file size calculator"));
    window.setWindowTitle(QStringLiteral("Minimal Qt window"));
    window.setFixedSize(321, 297);
    window.show();
    return QApplication::exec();
}
