#!/usr/bin/env bash
# Checks that the C++ lines a change touches follow .clang-format; the rest of
# each file stays as it is. The change is what this work tree holds beyond the
# point where it left main (commits and edits not yet committed), or, on main
# itself, its last commit (for a merge, the whole merged branch). ZSK_FORMAT_ALAP
# names another commit to compare with. Prints the correction and fails when a
# touched line is off; `git clang-format-14 <commit>` applies it.
set -euo pipefail
cd "$(dirname "$0")/.."
git rev-parse --git-dir >/dev/null 2>&1 || { echo "format check: not a git work tree, skipped"; exit 0; }
alap=${ZSK_FORMAT_ALAP:-}
if [ -z "$alap" ]; then
  for ag in origin/main main; do
    if git rev-parse -q --verify "$ag^{commit}" >/dev/null; then
      alap=$(git merge-base HEAD "$ag" || true)
      break
    fi
  done
  if [ -z "$alap" ] || [ "$alap" = "$(git rev-parse HEAD)" ]; then
    alap=$(git rev-parse -q --verify 'HEAD~1^{commit}' || true)
  fi
fi
[ -n "$alap" ] || { echo "format check: no earlier commit to compare with, skipped"; exit 0; }
rc=0
kimenet=$(git clang-format-14 --binary clang-format-14 --style file --diff --extensions cpp,h "$alap" -- . ':!netkapo' ':!tests/netkapo' 2>&1) || rc=$?
# This version of git clang-format exits with 0 also when it has corrections;
# its words tell.
if [ "$rc" != 0 ]; then
  printf '%s\n' "$kimenet" >&2
  echo "format check: git clang-format-14 failed" >&2
  exit 1
fi
case $kimenet in
  "no modified files to format" | "clang-format did not modify any files")
    echo "format check against $(git rev-parse --short "$alap"): the touched lines follow .clang-format"
    ;;
  *)
    printf '%s\n' "$kimenet"
    echo "format check: lines touched since $(git rev-parse --short "$alap") do not follow .clang-format; git clang-format-14 $(git rev-parse --short "$alap") corrects them" >&2
    exit 1
    ;;
esac
