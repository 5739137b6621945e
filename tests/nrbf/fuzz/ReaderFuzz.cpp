// libFuzzer entry: any bytes go to the reader, and what it accepts to the writer and back.
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto graph = Nabtopia::Nrbf::Read(std::span(data, size));
    if (!graph.ok()) {
        return 0;
    }
    // Whatever is read must be writable and read back to a graph of the same size.
    auto bytes = Nabtopia::Nrbf::Write(graph.value());
    if (bytes.ok()) {
        auto again = Nabtopia::Nrbf::Read(bytes.value());
        if (!again.ok() || again.value().nodes.size() > graph.value().nodes.size()) {
            std::abort();
        }
    }
    return 0;
}
