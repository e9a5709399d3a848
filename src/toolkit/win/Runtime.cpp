// What the C++ runtime does when it cannot go on, for lumivo.exe alone.
//
// The program is built without exceptions and catches none, so a throw from
// the library (out of memory, a length past max_size) can only end in
// std::terminate. Linked statically, the library's throw helpers would still
// bring their whole machinery along: exception objects, copy-on-write
// strings for their messages, the unwinder, and a terminate handler that
// demangles type names (about 150 KiB together). Here each of them ends the
// process at once, as the uncaught exception would have.
#include <cstdlib>
#include <new>

namespace {

[[noreturn]] void Fail() { std::abort(); }

}  // namespace

namespace __gnu_cxx {
[[noreturn]] void __verbose_terminate_handler() { Fail(); }
}  // namespace __gnu_cxx

// Every function of the library's unit that raises its standard exceptions,
// so that unit is never linked in: one missing here would pull it back and
// clash with the rest.
namespace std {
[[noreturn]] void __throw_bad_exception() { Fail(); }
[[noreturn]] void __throw_bad_alloc() { Fail(); }
[[noreturn]] void __throw_bad_array_new_length() { Fail(); }
[[noreturn]] void __throw_bad_cast() { Fail(); }
[[noreturn]] void __throw_bad_typeid() { Fail(); }
[[noreturn]] void __throw_logic_error(const char*) { Fail(); }
[[noreturn]] void __throw_domain_error(const char*) { Fail(); }
[[noreturn]] void __throw_invalid_argument(const char*) { Fail(); }
[[noreturn]] void __throw_length_error(const char*) { Fail(); }
[[noreturn]] void __throw_out_of_range(const char*) { Fail(); }
[[noreturn]] void __throw_out_of_range_fmt(const char*, ...) { Fail(); }
[[noreturn]] void __throw_runtime_error(const char*) { Fail(); }
[[noreturn]] void __throw_range_error(const char*) { Fail(); }
[[noreturn]] void __throw_overflow_error(const char*) { Fail(); }
[[noreturn]] void __throw_underflow_error(const char*) { Fail(); }
[[noreturn]] void __throw_bad_function_call() { Fail(); }
}  // namespace std

// The library's own operator new throws std::bad_alloc.
void* operator new(std::size_t size) {
  if (void* block = std::malloc(size != 0 ? size : 1)) return block;
  Fail();
}

