/*
 * Keeps a table of live devices by id under one mutex, so handles can be given back even after
 * their device has unregistered.
 */
#include "platform/render/GpuResource.h"

#include <map>
#include <mutex>

namespace Nabtopia::Platform {

namespace {
std::mutex g_mutex;
std::map<uint64_t, GpuReleaseSink*> g_devices;
uint64_t g_nextId = 1;
}  // namespace

uint64_t RegisterGpuDevice(GpuReleaseSink* sink) {
    std::lock_guard lock(g_mutex);
    uint64_t id = g_nextId++;
    g_devices[id] = sink;
    return id;
}

void UnregisterGpuDevice(uint64_t id) {
    std::lock_guard lock(g_mutex);
    g_devices.erase(id);
}

void ReleaseGpuHandle(GpuKind kind, GpuHandle& handle) {
    if (handle.device == 0) return;
    std::lock_guard lock(g_mutex);
    auto it = g_devices.find(handle.device);
    // Runs with g_mutex held, so QueueRelease must not call back into these functions.
    if (it != g_devices.end()) it->second->QueueRelease(kind, handle);
    handle = GpuHandle{};
}

}  // namespace Nabtopia::Platform
