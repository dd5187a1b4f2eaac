// The reference for start-up time and memory: the least a Qt Widgets program can show.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget w;
    w.resize(300, 300);
    w.show();
    return app.exec();
}
