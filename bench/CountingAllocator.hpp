#pragma once

// Heap allocations made by the whole process so far: the benchmark executable
// replaces the global operator new to count them.
long long AllocationCount();
