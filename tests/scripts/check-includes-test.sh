#!/usr/bin/env bash
# The layer check on small trees of its own: each case plants one file and
# says whether the check must pass, and what its report must name.
set -uo pipefail
checker="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-includes.sh"
work="$(mktemp -d "${TMPDIR:-/tmp}/tarsion-layers-XXXXXX")"
trap 'rm -rf "$work"' EXIT

failed=0
# case: name | file to plant | its line | expected exit | text the report must hold
check() {
  local name="$1" file="$2" text="$3" want="$4" says="$5"
  local tree="$work/$name"
  mkdir -p "$tree/foundation" "$tree/model" "$tree/shell"
  printf '#pragma once\n' > "$tree/foundation/StringEx.h"
  printf '#include "foundation/StringEx.h"\n' > "$tree/model/Mark.h"
  mkdir -p "$tree/$(dirname "$file")"
  printf '// planted\n%s\n' "$text" > "$tree/$file"
  local out rc
  out="$(bash "$checker" "$tree" 2>&1)"
  rc=$?
  if [ "$rc" -ne "$want" ]; then
    echo "FAIL $name: exit $rc, wanted $want"; echo "$out"; failed=1; return
  fi
  if [ -n "$says" ] && ! grep -qF -- "$says" <<<"$out"; then
    echo "FAIL $name: the report does not say \"$says\""; echo "$out"; failed=1; return
  fi
  echo "ok   $name"
}

check model-includes-shell model/Doc.cpp '#include "shell/TarsionApp.h"' 1 'model/Doc.cpp:2: includes shell/TarsionApp.h, which is above model'
check foundation-includes-model foundation/Bad.h '  #  include "model/Mark.h"' 1 'which is above foundation'
check links-includes-screens links/Transfer.cpp '#include "screens/Screens.h"' 1 'above links'
check platform-includes-links platform/Grid.cpp '#include "links/Plugins.h"' 1 'above platform'
check program-includes-tests screens/List.cpp '#include "tests/support/Meet.h"' 1 'above screens'
check shell-includes-wx shell/Frame.cpp '#include <wx/frame.h>' 1 'window toolkit'
check model-includes-gtk model/View.h '#include <gtk/gtk.h>' 1 'window toolkit'
check a-path-through-dots model/Up.cpp '#include "../shell/Log.h"' 1 'through ".."'
check screens-includes-shell screens/List.cpp '#include "shell/Openers.h"' 0 ''
check platform-includes-wx platform/wx/Widgets.cpp '#include <wx/wx.h>' 0 ''
check the-program-includes-screens shell/app/main.cpp '#include "screens/Screens.h"' 0 ''
check tests-include-anything tests/screens/T.cpp '#include "shell/MainFrame.h"' 0 ''
check same-folder model/Event.cpp '#include "Mark.h"' 0 ''
check system-headers model/Sort.cpp '#include <vector>' 0 ''

exit "$failed"
