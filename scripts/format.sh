#!/usr/bin/env bash
# Formats the project's own C++ sources with the repo's .clang-format (clang-format 14, Debian's).
#   bash scripts/format.sh           rewrite every file that differs
#   bash scripts/format.sh --check   change nothing; list the files that differ and exit 1 if any do
# The files are the ones git tracks (plus new ones it does not ignore) in the source folders, so
# build folders and anything copied in stay out. CLANG_FORMAT names another binary.
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
case "${1:-}" in
  --check) check=1 ;;
  "") ;;
  *) echo "usage: bash scripts/format.sh [--check]" >&2; exit 2 ;;
esac

tool="${CLANG_FORMAT:-}"
if [ -z "$tool" ]; then
  tool=clang-format-14
  command -v "$tool" >/dev/null || tool=clang-format
fi
command -v "$tool" >/dev/null || { echo "format: $tool not found (bash scripts/install-deps.sh installs it)" >&2; exit 1; }
# Another major version lays some constructs out differently: the check would fail on files
# nobody changed. 14 is what CI has.
version="$("$tool" --version)"
if [[ "$version" != *"version 14."* ]]; then
  echo "format: needs clang-format 14, $tool is: $version" >&2
  exit 1
fi

folders=(app bench game platform tests)
mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard -- "${folders[@]}" |
                        grep -zE '\.(c|cc|cpp|h|hpp)$' | sort -zu)
[ ${#files[@]} -eq 0 ] && { echo "format: no sources found (run it in a git checkout)" >&2; exit 1; }

jobs="$(nproc)"
if [ "$check" -eq 0 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -P "$jobs" -n 32 "$tool" -i
  exit 0
fi

# --dry-run warns once for each line that would change, prefixed by the file's name. A batch
# prints its names at once when it ends (less than a pipe's atomic write), so parallel batches
# never mix their lines; a tool that fails stops the check (xargs stops on 255).
differing="$(printf '%s\0' "${files[@]}" | xargs -0 -P "$jobs" -n 32 bash -c '
  tool="$1"; shift
  report="$("$tool" --dry-run "$@" 2>&1)" || { printf "%s\n" "$report" >&2; exit 255; }
  names="$(sed -n "s/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p" <<<"$report" | sort -u)"
  [ -z "$names" ] || printf "%s\n" "$names"' _ "$tool" | sort)"
if [ -n "$differing" ]; then
  echo "format: these files differ from .clang-format (bash scripts/format.sh rewrites them):" >&2
  echo "$differing" | sed 's/^/  /' >&2
  exit 1
fi
echo "format: ${#files[@]} files as .clang-format lays them out"
