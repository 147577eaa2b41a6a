#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// One code found in a camera picture. A code whose content is not text (raw
// binary data) has no text; an empty text is still a text.
struct DetectedBarcode
{
    std::optional<QString> text;

    bool operator==(const DetectedBarcode &) const = default;
};

// Everything found in one camera picture, in the order the decoder reported it.
using DetectionReport = QList<DetectedBarcode>;

Q_DECLARE_METATYPE(DetectedBarcode)
