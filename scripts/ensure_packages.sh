#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages of the named groups, when any is missing:
#   build      what the program's own build and the program need (./run.sh); the default
#   tests      what the test suites need besides (./test.sh)
#   sanitizer  Clang with its sanitizer and libFuzzer run-time (./test.sh --sanitize)
set -euo pipefail

build=(
    build-essential cmake pkg-config
    qt6-base-dev libgl-dev
    libsodium-dev libfontconfig-dev libpng-dev
    libpq-dev  # the class on a PostgreSQL server
    libpulse-dev  # the warning tone, through the desktop's sound server
    qt6-translations-l10n  # Qt's own dialogs in Russian
    fonts-dejavu-core  # the editor's toolbar letters
)
tests=(
    poppler-utils  # pdftotext reads the printed and exported PDFs back
    samba smbnetfs libnss-wrapper  # a class folder on a Samba share of the test's own, with acl
    adwaita-qt6    # the contrast test also runs under the adwaita and adwaita-dark styles
    appstream desktop-file-utils  # the installed files' test checks the metadata and menu entry
    acl  # setfacl gives a class folder the default ACL whose rights new class files must take
    postgresql pgbouncer openssl  # the server class tests' own PostgreSQL, its pooler and certificates
    iproute2 nftables vde2  # stations in network namespaces, a partitioned link, delay and jitter
)
sanitizer=(clang libclang-rt-dev)

[ $# -gt 0 ] || set -- build
packages=()
for group in "$@"; do
    case "$group" in
        build) packages+=("${build[@]}") ;;
        tests) packages+=("${tests[@]}") ;;
        sanitizer) packages+=("${sanitizer[@]}") ;;
        *)
            echo "usage: $0 [build] [tests] [sanitizer]" >&2
            exit 2
            ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "Please install these packages as root: ${missing[*]}" >&2
        exit 1
    fi
    as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
