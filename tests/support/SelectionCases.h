// Stored character selections and the roster index each must read as, for every reader of the selection.
#pragma once

#include <cstddef>
#include <ostream>

namespace kxtest {

// A stored selection and the roster index it shows.
struct SelectionCase {
    const char* name;
    int stored;
    int shown;  // -1: the roster's last

    // The shown index in a roster of `size` characters.
    size_t ShownIn(size_t size) const { return shown < 0 ? size - 1 : static_cast<size_t>(shown); }
};
inline void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

// Inside the roster as stored; outside it, the nearest end (an edited store, a shortened roster).
inline const SelectionCase kSelectionCases[] = {
    {"First", 0, 0}, {"Third", 2, 2}, {"PastTheEnd", 99, -1}, {"Negative", -3, 0}};

}  // namespace kxtest
