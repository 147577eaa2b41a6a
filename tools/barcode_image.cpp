// Prints a text as a Code 128 barcode into a PNG, for the plant's acknowledgement label:
//   barcode_image TEXT OUT.png
// Made with the ZXing writer the application already links; the bars are 3 pixels wide so
// that a print at 300 dpi keeps them readable, with the quiet zone the standard asks for.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: barcode_image TEXT OUT.png\n");
        return 2;
    }
    const QString text = QString::fromLocal8Bit(argv[1]);
    const ZXing::BitMatrix bars =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat::Code128).setMargin(0).encode(text.toStdString(), 0, 1);
    constexpr int module = 3, quiet = 10 * module, barHeight = 120, textHeight = 40;
    QImage image(bars.width() * module + 2 * quiet, barHeight + textHeight + 2 * quiet, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int x = 0; x < bars.width(); ++x)
        if (bars.get(x, 0))
            painter.fillRect(quiet + x * module, quiet, module, barHeight, Qt::black);
    QFont font = painter.font();
    font.setPixelSize(28);
    painter.setFont(font);
    painter.drawText(QRect(0, quiet + barHeight + 4, image.width(), textHeight), Qt::AlignCenter, text);
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
