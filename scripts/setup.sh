#!/usr/bin/env bash
# Installs what building and testing Tarsion needs on Debian 12.
set -euo pipefail
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
PACKAGES="build-essential cmake libgtest-dev libgmock-dev libwxgtk3.2-dev xvfb xauth locales"
# The checking build of the tests: clang with the sanitizers' and libFuzzer's
# runtime (only recommended by clang, so named), and the symbolizer for
# readable reports.
PACKAGES="$PACKAGES clang libclang-rt-14-dev llvm"
missing=""
for p in $PACKAGES; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
if [ -n "$missing" ]; then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi
# A decimal-comma locale, so the tests can show that numbers ignore it.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $SUDO sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen || true
  $SUDO locale-gen >/dev/null || true
fi
