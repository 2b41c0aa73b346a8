#!/usr/bin/env bash
# Makes the workbook corpus of the reader tests again: each sheet written by
# hand (tests/masterdata/adat/korpusz/*.fods) saved by LibreOffice Calc as
# .xls, .xlsx and .ods, and beside each LibreOffice's own CSV of what it shows
# (Hungarian locale, UTF-8): one <name>.csv when the three agree, else one per
# format. Then the workbooks in the ways of other programs (kezi_munkafuzetek.py).
# Needs LibreOffice (libreoffice-calc-nogui) and python3; the results are committed.
set -euo pipefail
cd "$(dirname "$0")/adat/korpusz"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Cells as shown (Hungarian forms), UTF-8; the last field is the sheet.
csv='csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false'
lo() { LC_ALL=hu_HU.UTF-8 LANG=hu_HU.UTF-8 soffice -env:UserInstallation=file://"$tmp"/profil --headless "$@" >/dev/null 2>&1; }
# The workbooks whose first sheet is a chart: the CSV of the first worksheet
# (whose name must be plain ASCII, as LibreOffice names the file after it).
lap() { case "$1" in excel97.xls|masprogram.xlsx) echo ",2" ;; esac; }
for f in *.fods; do
  n=${f%.fods}
  for e in xls xlsx ods; do lo --convert-to "$e" --outdir . "$f"; done
done
python3 ../../kezi_munkafuzetek.py
for w in *.xls *.xlsx *.ods; do
  mkdir -p "$tmp/${w//./_}"
  lo --convert-to "$csv$(lap "$w")" --outdir "$tmp/${w//./_}" "$w"
done
rm -f ./*.csv
for w in *.xls *.xlsx *.ods; do
  cp "$tmp/${w//./_}"/*.csv "$w.csv"
done
egyforma() { local a=$1; shift; for c; do cmp -s "$a" "$c" || return 1; done; }
for n in $(ls *.csv | sed 's/\.[^.]*\.csv$//' | sort -u); do
  set -- "$n".*.csv
  if egyforma "$@"; then
    mv "$1" "$n.csv"; shift; rm -f "$@"
  fi
done
ls -l
