/*
 * Exercises barcode scanning from drawn pictures up to the scanner screen. Test codes are drawn as
 * images, repacked as camera frames in various pixel formats and given to the decoder directly or
 * through a video sink and the camera view. The screen state is driven separately, through its
 * detection handler or the callbacks of a fake camera, and is expected to emit its finished signal
 * at most once. A last test loads the real QML screen on a stack, ends it by a code or by the back
 * button, and requires that no warnings were logged. One station object is created before the
 * tests and stays alive through them.
 */
#include "test_access.h"
#include "test_station.h"
#include "camera/barcode_frame_decoder.h"
#include "camera/camera_barcode_view.h"
#include "camera/camera_system.h"
#include "camera/qr_scanner_screen_state.h"
#include "platform/late_module.h"

#include <QBuffer>
#include <QImage>
#include <QMediaDevices>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>
#include <QtTest>

#define ZX_USE_UTF8
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <optional>

// The data tables below carry these types as columns, so QTest has to store them and hand them
// back by their meta type.
Q_DECLARE_METATYPE(ZXing::BarcodeFormat)
Q_DECLARE_METATYPE(ZXing::CharacterSet)
Q_DECLARE_METATYPE(QVideoFrameFormat::PixelFormat)
Q_DECLARE_METATYPE(QList<DetectionReport>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

DetectedBarcode code(const QString &text)
{
    return DetectedBarcode{text};
}
// A code that was found but yields no text. This differs from code(""), whose text is present and
// empty: the first does not close the screen, the second does.
const DetectedBarcode noText{std::nullopt};

// A code on a white picture of odd width, so row padding differs from the width.
QImage codeImage(const std::string &content, ZXing::BarcodeFormat format,
                 ZXing::CharacterSet encoding = ZXing::CharacterSet::UTF8)
{
    // A linear code needs width more than height, so it is asked for at 240 by 80 instead of 240
    // by 240. Drawn from (41, 30), a 240 by 240 matrix ends at column 280 and row 269, inside the
    // 333 by 301 picture. A larger matrix or offset needs a larger picture too.
    const bool linear = format == ZXing::BarcodeFormat::Code128;
    const ZXing::BitMatrix matrix =
        ZXing::MultiFormatWriter(format).setEncoding(encoding).setMargin(4).encode(content, 240, linear ? 80 : 240);
    QImage image(333, 301, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            if (matrix.get(x, y))
                image.setPixel(x + 41, y + 30, qRgb(0, 0, 0));
    return image;
}

// The grey picture as a camera frame: luminance as is, neutral chroma.
QVideoFrame cameraFrame(const QImage &image, QVideoFrameFormat::PixelFormat pixelFormat)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    QVideoFrame frame(QVideoFrameFormat(grey.size(), pixelFormat));
    // The plane pointers, row lengths and byte counts used below are valid only while the frame is
    // mapped, so both ways out of this function unmap it first.
    frame.map(QVideoFrame::WriteOnly);
    if (pixelFormat == QVideoFrameFormat::Format_Jpeg) {
        QBuffer jpeg;
        jpeg.open(QIODevice::WriteOnly);
        grey.save(&jpeg, "JPG", 95);
        // The plane has a fixed size that the compressed picture rarely fills. Zeroing it first
        // gives the bytes after the JPEG data a defined value, and the min keeps the copy inside
        // the plane.
        memset(frame.bits(0), 0, frame.mappedBytes(0));
        memcpy(frame.bits(0), jpeg.data().constData(), std::min<qsizetype>(jpeg.size(), frame.mappedBytes(0)));
        frame.unmap();
        return frame;
    }
    const bool tenBit = pixelFormat == QVideoFrameFormat::Format_YUV420P10;
    const bool wide = tenBit || pixelFormat == QVideoFrameFormat::Format_P010;
    // Planes after the first hold chroma, and the middle value means no colour. That is 128 in
    // eight bits and 512 in ten. P010 keeps its ten bits at the top of a 16-bit word, so 512
    // shifted left by 6 gives 0x8000. U and V get the same value, so their order does not matter.
    // Formats with one plane skip this loop, and packed ones get their chroma in the switch below.
    for (int plane = 1; plane < frame.planeCount(); ++plane) {
        if (!wide) {
            memset(frame.bits(plane), 128, frame.mappedBytes(plane));
            continue;
        }
        auto *samples = reinterpret_cast<quint16 *>(frame.bits(plane));
        std::fill(samples, samples + frame.mappedBytes(plane) / 2, quint16(tenBit ? 512 : 0x8000));
    }
    for (int y = 0; y < grey.height(); ++y) {
        // Rows are stepped by the frame's own line length, which may include padding; stepping by
        // the 333 pixel width would skew the picture.
        uchar *row = frame.bits(0) + y * frame.bytesPerLine(0);
        auto *wideRow = reinterpret_cast<quint16 *>(row);
        const uchar *luma = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            const uchar l = luma[x];
            // YUYV and UYVY interleave luminance with chroma, two bytes per pixel. For x = 3, YUYV
            // puts luminance in byte 6 and chroma in byte 7, and UYVY the other way round.
            switch (pixelFormat) {
            case QVideoFrameFormat::Format_YUYV:
                row[2 * x] = l;
                row[2 * x + 1] = 128;
                break;
            case QVideoFrameFormat::Format_UYVY:
                row[2 * x] = 128;
                row[2 * x + 1] = l;
                break;
            case QVideoFrameFormat::Format_P010:
                // A luminance of 200 becomes 51200 here, which is the ten-bit value 800 held in
                // the upper bits. YUV420P10 below stores the same 800 in the lower bits, as 200
                // shifted left by 2.
                wideRow[x] = quint16(l << 8);
                break;
            case QVideoFrameFormat::Format_YUV420P10:
                wideRow[x] = quint16(l << 2);
                break;
            case QVideoFrameFormat::Format_BGRA8888:
                // The three colour bytes are equal because the picture is grey. Only the place of
                // the opaque alpha byte differs: last in BGRA, first in ARGB.
                std::fill_n(row + 4 * x, 3, l);
                row[4 * x + 3] = 255;
                break;
            case QVideoFrameFormat::Format_ARGB8888:
                row[4 * x] = 255;
                std::fill_n(row + 4 * x + 1, 3, l);
                break;
            default:
                // The remaining formats have a first plane of plain eight-bit luminance, one byte
                // per pixel.
                row[x] = l;
            }
        }
    }
    frame.unmap();
    return frame;
}

