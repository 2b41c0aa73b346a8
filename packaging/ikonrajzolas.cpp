// Renders the program's icon (SVG) into a square PNG of the given size, for the
// icon theme sizes of the installation.
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = QCoreApplication::arguments();
    bool ok = false;
    const int meret = a.size() == 4 ? a[2].toInt(&ok) : 0;
    if (!ok || meret < 1) {
        std::fputs("használat: ikonrajzolas IKON.svg MÉRET KIMENET.png\n", stderr);
        return 2;
    }
    QSvgRenderer svg(a[1]);
    if (!svg.isValid()) {
        std::fprintf(stderr, "nem olvasható SVG: %s\n", qPrintable(a[1]));
        return 1;
    }
    QImage kep(meret, meret, QImage::Format_ARGB32_Premultiplied);
    kep.fill(Qt::transparent);
    {
        QPainter p(&kep);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        svg.render(&p, QRectF(0, 0, meret, meret));
    }
    if (!kep.save(a[3], "PNG")) {
        std::fprintf(stderr, "nem írható: %s\n", qPrintable(a[3]));
        return 1;
    }
    return 0;
}
