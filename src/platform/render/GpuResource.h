#pragma once
// GL names that belong to a CPU-side resource (mesh, texture, render target). The
// resource may outlive the GL context or be used by a later one, so each handle
// remembers which device made it: a stale handle is simply made again.

#include <cstdint>

namespace Nabtopia::Platform {

struct GpuHandle {
    uint64_t device = 0;     // id of the GL device that made the names; 0 = none
    uint64_t version = 0;    // resource version the names hold
    uint32_t names[4] = {};  // meaning depends on the resource kind
};

enum class GpuKind { Mesh, Texture, RenderTarget };

// A GL device that takes names back for deletion on its own thread and context.
class GpuReleaseSink {
public:
    virtual ~GpuReleaseSink() = default;
    virtual void QueueRelease(GpuKind kind, const GpuHandle& handle) = 0;
};
// Returns the device's id (never 0); unregister before the context goes.
uint64_t RegisterGpuDevice(GpuReleaseSink* sink);
void UnregisterGpuDevice(uint64_t id);

// Hands the names back to the device that made them, if it still exists; GL objects
// of a destroyed context went with it.
void ReleaseGpuHandle(GpuKind kind, GpuHandle& handle);

}  // namespace Nabtopia::Platform
