#pragma once
// The program's small pictures, decoded when the program is built (see buildtools/).
#include <QImage>
#include <QImageReader>
#include <QString>

// A PNG picture as the program reads it: by Qt's own PNG reader, the format named and not
// detected (detection, even with a named format, asks every image format plugin first, loading
// each). The build step decodes the built-in pictures with it too.
inline QImage readPngImage(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

struct RawPicture {
    const char16_t* path; // the resource path, ":/img/<name>.png"
    int width, height, bytesPerLine, format;
    double devicePixelRatio; // from an "@2x"-style name, as the reader sets it
    const unsigned char* bits;
    int colourCount;
    const unsigned* colours;
};

extern const RawPicture kRawPictures[];
extern const int kRawPictureCount;

// The picture at `path` as Qt's PNG reader gives it, without decoding; a null image when it is
// not among the small pictures built in.
QImage builtInPicture(const QString& path);
