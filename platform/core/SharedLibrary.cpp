#include "core/SharedLibrary.h"

#include "core/Failure.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace wc {
namespace {

#ifdef _WIN32
QString lastLoaderError() {
    const DWORD code = GetLastError();
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    const QString message =
        length ? QString::fromWCharArray(text, int(length)).trimmed() : QStringLiteral("error %1").arg(code);
    LocalFree(text);
    return message;
}
#else
QString lastLoaderError() {
    const char* text = dlerror();
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("unknown error");
}
#endif

} // namespace

SharedLibrary::SharedLibrary(const char* fileName) : fileName_(QString::fromUtf8(fileName)) {
#ifdef _WIN32
    // The program's folder and the system's only, for the library and for what it depends on:
    // never the current folder, where anyone could have put a library of that name.
    handle_ = LoadLibraryExW(reinterpret_cast<const wchar_t*>(fileName_.utf16()), nullptr,
                             LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
#else
    handle_ = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
#endif
    if (!handle_)
        throw Failure(QStringLiteral("%1 could not be loaded: %2").arg(fileName_, lastLoaderError()));
}

SharedLibrary::Address SharedLibrary::address(const char* name) const {
#ifdef _WIN32
    const auto found = reinterpret_cast<Address>(GetProcAddress(static_cast<HMODULE>(handle_), name));
#else
    dlerror(); // clears an earlier message, so that the one read on failure is this look-up's
    const auto found = reinterpret_cast<Address>(dlsym(handle_, name));
#endif
    if (!found)
        throw Failure(QStringLiteral("%1 has no function %2: %3")
                          .arg(fileName_, QString::fromLatin1(name), lastLoaderError()));
    return found;
}

} // namespace wc
