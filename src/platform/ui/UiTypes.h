#pragma once
// The interface toolkit's components, registered by name for data files.

#include "platform/TypeRegistry.h"

namespace Nabtopia::Platform {

void RegisterUiTypes(TypeRegistry& registry);

}  // namespace Nabtopia::Platform
