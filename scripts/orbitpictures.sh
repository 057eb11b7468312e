#!/usr/bin/env bash
# orbitpictures.sh: draws the README's pictures with tools/orbitpicture (built in build/) and ImageMagick:
# docs/orbits.png, the L1 and L2 families at f = 0.012 around the Moon, three times the picture's pixels;
# docs/regions.png, the region C forbids between C(L1) and C(L2), C(L2) and C(L3), C(L3) and C(L4), side by
# side at half size.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/configure.sh" build
cmake --build "$top/build" -j2 --target orbitpicture >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$top/build/tools/orbitpicture" "$tmp/orbits.png" "$tmp/region-1.png" "$tmp/region-2.png" "$tmp/region-3.png"
convert "$tmp/orbits.png" -crop 240x180+560+210 +repage -scale 300% "$top/docs/orbits.png"
convert "$tmp"/region-{1,2,3}.png -crop 560x560+220+20 +repage -scale 50% +append "$top/docs/regions.png"
echo "$top/docs/orbits.png $top/docs/regions.png"
