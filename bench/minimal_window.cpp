// The yardstick for start-up time and memory: the least a Qt Widgets
// program does to show a window of the calculator's size with one line of
// text. The label sits in a layout, as text in any real window does, so
// its font is loaded while the window is laid out, before it is mapped,
// just as the calculator loads its fonts while building its controls.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal Qt window"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Ovrik Sound file size calculator")));
    window.setFixedSize(321, 297);
    window.show();
    return QApplication::exec();
}
