#include "camera/barcode_frame_decoder.h"

#include <QImage>
#include <QVideoFrame>
#include <QVideoFrameFormat>

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>
#include <ZXing/ZXVersion.h>

#include <optional>

namespace {

// ZXing 2 names the four-byte formats by their alpha byte and the options ReaderOptions;
// Debian 12's ZXing 1.4 has only the older names, which ZXing 2 deprecates.
#if ZXING_VERSION_MAJOR >= 2
constexpr ZXing::ImageFormat kXRGB = ZXing::ImageFormat::ARGB;
constexpr ZXing::ImageFormat kBGRX = ZXing::ImageFormat::BGRA;
constexpr ZXing::ImageFormat kXBGR = ZXing::ImageFormat::ABGR;
constexpr ZXing::ImageFormat kRGBX = ZXing::ImageFormat::RGBA;
using ReaderOptions = ZXing::ReaderOptions;
#else
constexpr ZXing::ImageFormat kXRGB = ZXing::ImageFormat::XRGB;
constexpr ZXing::ImageFormat kBGRX = ZXing::ImageFormat::BGRX;
constexpr ZXing::ImageFormat kXBGR = ZXing::ImageFormat::XBGR;
constexpr ZXing::ImageFormat kRGBX = ZXing::ImageFormat::RGBX;
using ReaderOptions = ZXing::DecodeHints;
#endif

// Tells ZXing how to step through plane 0: pixel x of a row starts at offset + x * pixelStride.
struct PlaneLayout
{
    ZXing::ImageFormat format;
    int offset;      // byte of the first sample within a pixel of plane 0
    int pixelStride; // bytes from one pixel to the next
};

// How plane 0 of a frame can be read without conversion: the luminance samples
// of the YUV formats, the whole pixel of the 32-bit RGB ones; nothing for the rest.
std::optional<PlaneLayout> directLayout(QVideoFrameFormat::PixelFormat format)
{
    using ZXing::ImageFormat;
    switch (format) {
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_YUV422P:
    case QVideoFrameFormat::Format_YV12:
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21:
    case QVideoFrameFormat::Format_IMC1:
    case QVideoFrameFormat::Format_IMC2:
    case QVideoFrameFormat::Format_IMC3:
    case QVideoFrameFormat::Format_IMC4:
    case QVideoFrameFormat::Format_Y8:
        return PlaneLayout{ImageFormat::Lum, 0, 1};
    case QVideoFrameFormat::Format_YUYV:
        return PlaneLayout{ImageFormat::Lum, 0, 2};
    case QVideoFrameFormat::Format_UYVY:
        return PlaneLayout{ImageFormat::Lum, 1, 2};
    case QVideoFrameFormat::Format_AYUV:
    case QVideoFrameFormat::Format_AYUV_Premultiplied:
        return PlaneLayout{ImageFormat::Lum, 1, 4};
    // 16-bit little-endian samples using the most significant bits: the high byte is enough.
    case QVideoFrameFormat::Format_Y16:
    case QVideoFrameFormat::Format_P010:
    case QVideoFrameFormat::Format_P016:
        return PlaneLayout{ImageFormat::Lum, 1, 2};
    // Named by byte order; alpha is ignored.
    case QVideoFrameFormat::Format_ARGB8888:
    case QVideoFrameFormat::Format_ARGB8888_Premultiplied:
    case QVideoFrameFormat::Format_XRGB8888:
        return PlaneLayout{kXRGB, 0, 4};
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRA8888_Premultiplied:
    case QVideoFrameFormat::Format_BGRX8888:
        return PlaneLayout{kBGRX, 0, 4};
    case QVideoFrameFormat::Format_ABGR8888:
    case QVideoFrameFormat::Format_XBGR8888:
        return PlaneLayout{kXBGR, 0, 4};
    case QVideoFrameFormat::Format_RGBA8888:
    case QVideoFrameFormat::Format_RGBX8888:
        return PlaneLayout{kRGBX, 0, 4};
    default:
        return std::nullopt;
    }
}

DetectionReport read(const ZXing::ImageView &view)
{
    ReaderOptions hints;
    hints.setFormats(ZXing::BarcodeFormat::Any);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    hints.setTryDownscale(true);

    DetectionReport report;
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
        DetectedBarcode barcode;
        if (result.contentType() != ZXing::ContentType::Binary)
            barcode.text = QString::fromStdString(result.text());
        report.append(std::move(barcode));
    }
    return report;
}

} // namespace

namespace BarcodeFrameDecoder {

bool readsDirectly(QVideoFrameFormat::PixelFormat format)
{
    return directLayout(format).has_value();
}

DetectionReport decode(const QImage &image)
{
    if (image.isNull())
        return {};
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // The row length is passed explicitly because QImage pads rows to 4 bytes: a grey image 638
    // pixels wide has rows of 640 bytes.
    return read(ZXing::ImageView(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                 int(grey.bytesPerLine())));
}

DetectionReport decode(const QVideoFrame &frame)
{
    if (!frame.isValid())
        return {};
    const std::optional<PlaneLayout> layout = directLayout(frame.pixelFormat());
    if (!layout)
        return decode(frame.toImage());

    // Mapping is not a const operation, so it is done on a copy, which shares the frame's buffer
    // rather than duplicating the pixels.
    QVideoFrame mapped(frame);
    if (!mapped.map(QVideoFrame::ReadOnly))
        return decode(frame.toImage());
    // The view only points into the mapped memory, so the whole report must be built before unmap;
    // its texts are copies and outlast it.
    const DetectionReport report =
        read(ZXing::ImageView(mapped.bits(0) + layout->offset, mapped.width(), mapped.height(), layout->format,
                              mapped.bytesPerLine(0), layout->pixelStride));
    mapped.unmap();
    return report;
}

} // namespace BarcodeFrameDecoder
