// Default options of the sanitizer runtimes, linked into every program of a sanitizer build.
extern "C" {

// Leaks are checked at exit; the rest of ASan's defaults stay (its fast unwinder among them: the slow
// one can deadlock inside the GL driver's JIT compiler). Dynamic TLS is not tracked: only modules
// loaded at run time have it, and this runtime's leak check crashes now and then ("Tracer caught
// signal 11") reading it from the GL driver's worker threads as they exit. The game's own
// thread-locals are static TLS and stay roots of the leak check.
const char* __asan_default_options() { return "detect_leaks=1:strict_init_order=1:intercept_tls_get_addr=0"; }

// Only leaks whose allocation stack runs through a third-party module are forgiven (the file names modules).
const char* __lsan_default_options() { return "suppressions=" KOMBRIX_LSAN_SUPPRESSIONS ":print_suppressions=0"; }

// Every report with its stack, and the first one ends the program.
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
}

// Drivers and libraries loaded at run time (the GL driver, sound and desktop modules) stay mapped until
// exit: the leak check runs after they would be unloaded, and an unloaded module's frames cannot be
// named, so its leaks could neither be suppressed by module nor told apart from the game's own.
extern "C" int dlclose(void*) { return 0; }