// A camera whose state and pictures the test makes.
struct FakeCameraSystem : CameraSystem
{
    // Both callbacks are empty until openCamera stores them, and calling an empty std::function
    // throws. A test must therefore hand this object to a screen state before it calls either one.
    std::function<void()> availableChanged;
    std::function<void(const DetectionReport &)> detected;
    bool available = false;
    // Kept here and not in the reader, because the reader belongs to whoever opened the camera and
    // may be gone when the test looks.
    bool disposed = false;
    QObject *sink = nullptr;

    struct Reader : CameraReader
    {
        // A plain reference, so the fake camera must outlive its reader. Tests declare the camera
        // before the state that uses it, and locals are destroyed in reverse order.
        FakeCameraSystem &camera;
        explicit Reader(FakeCameraSystem &system) : camera(system) {}
        bool available() const override { return camera.available; }
        QObject *videoSink() const override { return camera.sink; }
        void setVideoSink(QObject *videoSink) override { camera.sink = videoSink; }
        void dispose() override { camera.disposed = true; }
    };

    std::unique_ptr<CameraReader> openCamera(std::function<void()> changed,
                                             std::function<void(const DetectionReport &)> found) override
    {
        availableChanged = std::move(changed);
        detected = std::move(found);
        return std::make_unique<Reader>(*this);
    }
};

// Global because a Qt message handler is a bare function pointer and cannot carry state. It has to
// be cleared before each use.
QStringList warnings;
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Messages are collected and not passed on, so nothing is printed while this handler is
    // installed.
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings << message;
}

} // namespace

