# SPDX-License-Identifier: GPL-3.0-or-later
# The hardening Debian's dpkg-buildflags asks of a package (with hardening=+all), for the
# optimised builds the package and run.sh make; Debug builds and the tests stay as they are.
# _FORTIFY_SOURCE needs optimisation, which only these configurations have.
include(CheckCXXCompilerFlag)

set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
set(hardening_flags -fstack-protector-strong -Wformat -Werror=format-security)
# Control-flow protection exists only on x86.
check_cxx_compiler_flag(-fcf-protection ZACHET_HAS_CF_PROTECTION)
if(ZACHET_HAS_CF_PROTECTION)
    list(APPEND hardening_flags -fcf-protection)
endif()
# A compiler that already defines _FORTIFY_SOURCE would warn about the redefinition.
list(APPEND hardening_flags -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
add_compile_options("$<${optimised}:${hardening_flags}>")
add_link_options("$<${optimised}:LINKER:-z,relro,-z,now>")
# Qt has every file compiled with -fPIC, so the program links as a position-independent
# executable (Debian's compilers do that by default; others are told).
add_link_options("$<$<AND:${optimised},$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>>:-pie>")
unset(optimised)
unset(hardening_flags)
