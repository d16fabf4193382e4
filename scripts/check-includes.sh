#!/usr/bin/env bash
# Checks the layers of the sources: no file includes a header of a folder
# above its own, and nothing outside platform/ includes a header of the
# window toolkit (wxWidgets, GTK and what it stands on, X11).
#
#   bash scripts/check-includes.sh [tree]   (default: this checkout)
#
# Prints one line a fault ("model/Doc.cpp:12: includes shell/TarsionApp.h,
# which is above model") and exits 1 when there is any; 0 otherwise.
set -uo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root" || exit 2

# The folders each layer may include from, lowest layer first: foundation;
# the tables; the model; the window layer and the device links; the shell's
# windows; the screens; the application (shell/app), the benchmarks and the
# tests over everything.
allowed_for() {
  case "$1" in
    foundation) echo "foundation" ;;
    resources) echo "foundation resources" ;;
    model) echo "foundation resources model" ;;
    platform) echo "foundation resources model platform" ;;
    links) echo "foundation resources model platform links" ;;
    shell) echo "foundation resources model platform links shell" ;;
    screens) echo "foundation resources model platform links shell screens" ;;
    *) echo "foundation resources model platform links shell screens tests bench" ;;
  esac
}
layer_folders=" foundation resources model platform links shell screens tests bench "

faults=0
report() {
  echo "$1"
  faults=$((faults + 1))
}

while IFS= read -r -d '' file; do
  rel="${file#./}"
  top="${rel%%/*}"
  layer="$top"
  case "$rel" in shell/app/*) layer="app" ;; esac
  allowed=" $(allowed_for "$layer") "
  line=0
  while IFS= read -r text || [ -n "$text" ]; do
    line=$((line + 1))
    [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\"\>]+)[\"\>] ]] || continue
    kind="${BASH_REMATCH[1]}"
    header="${BASH_REMATCH[2]}"
    # The window toolkit belongs to platform/ alone.
    if [[ "$header" =~ ^(wx|gtk|gdk|glib|gio|gobject|X11)/ || "$header" =~ ^(glib|gtk|gdk)[a-z-]*\.h$ ]]; then
      if [ "$top" != "platform" ]; then
        report "$rel:$line: includes the window toolkit's $header outside platform/"
      fi
      continue
    fi
    [ "$kind" = '"' ] || continue
    case "$header" in
      ../*|*/../*) report "$rel:$line: includes $header through \"..\"; name it from the top of the tree"; continue ;;
      */*) ;;
      *) continue ;;  # a header of the same folder
    esac
    folder="${header%%/*}"
    case "$layer_folders" in *" $folder "*) ;; *) continue ;; esac
    case "$allowed" in
      *" $folder "*) ;;
      *) report "$rel:$line: includes $header, which is above $layer" ;;
    esac
  done < "$file"
done < <(find . -path './build*' -prune -o -path ./.git -prune -o -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.hpp' -o -name '*.cc' \) -print0 | sort -z)

if [ "$faults" -gt 0 ]; then
  echo "check-includes: $faults include(s) break the layers" >&2
  exit 1
fi
exit 0
