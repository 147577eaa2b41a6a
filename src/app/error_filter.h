#pragma once

#include <QString>
#include <QtGlobal>

// Drops the toolkit's two known keyboard reports that are noise at a scanning
// station; every other message goes unchanged to the handler installed before.
namespace ErrorFilter {

bool drops(const QString &message);
void install();

} // namespace ErrorFilter
