#pragma once

// OwnedPtr<T>: sole ownership of an object whose class the owner only knows by name. The
// deleter is taken where the object is made (there the class is complete), so a list of
// OwnedPtr<T> can be declared, filled elsewhere and destroyed by code that never sees T.

#include <memory>

template <class T>
using OwnedPtr = std::unique_ptr<T, void (*)(T*)>;

template <class T>
void destroyOwned(T* object)
{
    delete object;
}

template <class T>
OwnedPtr<T> makeOwned(std::unique_ptr<T> object)
{
    return OwnedPtr<T>(object.release(), &destroyOwned<T>);
}
