# SPDX-License-Identifier: GPL-3.0-or-later
# The PostgreSQL server programs (initdb, pg_ctl, in Debian's /usr/lib/postgresql/<version>/bin)
# and openssl that the server tests' own server needs, found once when the build is configured
# (scripts/ensure_packages.sh installs them for the tests), so that no test looks on PATH.
macro(zachet_find_pg_server_programs)
    file(GLOB _zachet_pg_bins LIST_DIRECTORIES true /usr/lib/postgresql/*/bin)
    list(SORT _zachet_pg_bins COMPARE NATURAL ORDER DESCENDING)
    find_program(ZACHET_INITDB initdb HINTS ${_zachet_pg_bins} NO_DEFAULT_PATH ${ARGN})
    find_program(ZACHET_OPENSSL openssl ${ARGN})
endmacro()

function(zachet_pg_server_definitions target)
    set(bindir "")
    if(ZACHET_INITDB)
        get_filename_component(bindir "${ZACHET_INITDB}" DIRECTORY)
    endif()
    set(openssl "")
    if(ZACHET_OPENSSL)
        set(openssl "${ZACHET_OPENSSL}")
    endif()
    target_compile_definitions(${target} PRIVATE
        ZACHET_PG_BINDIR="${bindir}" ZACHET_OPENSSL="${openssl}")
endfunction()
