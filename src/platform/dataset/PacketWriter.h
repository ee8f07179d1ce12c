#pragma once

#include "platform/dataset/Table.h"

class QIODevice;

namespace ds::packet {

// Writes the data packet of `table` into `sink` in pieces, never holding it
// whole; false when the sink refused bytes.
bool writeXml(const Table &table, QIODevice &sink);

} // namespace ds::packet
