// The entry points of a shared library opened at run time, with the first fault met while taking them.
#pragma once

#include <string>

namespace platform {

// `Table` holds the library's function pointers; `ok` says every one was found and `why` names the first fault.
template <class Table>
struct LoadedLibrary {
    Table functions;
    bool ok = false;
    std::string why;

    // Sets `out` to the entry `name` of `library` (found through `lookup`: dlsym or SDL's); a missing one
    // is noted in `why` (the first only) and gives false.
    template <class F>
    bool Take(void* (*lookup)(void*, const char*), void* library, const char* libraryName, const char* name, F& out) {
        out = reinterpret_cast<F>(lookup(library, name));
        if (!out && why.empty()) why = std::string(libraryName) + " has no " + name;
        return out != nullptr;
    }
};

}  // namespace platform
