#!/usr/bin/env bash
# callouts.sh [OUT.png]: the README's labelled screenshot. Takes the window of the viewer (TIDALSCOPE_BIN, by
# default build/tidalscope) in the Lagrangian-points view at f = 0.100 with snapshot.sh and numbers what the
# README explains, with a key under the panel (default docs/callouts.png).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=${TIDALSCOPE_BIN:-$top/build/tidalscope}
out=${1:-$top/docs/callouts.png}
[ -x "$bin" ] || { echo "no viewer at $bin: build it or set TIDALSCOPE_BIN" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# softpipe draws exactly the requested colours, so the picture matches the README's colour names
TIDALSCOPE_BIN=$bin GALLIUM_DRIVER=softpipe LIBGL_ALWAYS_SOFTWARE=1 \
    bash "$top/scripts/snapshot.sh" "$tmp/window.png" 2 >/dev/null

# The numbers sit at fixed pixels of this state; if the curves they point at have moved, say so rather
# than label the wrong places.
expect() { # x y colour what
    local got
    got=$(convert "$tmp/window.png" -format "%[hex:p{$1,$2}]" info:)
    [ "$got" = "$3" ] || { echo "pixel $1,$2 is #$got, not #$3 ($4): check the callouts' positions" >&2; exit 1; }
}
expect 373 300 00B2FF "left edge of M1's lobe"
expect 420 430 FFFFFF "white curve below the forbidden region"
expect 290 130 00B2FF "outer branch of the L1 level"
expect 311 300 FF3333 "marker of L3"

ink='#ff4dff'
sans=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
args=()
badge() { # number x y: a numbered disc centred on x, y
    args+=(-stroke none -fill "$ink" -draw "circle $2,$3 $(($2 + 8)),$3")
    args+=(-font "$bold" -pointsize 11 -fill black -annotate "+$(($2 - 3))+$(($3 + 4))" "$1")
}
pointer() { # x0 y0 x1 y1: a thin line from a badge to what it names
    args+=(-stroke "$ink" -strokewidth 1 -fill none -draw "line $1,$2 $3,$4")
}
key() { # number y text: one entry of the key, lines split by \n
    badge "$1" 17 "$2"
    args+=(-stroke none -font "$sans" -pointsize 11 -fill "$ink" -interline-spacing 1 -annotate "+31+$(($2 + 4))" "$3")
}

badge 1 470 134                       # inside the two arms of the white horseshoe
badge 1 470 466
pointer 262 72 284 126
badge 3 258 66                        # top-left corner, outside the blue outer branch
badge 2 430 250                       # in M1's lobe
badge 2 688 300                       # in M2's lobe
badge 4 597 146                       # beside L4
badge 5 482 324                       # under M1's cross
badge 5 662 280                       # over M2's cross
key 1 240 'forbidden at the L3 level: inside\nthe white curve the potential is\nabove that level'
key 2 296 'lobes of M1 and M2: inside the\nblue L1 curve, joined at L1'
key 3 338 'outer branches of the L1 (blue)\nand L2 (yellow) levels'
key 4 380 'Lagrangian points L1–L5 (red)'
key 5 408 'the masses M1 and M2 (green +)'
convert "$tmp/window.png" "${args[@]}" "$out"
echo "$out"
