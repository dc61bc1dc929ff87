// The compiled part of the formatting library (version 9), built into the tool itself.
// With it and the C++ runtime linked statically, the tool loads only the C library:
// loading and relocating libstdc++ (which libfmt.so pulls in) was a quarter of the CPU
// time of a short command. apps/tool/CMakeLists.txt takes this file only for version 9.
#include <fmt/format-inl.h>

#if FMT_VERSION >= 90000 && FMT_VERSION < 100000
// The two templates that the library instantiates for char in its own source file.
template auto fmt::detail::thousands_sep_impl<char>(fmt::detail::locale_ref)
    -> fmt::detail::thousands_sep_result<char>;
template auto fmt::detail::decimal_point_impl<char>(fmt::detail::locale_ref) -> char;
#endif
