#pragma once

#include <string>
#include <type_traits>

// The type a bus argument is matched by: its plain value type, with a
// string literal sent as std::string, because bus callbacks take their
// arguments by value.
template <class A>
using BusArg =
    std::conditional_t<std::is_same_v<std::decay_t<A>, const char*> || std::is_same_v<std::decay_t<A>, char*>,
                       std::string, std::decay_t<A>>;
