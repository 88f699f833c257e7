#!/usr/bin/env bash
# Sets the machine up for building and testing Quillon: checks the Debian packages the build
# and every test need and installs the missing ones (through sudo when not root). When they
# cannot be installed it names them and stops with status 1, so that no build or test runs
# half set up.
#
#   tools/setup.sh [BUILD_FOLDER [PACKAGE...]]
#
# The packages named after the build folder are needed too (make fuzz asks for clang).
# After it has installed anything, the build folder's configure step is made to run again
# (its generated Makefile is removed), so that the build finds what is new.
set -uo pipefail

# What each package is for:
#   g++ cmake make pkg-config            the compiler and the build
#   libncurses-dev libcrypt-dev          the terminal and the security-code digest
#   libcairo2-dev libfreetype-dev        PDF output (the pkg-config modules cairo-pdf, cairo-ft, freetype2)
#   fonts-dejavu-core                    the monospaced font of the PDF pages
#   libgtest-dev libgmock-dev            the tests
#   libbenchmark-dev                     the benchmarks (make bench)
#   tmux                                 the tests that drive the program in a real terminal
#   poppler-utils                        the tests that read printed PDF files back
#   groff-base                           the test that renders the manual page
#   bsdutils                             script, for the tests that give the program a terminal
packages=(g++ cmake make pkg-config libncurses-dev libcrypt-dev libcairo2-dev libfreetype-dev
          fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev tmux poppler-utils
          groff-base bsdutils)
[ $# -ge 2 ] && packages+=("${@:2}")

missing=()
for pkg in "${packages[@]}"; do
  dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

give_up() {
  echo "quillon setup: $1" >&2
  echo "quillon setup: install these Debian packages, then run the command again:" >&2
  echo "    apt-get install ${missing[*]}" >&2
  exit 1
}

echo "quillon setup: installing ${missing[*]}" >&2
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || give_up "not root, and sudo is not installed"
  sudo=(sudo)
fi
command -v apt-get >/dev/null 2>&1 || give_up "apt-get is not on this machine"
"${sudo[@]}" apt-get update -qq || give_up "apt-get update failed"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" || give_up "apt-get install failed"

still=()
for pkg in "${missing[@]}"; do
  dpkg -s "$pkg" >/dev/null 2>&1 || still+=("$pkg")
done
if [ ${#still[@]} -gt 0 ]; then
  missing=("${still[@]}")
  give_up "apt-get did not install them"
fi

# A build folder configured before these packages were here has found nothing of them: its
# configure step runs again at the next build.
if [ $# -ge 1 ] && [ -n "$1" ]; then
  rm -f "$1/Makefile"
fi
exit 0
