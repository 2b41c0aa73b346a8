#!/usr/bin/env bash
# Checks that the C++ lines a change touches follow .clang-format; the rest of
# each file stays as it is. Prints the correction and fails when a touched line
# is off; `git clang-format-14 <commit>` applies it. ZSK_FORMAT_ALAP names the
# commit to compare with; without it:
# - on a branch: the point where it left main (main or origin/main, whichever is
#   further), so its commits, its merges of main and the edits not yet committed;
# - on main itself (HEAD is main's head or behind it): main as it was before its
#   last commit. For a merge that is the first parent, so exactly what the merged
#   branch brought and its resolutions, never the branches merged before. A merge
#   of main into a branch that reached main by a fast-forward ("Merge branch
#   'main' into ...") has main on its second parent, and that is taken.
# Without history (an archive, a shallow clone of one commit) nothing is checked.
set -euo pipefail
cd "$(dirname "$0")/.."
git rev-parse --git-dir >/dev/null 2>&1 || { echo "format check: not a git work tree, skipped"; exit 0; }
fej=$(git rev-parse HEAD)
alap=${ZSK_FORMAT_ALAP:-}
if [ -z "$alap" ]; then
  for ag in main origin/main; do
    git rev-parse -q --verify "$ag^{commit}" >/dev/null || continue
    mb=$(git merge-base HEAD "$ag" 2>/dev/null) || continue
    # The later of the two points, should origin/main lag behind main or lead it.
    if [ -z "$alap" ] || git merge-base --is-ancestor "$alap" "$mb"; then alap=$mb; fi
  done
  if [ -z "$alap" ] || [ "$alap" = "$fej" ]; then
    alap=$(git rev-parse -q --verify 'HEAD^1^{commit}' || true)
    targy=$(git log -1 --format=%s HEAD)
    minta="^Merge (remote-tracking )?(branch )?'?(origin/)?main'? into "
    if [[ $targy =~ $minta ]] && git rev-parse -q --verify 'HEAD^2^{commit}' >/dev/null; then
      alap=$(git rev-parse HEAD^2)
    fi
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
