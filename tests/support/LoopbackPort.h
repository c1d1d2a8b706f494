#pragma once

#include <QtGlobal>

namespace wc::test {

// A loopback port that nothing listens on: bound once for a free number, then closed. Throws
// when none can be had.
quint16 freeLoopbackPort();

} // namespace wc::test
