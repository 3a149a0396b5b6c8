#pragma once

#include "platform/Streams.h"

// The tagged integers and texts, and the counted byte blocks, of table streams. Readers throw EReadError.
namespace salvent {

void WriteEncodedInt(QIODevice& stream, int value);
int ReadEncodedInt(QIODevice& stream);

void WriteEncodedText(QIODevice& stream, const QString& text);
QString ReadEncodedText(QIODevice& stream);

/// A 32-bit length, then the bytes.
void WriteBlock(QIODevice& stream, QByteArrayView bytes);
QByteArray ReadBlock(QIODevice& stream);

}  // namespace salvent
