// The compiled part of the formatting library, built into the tool itself. With it and the
// C++ runtime linked statically, the tool loads only the C library: loading and relocating
// libstdc++ (which libfmt.so pulls in) was a quarter of the CPU time of a short command.
// The shared libfmt stays on the link line and is recorded only if something here is
// missing (another library version), so a mismatch costs speed, never a link failure.
#include <fmt/format-inl.h>

#if FMT_VERSION >= 90000 && FMT_VERSION < 110000
// The two templates that the library instantiates for char in its own source file.
template auto fmt::detail::thousands_sep_impl<char>(fmt::detail::locale_ref)
    -> fmt::detail::thousands_sep_result<char>;
template auto fmt::detail::decimal_point_impl<char>(fmt::detail::locale_ref) -> char;
#endif
