#pragma once

namespace wc {

// Hands the memory the heap keeps from freed blocks back to the system, for work that frees many
// large blocks at once (the grid's ranking of a column for a sort or a grouping). glibc keeps
// freed blocks below its mapping threshold, which rises with the blocks freed; the heaps of other
// systems give back large freed blocks themselves, and there it does nothing.
void giveBackFreedMemory();

} // namespace wc
