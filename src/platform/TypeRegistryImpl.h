#pragma once
// Templates of TypeRegistry.h that need the component and object classes.

#include "platform/TypeRegistry.h"

namespace Nabtopia::Platform {

// Defined after GameObject (GameObject.h); declared here so that the templates below
// do not need the complete class.
Transform* TransformOf(GameObject& object);
template <class T>
T* FindComponentOn(GameObject& object);

template <class T>
T* ResolveTarget(GameObject& object, LoadContext& ctx) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return &object;
    } else if constexpr (std::is_base_of_v<Transform, T>) {
        T* t = dynamic_cast<T*>(TransformOf(object));
        if (!t) ctx.Fail("the referenced object has no transform of the required kind");
        return t;
    } else {
        T* c = FindComponentOn<T>(object);
        if (!c) ctx.Fail(std::string("the referenced object has no ") + T::TypeName + " component");
        return c;
    }
}

template <class T>
TypeInfo BuildTypeInfo() {
    TypeInfo info;
    if constexpr (requires { T::TypeName; }) info.name = T::TypeName;
    if constexpr (std::is_base_of_v<Component, T>) {
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info.create = [] { return std::unique_ptr<Component>(new T()); };
        }
        info.hooks = ComponentHooksOf<T>();
    }
    if constexpr (Describable<T>) {
        Fields<T> f(info);
        T::Describe(f);
    }
    return info;
}

}  // namespace Nabtopia::Platform
