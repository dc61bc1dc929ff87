// LeakSanitizer suppressions for this test program: the system's graphics and font
// libraries keep caches that live until the process ends. Only their frames are listed, so
// a leak in our own code is still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n"
           "leak:libdbus\n"
           "leak:libX11\n";
}
