#!/usr/bin/env bash
# Regenerates, from scratch and deterministically, the data that ships with
# Vandrel and the tool-bar icons:
#   files/IMP_default.dat           template profile (File > New)
#   files/Itemdesc.edt, Itmdsc25.edt fallback item catalogs, 351 items each,
#                                   numbered as the game numbers its items
#   profile/game/gameitems.inc           the core's item table: kinds and the data for hiring
#   files/m1..m8.jpg, f1..f8.jpg    portraits, 106 x 122
#   files/m1..m3.wav, f1..f3.wav    voice samples, spoken by espeak-ng
#   ui/drawing/resources/list/00..19.png and 00..19@2x.png, vandrel32.png and
#   vandrel32@2x.png (also as raw pixels, vandrel32.rgba and vandrel32@2x.rgba),
#   icons.qrc; vandrel16.png (the launcher's small icon)
# Everything but the voices comes from the small generator in tools/assetgen,
# built here into a temporary folder; the catalogs come from the game's item
# table tools/assetgen/items.tsv, the core's item table from it and the game's
# item flags tools/assetgen/itemflags.tsv. Needs the packages that
# tools/install-deps.sh installs (test set): Qt 6 base, libjpeg, espeak-ng, sox
# and tango-icon-theme.
# Usage: tools/make_assets.sh
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
files=$root/files
items=$root/tools/assetgen/items.tsv
table=$root/profile/game/gameitems.inc
flags=$root/tools/assetgen/itemflags.tsv
resources=$root/ui/drawing/resources
tango=${TANGO_DIR:-/usr/share/icons/Tango}

for tool in cmake espeak-ng sox; do
  command -v "$tool" >/dev/null || { echo "make_assets: $tool is missing; run tools/install-deps.sh" >&2; exit 1; }
done
[ -f "$tango/16x16/devices/media-floppy.png" ] ||
  { echo "make_assets: no Tango icons in $tango; install tango-icon-theme" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "building the generator"
cmake -S "$root/tools/assetgen" -B "$work/build" -DCMAKE_BUILD_TYPE=Release >"$work/cmake.log" ||
  { cat "$work/cmake.log" >&2; exit 1; }
cmake --build "$work/build" -j"$(nproc)" >"$work/build.log" 2>&1 ||
  { cat "$work/build.log" >&2; exit 1; }

# Start from nothing, so a stale file cannot survive a change of the generator.
mkdir -p "$files" "$resources"
rm -f "$table" "$files"/IMP_default.dat "$files"/Itemdesc.edt "$files"/Itmdsc25.edt \
      "$files"/[mf][1-8].jpg "$files"/[mf][1-3].wav \
      "$resources"/icons.qrc "$resources"/vandrel32.png "$resources"/vandrel32@2x.png \
      "$resources"/vandrel32.rgba "$resources"/vandrel32@2x.rgba \
      "$resources"/vandrel16.png
rm -rf "$resources/list"

echo "writing the item table, profile template, catalogs, portraits and icons"
"$work/build/assetgen" "$files" "$resources" "$tango" "$items" "$flags" "$table"

# Voice samples: sex letter, voice number, espeak-ng voice, pitch, phrase.
voices=(
  "m 1 ru+m1 38 Готов к работе"
  "m 2 ru+m3 30 Слушаю, командир"
  "m 3 ru+m7 45 Выдвигаюсь"
  "f 1 ru+f2 55 Я на месте"
  "f 2 ru+f4 60 Принято, выполняю"
  "f 3 ru+f5 65 Уже иду, прикрой"
)
echo "speaking the voice samples"
for line in "${voices[@]}"; do
  read -r sex number voice pitch phrase <<<"$line"
  raw=$work/$sex$number.raw.wav
  espeak-ng -b 1 -v "$voice" -p "$pitch" -s 140 -w "$raw" "$phrase"
  # 16-bit mono PCM at 22050 Hz; silence trimmed, peak at -1 dBFS, a short
  # pause on either side. No dither, so the output is the same on every run.
  sox -D "$raw" -b 16 -e signed-integer -c 1 -r 22050 "$files/$sex$number.wav" \
      silence 1 0.02 0.2% reverse silence 1 0.02 0.2% reverse \
      gain -n -1 pad 0.08 0.15
done

echo "done:"
(cd "$root" && ls files ui/drawing/resources ui/drawing/resources/list | sed 's/^/  /')
