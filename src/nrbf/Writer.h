#pragma once
// Writes a Graph as the .NET BinaryFormatter writes the same object graph: root first,
// then referenced objects in the order they were first referenced, value types inline,
// full class metadata once per class and ClassWithId after that, nulls in arrays folded
// into runs, and object ids handed out by the formatter's own counting.

#include "nrbf/Graph.h"
#include "nrbf/Result.h"

#include <cstdint>
#include <vector>

namespace Nabtopia::Nrbf {

// Fails only on a graph that no stream can express (a dangling node index, an item that
// does not fit its array's type).
Result<std::vector<uint8_t>> Write(const Graph& graph);

}  // namespace Nabtopia::Nrbf
