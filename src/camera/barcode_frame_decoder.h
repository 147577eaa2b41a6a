#pragma once

#include "camera/detection_report.h"

#include <QVideoFrameFormat>

class QImage;
class QVideoFrame;

// Finds every barcode of any symbology in one picture. Thread-safe: runs on the
// camera's decoding worker.
namespace BarcodeFrameDecoder {

// YUV frames are read through their luminance plane and 32-bit RGB frames as
// they are, without conversion; any other pixel format goes through an image.
DetectionReport decode(const QVideoFrame &frame);
DetectionReport decode(const QImage &image);
// Whether frames of this pixel format are read without a conversion.
bool readsDirectly(QVideoFrameFormat::PixelFormat format);

} // namespace BarcodeFrameDecoder
