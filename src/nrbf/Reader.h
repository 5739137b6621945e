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

struct ReaderOptions {
    size_t maxDepth = 64;  // nesting of inline values
    // Array items (nulls included) over the whole stream. 0: 64K or 16 per input byte,
    // whichever is larger, so a few bytes of null runs cannot claim gigabytes.
    size_t maxItems = 0;
    // Class records written without member types still hold their primitive members raw,
    // so reading them needs the types from elsewhere: this returns them for a class (or
    // nothing when unknown, and then every member must be a record).
    std::function<std::vector<TypeRef>(const ClassLayout&)> untypedMembers;
};

Result<Graph> Read(std::span<const uint8_t> bytes, const ReaderOptions& options = {});

}  // namespace Nabtopia::Nrbf
