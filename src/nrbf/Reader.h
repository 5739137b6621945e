#pragma once
// Reads a serialization stream of one object graph into a neutral Graph. Any damage
// (truncation, unknown records, lengths past the end, dangling or mistyped references)
// is reported as a DecodeError naming what is wrong and at which byte offset.

#include "nrbf/Graph.h"
#include "nrbf/Result.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace Nabtopia::Nrbf {

// What reading may hold in memory, unless told otherwise: kBytesPerInputByte times the
// stream's size, at least kMinMemory and never more than kMaxMemory. A real save takes
// about 10 bytes of graph per byte of stream.
inline constexpr size_t kBytesPerInputByte = 32;
inline constexpr size_t kMinMemory = size_t{4} << 20;
inline constexpr size_t kMaxMemory = size_t{256} << 20;
size_t MemoryBudget(size_t streamBytes);

struct ReaderOptions {
    size_t maxDepth = 64;  // nesting of inline values
    // Bytes the graph may take (nodes, member and item values, texts, names); 0: the
    // budget for the stream's size. Beyond it the stream is refused, so a few bytes of
    // null runs or tiny records cannot claim gigabytes.
    size_t maxMemory = 0;
    // Class records written without member types still hold their primitive members raw,
    // so reading them needs the types from elsewhere: this returns them for a class (or
    // nothing when unknown, and then every member must be a record).
    std::function<std::vector<TypeRef>(const ClassLayout&)> untypedMembers;
};

// Bytes after the end record are damage too: a stream is refused unless it ends there.
Result<Graph> Read(std::span<const uint8_t> bytes, const ReaderOptions& options = {});

// The memory the last Read on this thread charged to its budget (for measurements).
size_t LastReadMemory();

}  // namespace Nabtopia::Nrbf
