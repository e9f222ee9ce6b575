#pragma once

namespace edgemark {

// The watcher parses Arena's files every 500 ms; handing the freed memory back to the system
// after every tick and faulting it in again on the next one costs far more than the parse.
// Keeps freed memory with the process where the C library allows it.
void keepFreedMemoryForReuse();

} // namespace edgemark
