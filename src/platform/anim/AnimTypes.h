#pragma once

namespace Nabtopia::Platform {
class TypeRegistry;
// Makes the animation components known to data files.
void RegisterAnimTypes(TypeRegistry& registry);
}  // namespace Nabtopia::Platform