class TestQrScanner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        _station = std::make_unique<TestStation>();
    }
    void cleanupTestCase()
    {
        _station.reset();
    }

    void handleDetectionClosesOnceWithTheFirstText_data()
    {
        QTest::addColumn<QList<DetectionReport>>("reports");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("result");

        QTest::newRow("several codes") << QList<DetectionReport>{{code("first"), code("second")}} << true << "first";
        // The first code of a report decides. When it has no text the whole report is passed over,
        // even though a later code in it could be read; the next row shows that a following report
        // still counts.
        QTest::newRow("first without text") << QList<DetectionReport>{{noText, code("later")}} << false << "";
        QTest::newRow("first without text, then a code")
            << QList<DetectionReport>{{noText, code("later")}, {code("next")}} << true << "next";
        QTest::newRow("two reports in a row") << QList<DetectionReport>{{code("one")}, {code("two")}} << true << "one";
        // Empty text is a result like any other, so the screen closes with it and does not fall
        // through to "x".
        QTest::newRow("empty text") << QList<DetectionReport>{{code(""), code("x")}} << true << "";
        QTest::newRow("surrounding spaces kept") << QList<DetectionReport>{{code("  a;b  ")}} << true << "  a;b  ";
        QTest::newRow("empty report") << QList<DetectionReport>{{}} << false << "";
        QTest::newRow("empty report, then a code") << QList<DetectionReport>{{}, {code("z")}} << true << "z";
    }
    void handleDetectionClosesOnceWithTheFirstText()
    {
        QFETCH(QList<DetectionReport>, reports);
        QFETCH(bool, closes);
        QFETCH(QString, result);

        QrScannerScreenState state;
        QSignalSpy finished(&state, &QrScannerScreenState::finished);
        for (const DetectionReport &report : reports)
            TestAccess::handleDetection(state, report);

        QCOMPARE(state.hasDetected(), closes);
        // Without a close there is no signal whose arguments could be read, so the row ends here.
        if (!closes) {
            QCOMPARE(finished.count(), 0);
            return;
        }
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QCOMPARE(finished.at(0).at(1).toString(), result);
    }

    void cameraReportsReachTheHandler()
    {
        FakeCameraSystem camera;
        QrScannerScreenState state(&camera, nullptr);
        QSignalSpy finished(&state, &QrScannerScreenState::finished);
        QSignalSpy availableChanged(&state, &QrScannerScreenState::cameraAvailableChanged);
        // The callback carries no value, so the flag must be set first: the state learns the new
        // availability by asking the reader.
        camera.available = true;
        camera.availableChanged();
        QCOMPARE(availableChanged.count(), 1);
        QVERIFY(state.cameraAvailable());
        camera.detected({code("from camera")});
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(1).toString(), QStringLiteral("from camera"));
        // The camera is let go as the screen closes.
        QVERIFY(camera.disposed);
    }

    void withoutTheCameraModuleTheScreenHasNoCamera()
    {
        // A null camera system stands for a missing module. The state must still answer queries,
        // accept a null sink and close with its one signal.
        QrScannerScreenState state(nullptr, nullptr);
        QSignalSpy finished(&state, &QrScannerScreenState::finished);
        QVERIFY(!state.cameraAvailable());
        QCOMPARE(state.videoSink(), nullptr);
        state.setVideoSink(nullptr);
        state.closeWithoutResult();
        QCOMPARE(finished.count(), 1);
    }

    void theCameraModuleIsLoaded()
    {
        QVERIFY(LateModule::load<CameraSystem>(QStringLiteral("ostrevan-camera")));
    }

    void backArrowClosesWithoutResultOnlyOnce()
    {
        QrScannerScreenState state;
        QSignalSpy finished(&state, &QrScannerScreenState::finished);
        state.closeWithoutResult();
        // Late pictures and a second press change nothing.
        TestAccess::handleDetection(state, {code("late")});
        state.closeWithoutResult();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
    }

    void resultThenBackArrowGivesOneResult()
    {
        QrScannerScreenState state;
        QSignalSpy finished(&state, &QrScannerScreenState::finished);
        TestAccess::handleDetection(state, {code("code")});
        state.closeWithoutResult();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), true);
    }

    void cameraAvailabilityFollowsTheDevices()
    {
        QrScannerScreenState state;
        // Compared with the machine's own devices, not a fixed value, so the test holds with or
        // without a camera attached.
        QCOMPARE(state.cameraAvailable(), !QMediaDevices::defaultVideoInput().isNull());
        state.setVideoSink(nullptr);
        state.closeWithoutResult();
    }

    void cameraViewDecodesOnOneWorkerAndReportsOnTheUiThread()
    {
        CameraBarcodeView view;
        QVideoSink sink;
        view.setVideoSink(&sink);
        QList<QThread *> threads;
        connect(&view, &CameraBarcodeView::detected, this, [&threads] { threads << QThread::currentThread(); });
        QSignalSpy detected(&view, &CameraBarcodeView::detected);

        // The sink ignores a frame equal to its current one, so every picture is new.
        const QImage image = codeImage("SN1", ZXing::BarcodeFormat::QRCode);
        auto picture = [&image] { return cameraFrame(image, QVideoFrameFormat::Format_NV12); };

        // Frames arriving while the worker decodes the first are dropped, not queued.
        for (int i = 0; i < 4; ++i)
            sink.setVideoFrame(picture());
        // No event loop has run since the frames were set, so a worker's report cannot have
        // arrived yet. A count above zero would mean that setVideoFrame decodes in place and
        // blocks its caller.
        QCOMPARE(detected.count(), 0);
        QTRY_COMPARE(detected.count(), 1);
        QCOMPARE(detected.at(0).at(0).value<DetectionReport>(), DetectionReport{code("SN1")});
        QCOMPARE(threads, QList<QThread *>{QThread::currentThread()});

        // The worker is free again for the next picture.
        sink.setVideoFrame(picture());
        QTRY_COMPARE(detected.count(), 2);

        // Released: further pictures start no decoding.
        view.dispose();
        QCOMPARE(view.videoSink(), nullptr);
        sink.setVideoFrame(picture());
        QCoreApplication::processEvents();
        QCOMPARE(detected.count(), 2);
    }

    void decoderReadsCodes_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<ZXing::BarcodeFormat>("format");
        QTest::addColumn<ZXing::CharacterSet>("encoding");
        QTest::addColumn<std::optional<QString>>("text");

        // The last letter lies outside Latin-1, so this row also checks that UTF-8 survives both
        // writing and reading.
        const QString label = QStringLiteral("A1;B2;C3;SN12345;ORD678;Ț");
        QTest::newRow("qr label") << label << ZXing::BarcodeFormat::QRCode << ZXing::CharacterSet::UTF8
                                  << std::optional<QString>(label);
        QTest::newRow("code 128") << "SN12345" << ZXing::BarcodeFormat::Code128 << ZXing::CharacterSet::Unknown
                                  << std::optional<QString>("SN12345");
        QTest::newRow("data matrix") << "ORD678" << ZXing::BarcodeFormat::DataMatrix << ZXing::CharacterSet::Unknown
                                     << std::optional<QString>("ORD678");
        // The length is passed explicitly because the content ends in a zero byte, which would
        // otherwise be taken as the end of the string. The expected report still holds one code,
        // just without text.
        QTest::newRow("binary content has no text")
            << QString::fromLatin1("\x01\x02\xff\xfe\x80\x00", 6) << ZXing::BarcodeFormat::QRCode
            << ZXing::CharacterSet::BINARY << std::optional<QString>();
    }
    void decoderReadsCodes()
    {
        QFETCH(QString, content);
        QFETCH(ZXing::BarcodeFormat, format);
        QFETCH(ZXing::CharacterSet, encoding);
        QFETCH(std::optional<QString>, text);

        // Binary content was built with fromLatin1, so toLatin1 gives back the same bytes. Going
        // through UTF-8 would turn 0xff into two bytes and change what is encoded.
        const std::string bytes =
            encoding == ZXing::CharacterSet::BINARY ? content.toLatin1().toStdString() : content.toStdString();
        const DetectionReport report = BarcodeFrameDecoder::decode(codeImage(bytes, format, encoding));
        QCOMPARE(report, DetectionReport{DetectedBarcode{text}});
    }

    void decoderReadsCameraFrames_data()
    {
        QTest::addColumn<QVideoFrameFormat::PixelFormat>("pixelFormat");
        QTest::newRow("NV12") << QVideoFrameFormat::Format_NV12;
        QTest::newRow("NV21") << QVideoFrameFormat::Format_NV21;
        QTest::newRow("YUV420P") << QVideoFrameFormat::Format_YUV420P;
        QTest::newRow("YUYV") << QVideoFrameFormat::Format_YUYV;
        QTest::newRow("UYVY") << QVideoFrameFormat::Format_UYVY;
        QTest::newRow("Y8") << QVideoFrameFormat::Format_Y8;
        QTest::newRow("P010") << QVideoFrameFormat::Format_P010;
        QTest::newRow("BGRA") << QVideoFrameFormat::Format_BGRA8888;
        QTest::newRow("ARGB") << QVideoFrameFormat::Format_ARGB8888;
        QTest::newRow("JPEG through an image") << QVideoFrameFormat::Format_Jpeg;
    }
    void decoderReadsCameraFrames()
    {
        QFETCH(QVideoFrameFormat::PixelFormat, pixelFormat);
        const QImage image = codeImage("1;2;3;SN1;ORD1;x", ZXing::BarcodeFormat::QRCode);
        QCOMPARE(BarcodeFrameDecoder::decode(cameraFrame(image, pixelFormat)),
                 DetectionReport{code("1;2;3;SN1;ORD1;x")});

        QImage blank(image.size(), QImage::Format_RGB32);
        blank.fill(Qt::white);
        // The painter is a temporary that ends with this statement, so drawing is finished before
        // the image is converted. Printed words without a code must give an empty report, not a
        // code without text.
        QPainter(&blank).drawText(blank.rect(), Qt::AlignCenter, QStringLiteral("SN1 ORD1"));
        QCOMPARE(BarcodeFrameDecoder::decode(cameraFrame(blank, pixelFormat)), DetectionReport{});
    }

    void decoderFindsNothingWithoutCode()
    {
        QImage blank(640, 480, QImage::Format_RGB32);
        blank.fill(Qt::lightGray);
        QCOMPARE(BarcodeFrameDecoder::decode(blank), DetectionReport{});
        QCOMPARE(BarcodeFrameDecoder::decode(QImage()), DetectionReport{});
        QCOMPARE(BarcodeFrameDecoder::decode(QVideoFrame()), DetectionReport{});
    }

    void screenOpensShowsNoCameraAndCloses_data()
    {
        QTest::addColumn<bool>("withCode");
        QTest::newRow("back arrow") << false;
        QTest::newRow("code read") << true;
    }
    void screenOpensShowsNoCameraAndCloses()
    {
        QFETCH(bool, withCode);

        warnings.clear();
        // Installed before the engine exists, so that warnings from loading the QML are caught as
        // well.
        const QtMessageHandler before = qInstallMessageHandler(collectWarnings);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        // The empty initial item makes the stack one deep, so the scanner is the second page and
        // closing it must bring the depth back to 1. The immediate push skips the transition. The
        // URL given with the source serves as its base address and its name in error messages.
        component.setData(R"(
            import QtQuick
            import QtQuick.Controls
            import Ostrevan
            ApplicationWindow {
                width: 800
                height: 600
                property alias stack: stackView
                StackView {
                    id: stackView
                    anchors.fill: parent
                    initialItem: Item {}
                }
                Component {
                    id: qrScreen
                    QrScannerScreen {
                        stack: stackView
                    }
                }
                function openScanner() {
                    return stackView.push(qrScreen, {}, StackView.Immediate)
                }
            }
        )",
                          QUrl(QStringLiteral("qrc:/test/Window.qml")));
        std::unique_ptr<QObject> window(component.create());
        QVERIFY2(window, qPrintable(component.errorString()));
        auto *stack = window->property("stack").value<QQuickItem *>();

        QVariant pageValue;
        // An untyped QML function returns a QVariant to C++, so the page is received as one and
        // then converted.
        QMetaObject::invokeMethod(window.get(), "openScanner", Q_RETURN_ARG(QVariant, pageValue));
        auto *page = pageValue.value<QQuickItem *>();
        QVERIFY(page);
        QCOMPARE(stack->property("depth").toInt(), 2);
        // The page is known here only as a QQuickItem, which has no such signal at compile time,
        // so the spy looks it up by its text signature.
        QSignalSpy finished(page, SIGNAL(finished(bool, QString)));

        auto *state = page->findChild<QrScannerScreenState *>();
        QVERIFY(state);
        QVERIFY(state->videoSink());
        auto *noCamera = page->findChild<QQuickItem *>(QStringLiteral("noCamera"));
        QVERIFY(noCamera);
        QCOMPARE(noCamera->isVisible(), !state->cameraAvailable());

        if (withCode) {
            TestAccess::handleDetection(*state, {code("QR text")});
        } else {
            auto *back = page->findChild<QQuickItem *>(QStringLiteral("backButton"));
            QVERIFY(back);
            // Emits the button's signal directly, so the test depends on neither its position nor
            // mouse delivery.
            QMetaObject::invokeMethod(back, "clicked");
        }
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), withCode);
        QCOMPARE(finished.at(0).at(1).toString(), withCode ? QStringLiteral("QR text") : QString());
        QTRY_COMPARE(stack->property("depth").toInt(), 1);

        // The window goes while the handler is still installed, so warnings raised during its
        // destruction count too.
        window.reset();
        qInstallMessageHandler(before);
        QCOMPARE(warnings, QStringList());
    }

private:
    std::unique_ptr<TestStation> _station;
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included after it.
QTEST_MAIN(TestQrScanner)
#include "tst_qr_scanner.moc"
