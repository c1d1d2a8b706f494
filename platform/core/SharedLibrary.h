#pragma once

#include <QString>

namespace wc {

// A shared library loaded while the program runs rather than when it starts, for a client library
// that only some actions need: start-up then maps neither it nor what it depends on. A loaded
// library stays loaded until the process ends, so the functions taken from it stay valid.
class SharedLibrary {
public:
    // Loads the library by its file name, looked for where the system looks for the program's
    // own libraries (on Windows: the program's folder, then the system's). Raises Failure naming
    // the library with the loader's message.
    explicit SharedLibrary(const char* fileName);

    // The library's function of that name as a pointer of type F; raises Failure naming the
    // library and the function when it has none.
    template <typename F> F function(const char* name) const { return reinterpret_cast<F>(address(name)); }

private:
    using Address = void (*)();
    Address address(const char* name) const;

    QString fileName_;
    void* handle_;
};

} // namespace wc
