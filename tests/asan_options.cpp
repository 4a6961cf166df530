// Qt and fontconfig keep caches for the life of the process, which LeakSanitizer
// reports as leaks; the sanitizer build of the tests looks for memory errors.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
