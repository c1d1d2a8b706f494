// A library with one function and nothing it depends on beyond the system, for the loader's tests.
extern "C" __declspec(dllexport) int wcPlainAnswer() {
    return 42;
}
