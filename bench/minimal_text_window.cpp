// A second reference for start-up time and memory: the minimal window with one line of text,
// which is what reading the font configuration and opening a face cost any Qt program.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel w(QStringLiteral("Tavrel"));
    w.resize(300, 300);
    w.show();
    return app.exec();
}
