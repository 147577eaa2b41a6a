/*
 * Finds barcodes in still images and video frames by giving ZXing an 8-bit brightness view of the
 * pixels. When a frame's format has directly addressable Y samples, it is mapped and read in
 * place, without a conversion. Other formats, and frames that cannot be mapped, go through
 * toImage() and the QImage overload, which converts to greyscale first. Both routes end in read(),
 * which turns ZXing's results into a DetectionReport.
 */
#include "platform/barcode_frame_decoder.h"

#include <QImage>
#include <QVideoFrame>
#include <QVideoFrameFormat>

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <optional>

namespace {

struct LumaLayout
{
    int offset;      // byte of the first Y sample within a pixel
    int pixelStride; // bytes from one Y sample to the next
};

// Where the Y samples sit in plane 0 of the YUV formats, or nothing for the rest.
std::optional<LumaLayout> lumaLayout(QVideoFrameFormat::PixelFormat format)
{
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
        return LumaLayout{0, 1};
    case QVideoFrameFormat::Format_YUYV:
        return LumaLayout{0, 2};
    // The bytes run U Y V Y, so brightness sits at bytes 1, 3, 5 and so on: offset 1, stride 2.
    case QVideoFrameFormat::Format_UYVY:
        return LumaLayout{1, 2};
    case QVideoFrameFormat::Format_AYUV:
    case QVideoFrameFormat::Format_AYUV_Premultiplied:
        return LumaLayout{1, 4};
    // 16-bit little-endian samples, most significant bits used: the high byte is enough.
    case QVideoFrameFormat::Format_Y16:
    case QVideoFrameFormat::Format_P010:
    case QVideoFrameFormat::Format_P016:
        return LumaLayout{1, 2};
    default:
        return std::nullopt;
    }
}

DetectionReport read(const ZXing::ImageView &view)
{
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::Any);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    hints.setTryDownscale(true);

    DetectionReport report;
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
        DetectedBarcode barcode;
        // A barcode with binary content still gets its entry in the report, but with its text left
        // unset.
        if (result.contentType() != ZXing::ContentType::Binary)
            barcode.text = QString::fromStdString(result.text());
        report.append(std::move(barcode));
    }
    return report;
}

} // namespace

namespace BarcodeFrameDecoder {

DetectionReport decode(const QImage &image)
{
    if (image.isNull())
        return {};
    // Kept in a named variable because ImageView only points at the pixels. The row length is
    // passed along since rows can be padded: 101 grey pixels normally take 104 bytes.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    return read(ZXing::ImageView(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                 int(grey.bytesPerLine())));
}

DetectionReport decode(const QVideoFrame &frame)
{
    if (!frame.isValid())
        return {};
    const std::optional<LumaLayout> layout = lumaLayout(frame.pixelFormat());
    if (!layout)
        return decode(frame.toImage());

    // map() is not const, so it is called on a copy, which shares the frame's buffer rather than
    // duplicating the pixels.
    QVideoFrame mapped(frame);
    if (!mapped.map(QVideoFrame::ReadOnly))
        return decode(frame.toImage());
    const DetectionReport report =
        read(ZXing::ImageView(mapped.bits(0) + layout->offset, mapped.width(), mapped.height(), ZXing::ImageFormat::Lum,
                              mapped.bytesPerLine(0), layout->pixelStride));
    // Only after read() has returned: the view points into the mapped memory, while the report
    // holds its own strings.
    mapped.unmap();
    return report;
}

} // namespace BarcodeFrameDecoder
