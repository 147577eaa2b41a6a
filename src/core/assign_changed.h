#pragma once

#include <utility>

// Sets `field` to `value` and says whether that changed it: a property's setter emits its
// signal only then, so a binding to it is not woken for nothing.
template <typename Field, typename Value>
bool assignChanged(Field &field, Value &&value)
{
    if (field == value)
        return false;
    field = std::forward<Value>(value);
    return true;
}
