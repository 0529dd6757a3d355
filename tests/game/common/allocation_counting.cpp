// The game suite counts heap allocations with the engine suite's counter: this brings its replacement
// of the global allocation functions into the game test binary.
#include "engine/allocation_counter.cpp"
